#include "pages/TexturesViewport.h"

#include "config/CollectionSettings.h"
#include "config/Localizer.h"
#include "config/LocalizerKeys.h"
#include "config/Settings.h"
#include "config/Theme.h"
#include "database/ColorPage.h"
#include "database/DBManager.h"
#include "extension/Global.h"
#include "pages/TexturesWidget.h"
#include "picker/MainWidget.h"
#include "widgets/SharedPainting.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>

#include <array>

namespace Quarel {

namespace {

constexpr QSize DefaultTextureSize(148, 96);
constexpr int TilesPerRow = 3;
constexpr int TitleGap = 8;
constexpr int NameGap = 5;
// Below a row's name line before the next row.
constexpr int RowGap = 16;
const QColor NoChipTint(255, 0, 0);
const QColor OuterFrameColour(96, 96, 96, 32);
const QColor FrameColour(96, 96, 96, 255);
const QColor InnerFrameColour(255, 255, 255, 32);

using ChannelTable = std::array<uchar, 256>;

// Result of the tint for every source value of one channel.
ChannelTable channelTable(int tint, double alpha)
{
    ChannelTable table {};
    for (int s = 0; s < 256; ++s) {
        const uint mix = uint(qint64(s * (1.0 - alpha) + tint * alpha)) & 0xff;
        table[s] = uchar((s * mix) >> 8);
    }
    return table;
}

} // namespace

TexturesViewport::TexturesViewport(TexturesWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_MouseTracking);
    setObjectName(QStringLiteral("TexturesViewport"));
}

void TexturesViewport::prepareForCollection(const QUuid& collection)
{
    textures.clear();
    DBManager::GetTexturesForCollection(collection, textures);
    // Painting reads 32-bit pixels line by line.
    for (DB::Texture& texture : textures)
        texture.image = texture.image.convertToFormat(QImage::Format_ARGB32);
}

QImage TexturesViewport::tintedTile(
    const QImage& source, const QColor& tint, double alpha, const QSize& tileSize)
{
    const QImage src = source.format() == QImage::Format_ARGB32 || source.format() == QImage::Format_RGB32
        ? source
        : source.convertToFormat(QImage::Format_ARGB32);
    const QSize size = src.size().boundedTo(tileSize);
    // Opaque pixels: drawn without a conversion to premultiplied alpha.
    QImage out(size, QImage::Format_RGB32);
    if (size.isEmpty())
        return out;
    const ChannelTable red = channelTable(tint.red(), alpha);
    const ChannelTable green = channelTable(tint.green(), alpha);
    const ChannelTable blue = channelTable(tint.blue(), alpha);
    for (int y = 0; y < size.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const QRgb s = in[x];
            line[x] = qRgb(red[qRed(s)], green[qGreen(s)], blue[qBlue(s)]);
        }
    }
    return out;
}

QColor TexturesViewport::currentTint(const QUuid& collection)
{
    DB::ColorPage card;
    const int row = Settings::rowIndex(collection);
    if (DBManager::GetColorPageByIndex(collection, Settings::pageIndex(collection), card)
            == DBManager::Success
        && card.isValid() && row >= 1 && row <= card.chips.size()) {
        const DB::ColorEntry& chip = card.chips.at(row - 1);
        return QColor(chip.red, chip.green, chip.blue, 255);
    }
    return NoChipTint;
}

