// Painting times of the trends page with 200 entries and of the textures page with 60
// textures, built in a temporary folder: a repaint of the visible page at the top, middle
// and bottom of the content, and, for comparison, all of the content at once. Prints the
// medians against the 16 ms of one frame; it checks nothing.

#include "config/Settings.h"
#include "database/DBManager.h"
#include "pages/ColorTrendoraViewport.h"
#include "pages/ColorTrendoraWidget.h"
#include "pages/TexturesViewport.h"
#include "pages/TexturesWidget.h"

#include "collectionbuilder/CollectionBuilder.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

using namespace Quarel;
using Quarel::Tools::CollectionBuilder;

namespace {

// The two trend counts multiply to the 200 entries, and TextureCount is the 60 textures, that
// main's report labels spell out as text; change the labels along with these values. The generated
// collection holds both sets, and each page is then measured from it in turn.
constexpr int TrendGroups = 10;
constexpr int EntriesPerGroup = 20;
constexpr int TextureCount = 60;
// The 60 maps share these few images, so each image is used by ten maps.
constexpr int DistinctTextures = 6;
// Odd, so the median is one real sample. The three scroll positions take turns, giving 14 runs at
// the top, 14 in the middle and 13 at the bottom.
constexpr int Runs = 41;
constexpr double FrameMilliseconds = 16.0;
constexpr QSize PageSize(565, 226);
constexpr qint64 CollectionId = 1;
const QUuid Collection(QStringLiteral("{6d000000-0000-0000-0000-00000000006d}"));

using Clock = std::chrono::steady_clock;

// The seed alters red and green, while blue depends on the position alone. At x 100, y 10 with
// seed 2 the pixel is 200, 32, 110.
QByteArray texturePng(int seed)
{
    QImage image(148, 96, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((x * seed) % 256, (y * 3 + seed) % 256, (x + y) % 256));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Builds parents before children, because the ids returned for a group, card or texture are needed
// by the entries, chip and maps that refer to them. Success is judged once, after the commit.
bool buildCollection(const QString& path)
{
    CollectionBuilder builder(path);
    builder.begin();
    builder.addSystemWideCollection();
    builder.addTheme(0, QStringLiteral("list.of.preferred.font.faces"), QByteArray("DejaVu Sans,10"));
    builder.addCollection(CollectionId, Collection, QStringLiteral("Bench"), 1);
    builder.enableCollection(CollectionId);
    for (int group = 0; group < TrendGroups; ++group) {
        const qint64 groupId
            = builder.addTrendGroup(CollectionId, QStringLiteral("Group %1").arg(group), true, group);
        // Neither product reaches 256 with the present counts (19 * 13 = 247 and 9 * 25 = 225), so
        // no two entries share the same three numbers.
        for (int entry = 0; entry < EntriesPerGroup; ++entry)
            builder.addTrendEntry(groupId, QVariant(), QStringLiteral("Trend %1").arg(entry),
                QStringLiteral("TR %1-%2").arg(group).arg(entry), (entry * 13) % 256, (group * 25) % 256, 128,
                entry);
    }
    CollectionBuilder::Page page;
    const qint64 card = builder.addPage(page);
    builder.mapPage(CollectionId, card);
    CollectionBuilder::Row chip;
    chip.pageId = card;
    chip.red = 200;
    chip.green = 120;
    chip.blue = 60;
    builder.addRow(chip);
    std::vector<qint64> textures;
    for (int i = 0; i < DistinctTextures; ++i)
        textures.push_back(
            builder.addTexture(CollectionId, QStringLiteral("T%1").arg(i), texturePng(i + 2), 1.0));
    // Walks through the textures in a cycle with a slightly larger factor each time: map 7 uses T1
    // with 0.37, and the last map has 0.89.
    for (int i = 0; i < TextureCount; ++i)
        builder.addTextureMap(
            textures.at(i % DistinctTextures), card, 0.3 + 0.01 * i, QStringLiteral("Map %1").arg(i));
    builder.commit();
    if (!builder.isOk())
        std::fprintf(stderr, "%s\n", qPrintable(builder.lastError()));
    return builder.isOk();
}

double median(std::vector<double> times)
{
    // Only the middle element has to be in its sorted place, so a full sort isn't needed. The list
    // is a copy, so the caller's order is kept.
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times.at(times.size() / 2);
}

// Milliseconds of painting `area` of the content into an image.
double paintTime(QWidget* content, const QRect& area, QImage& target)
{
    // Cleared before the clock starts, so the fill isn't part of the paint time.
    target.fill(Qt::black);
    const auto start = Clock::now();
    // The top left corner of the area lands on the image's origin, so the image needs only the
    // size of the area even when the area lies far down the content.
    content->render(&target, QPoint(), QRegion(area));
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// What a repaint of the page paints: the visible part of the content, scrolled to the top,
// the middle and the bottom in turn.
double medianPagePaint(QScrollArea* page, QWidget* content)
{
    const QSize visible = page->viewport()->size();
    QImage target(visible, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> times;
    // Content shorter than the viewport gives 0, and all the runs then paint from the top.
    const int lastTop = qMax(0, content->height() - visible.height());
    for (int run = 0; run < Runs; ++run) {
        // The multiplication comes before the integer division: a lastTop of 1001 gives 0, 500 and
        // 1001. Dividing run % 3 by 2 first would lose the middle position.
        const int top = lastTop * (run % 3) / 2;
        times.push_back(paintTime(content, QRect(QPoint(0, top), visible), target));
    }
    return median(times);
}

// Painting all of the content at once, for comparison.
double medianWholePaint(QWidget* content)
{
    QImage target(content->size(), QImage::Format_ARGB32_Premultiplied);
    std::vector<double> times;
    for (int run = 0; run < Runs; ++run)
        times.push_back(paintTime(content, content->rect(), target));
    return median(times);
}

// A median of exactly 16 ms already counts as over the frame.
void report(const char* what, const QWidget* content, double page, double whole)
{
    std::printf("%-28s content %3d x %4d  page paint median %6.2f ms (%s)  whole content %7.2f ms\n", what,
        content->width(), content->height(), page,
        page < FrameMilliseconds ? "within one frame" : "OVER one frame", whole);
}

} // namespace

int main(int argc, char** argv)
{
    // A platform chosen by the caller is kept. The default has to be set before QApplication is
    // constructed, since that is when Qt picks its platform plugin.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    QTemporaryDir settings;
    // setPath affects only QSettings objects created afterwards, so it comes before any settings
    // are written. On Unix this keeps the run out of the user's own settings.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    const QString resources = folder.path() + QStringLiteral("/Contents/Resources");
    if (!QDir().mkpath(resources) || !buildCollection(resources + QStringLiteral("/bench.db")))
        return 1;
    DBManager::s_preferredLookupFolder = folder.path();
    DBManager::HasInstalledCollections();
    // The stored collection and position must be in place before the page widgets are constructed
    // below, and the uuid has to be the one buildCollection wrote.
    Settings::setUuidOfLastUsedCollection(Collection);
    Settings::setPageIndex(Collection, 1);
    Settings::setRowIndex(Collection, 1);
    std::printf("build type %s, %d runs each\n", BENCH_BUILD_TYPE, Runs);

    ColorTrendoraWidget trends(nullptr);
    trends.resize(PageSize);
    // The size is settled before measuring, because medianPagePaint takes its image size and
    // scroll range from the viewport and content as they are then. The page is never shown;
    // render() also works on a hidden widget.
    trends.doResize(QRect(QPoint(0, 0), PageSize));
    report("trends page, 200 entries", trends.viewportContent(),
        medianPagePaint(&trends, trends.viewportContent()), medianWholePaint(trends.viewportContent()));

    TexturesWidget textures(nullptr);
    textures.resize(PageSize);
    textures.doResize(QRect(QPoint(0, 0), PageSize));
    report("textures page, 60 textures", textures.viewportContent(),
        medianPagePaint(&textures, textures.viewportContent()), medianWholePaint(textures.viewportContent()));
    return 0;
}
