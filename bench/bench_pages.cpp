// Painting times of the trends page with 200 entries and of the textures page with 60
// textures, each painted whole (all of its content, not only the visible part), built
// in a temporary folder. Prints the median of the runs against the 16 ms of one frame;
// it checks nothing.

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

constexpr int TrendGroups = 10;
constexpr int EntriesPerGroup = 20;
constexpr int TextureCount = 60;
constexpr int DistinctTextures = 6;
constexpr int Runs = 41;
constexpr double FrameMilliseconds = 16.0;
constexpr QSize PageSize(565, 226);
constexpr qint64 CollectionId = 1;
const QUuid Collection(QStringLiteral("{6d000000-0000-0000-0000-00000000006d}"));

using Clock = std::chrono::steady_clock;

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
    for (int i = 0; i < TextureCount; ++i)
        builder.addTextureMap(
            textures.at(i % DistinctTextures), card, 0.3 + 0.01 * i, QStringLiteral("Map %1").arg(i));
    builder.commit();
    if (!builder.isOk())
        std::fprintf(stderr, "%s\n", qPrintable(builder.lastError()));
    return builder.isOk();
}

// Median time of painting the whole widget into an image.
double medianPaint(QWidget* content)
{
    QImage target(content->size(), QImage::Format_ARGB32_Premultiplied);
    std::vector<double> times;
    for (int run = 0; run < Runs; ++run) {
        target.fill(Qt::black);
        const auto start = Clock::now();
        content->render(&target);
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::nth_element(times.begin(), times.begin() + Runs / 2, times.end());
    return times.at(Runs / 2);
}

void report(const char* what, const QWidget* content, double median)
{
    std::printf("%-32s %4d x %5d  median %7.2f ms  %s\n", what, content->width(), content->height(), median,
        median < FrameMilliseconds ? "within one frame" : "OVER one frame");
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    const QString resources = folder.path() + QStringLiteral("/Contents/Resources");
    if (!QDir().mkpath(resources) || !buildCollection(resources + QStringLiteral("/bench.db")))
        return 1;
    DBManager::s_preferredLookupFolder = folder.path();
    DBManager::HasInstalledCollections();
    Settings::setUuidOfLastUsedCollection(Collection);
    Settings::setPageIndex(Collection, 1);
    Settings::setRowIndex(Collection, 1);
    std::printf("build type %s, %d runs each\n", BENCH_BUILD_TYPE, Runs);

    ColorTrendoraWidget trends(nullptr);
    trends.resize(PageSize);
    trends.doResize(QRect(QPoint(0, 0), PageSize));
    report("trends page, 200 entries", trends.viewportContent(), medianPaint(trends.viewportContent()));

    TexturesWidget textures(nullptr);
    textures.resize(PageSize);
    textures.doResize(QRect(QPoint(0, 0), PageSize));
    report("textures page, 60 textures", textures.viewportContent(), medianPaint(textures.viewportContent()));
    return 0;
}