void TexturesViewport::recalculateLayout()
{
    layoutInProgress = true;
    tileMaps.clear();
    const QUuid u = Settings::uuidOfLastUsedCollection();
    const QSize tile = CollectionSettings::textureSize(u, DefaultTextureSize);
    DB::ColorPage card;
    DBManager::GetColorPageByIndex(u, Settings::pageIndex(u), card);
    QVector<DB::TextureMap> maps;
    DBManager::GetTextureMapForPageById(u, card.id, maps);

    const int titleHeight = QFontMetrics(Theme::boldFont(Theme::FontSizeXLarge)).height();
    const int nameHeight = QFontMetrics(Theme::italicFont(Theme::FontSizeNormal)).height();
    const int w = width();
    const int gap = (w - TilesPerRow * tile.width()) / 2;
    const int step = tile.width() + gap;
    const int rowStep = tile.height() + nameHeight + RowGap;

    QRect t(QPoint(0, titleHeight + TitleGap), tile);
    QRect last = t;
    for (const DB::TextureMap& map : qAsConst(maps)) {
        if (t.right() > w - 1 || t.left() > w - 1)
            t.moveTo(0, t.top() + rowStep);
        tileMaps.insert(t, map);
        last = t;
        t.translate(step, 0);
    }
    resize(w, last.bottom() + nameHeight + RowGap);
    cutBackgroundPiece();
    layoutInProgress = false;
}

// The piece of the main background that lies under the page's visible area (the content's
// parent), cut inside the main widget and so inside its background. Its origin is that area's
// top-left in the main widget, where the content's origin lies while it is not scrolled. It stays
// under the visible area while the content scrolls, so it lines up with the page's margins at
// every scroll position; a piece as tall as the content would run past the image's bottom edge
// and paint black there.
void TexturesViewport::cutBackgroundPiece()
{
    MainWidget* mainWidget = Global::g_mainWidget;
    QWidget* holder = parentWidget();
    if (!mainWidget || !holder || !mainWidget->isAncestorOf(holder))
        return;
    const QRect visibleArea(holder->mapTo(mainWidget, QPoint(0, 0)), holder->size());
    const QRect inside = visibleArea & mainWidget->rect();
    backgroundPiece = mainWidget->backgroundPiece(inside);
    backgroundOffset = inside.topLeft() - visibleArea.topLeft();
}

void TexturesViewport::resizeEvent(QResizeEvent*)
{
    if (!layoutInProgress)
        recalculateLayout();
}

void TexturesViewport::mousePressEvent(QMouseEvent* event)
{
    mouseMoveEvent(event);
}

void TexturesViewport::mouseMoveEvent(QMouseEvent*)
{
    setCursor(Qt::ArrowCursor);
}

void TexturesViewport::paintEvent(QPaintEvent* event)
{
    const QUuid u = Settings::uuidOfLastUsedCollection();
    const QColor tint = currentTint(u);
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setBrush(Qt::NoBrush);
    // Fixed under the visible area whatever the scroll position; the painter clips it to the
    // exposed region. The content paints no background of its own, so a scroll repaints it whole.
    if (!backgroundPiece.isNull())
        painter.drawImage(mapFromParent(backgroundOffset), backgroundPiece);

    painter.setFont(Theme::boldFont(Theme::FontSizeXLarge));
    painter.setPen(Qt::white);
    painter.drawText(rect(), Qt::TextSingleLine,
        Localizer::getTextByKey(u, QLatin1String(LocalizerKeys::KeyOfSelectTexture)));

    painter.setFont(Theme::italicFont(Theme::FontSizeNormal));
    const QRect exposed = event->rect();
    for (auto it = tileMaps.constBegin(); it != tileMaps.constEnd(); ++it) {
        const QRect& t = it.key();
        const DB::TextureMap& map = it.value();
        const auto texture = textures.constFind(map.textureId);
        if (texture == textures.constEnd())
            continue;
        const QRect name(t.left(), t.bottom() + NameGap, t.width(), t.height());
        if (!exposed.intersects(t.adjusted(-1, -1, 1, 1) | name))
            continue;
        const QImage out = tintedTile(texture->image, tint, map.alpha, t.size());
        painter.drawImage(QRectF(t), out, QRectF(0, 0, t.width(), t.height()));
        painter.setPen(OuterFrameColour);
        painter.drawRect(t.adjusted(-1, -1, 1, 1));
        painter.setPen(FrameColour);
        painter.drawRect(t);
        painter.setPen(InnerFrameColour);
        painter.drawRect(t.adjusted(1, 1, -1, -1));
        painter.setPen(Qt::white);
        drawDarkenedText(painter, name, Qt::TextSingleLine, map.name);
    }
}

} // namespace Quarel
