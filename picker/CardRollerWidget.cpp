#include "picker/CardRollerWidget.h"

#include "config/CollectionSettings.h"
#include "config/Settings.h"
#include "config/Theme.h"
#include "database/DBManager.h"
#include "widgets/SharedPainting.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QResizeEvent>

#include <utility>

namespace Quarel {

namespace {

// Placeholder size the theme answers when a collection has no made-to-order mark.
constexpr QSize MtoImagePlaceholderSize(96, 50);
// Text whose height gives the caption band: a capital with an accent and a descender.
const QString CaptionSample = QStringLiteral("\u00C1g");

// Layout: 2-pixel margins at the left and right edges, 4-pixel gaps between cards.
constexpr int EdgeMargin = 2;
constexpr int CardGap = 4;
// Each side card takes a quarter of the width left after this reserve.
constexpr int SideWidthReserve = 14;
constexpr int BottomMargin = 3;
constexpr int CaptionGap = 2;

const QColor SeparatorColor(64, 64, 64, 255);
constexpr int ChipOutlineLighter = 150;
constexpr int ChipOutlineAlpha = 32;
const QColor CurrentChipFrameColor(255, 255, 255, 224);
constexpr int CurrentChipFrameWidth = 2;

QColor chipColor(const DB::ColorEntry& chip)
{
    return QColor(chip.red, chip.green, chip.blue, 255);
}

// Chip `index` of `count` chips in the card rectangle: equal heights with one-pixel
// separators between them, the last chip taking the remainder. Empty when the card is
// too short for its chips.
QRect chipRect(const QRect& card, int index, int count)
{
    const int height = (card.bottom() - card.top() - count) / count;
    const int top = card.top() + 1 + index * (height + 1);
    const int bottom = index == count - 1 ? card.bottom() - 1 : top + height - 1;
    return QRect(QPoint(card.left() + 1, top), QPoint(card.right() - 1, bottom));
}

QColor translucentOutline(const QColor& chip)
{
    QColor outline = chip.lighter(ChipOutlineLighter);
    outline.setAlpha(ChipOutlineAlpha);
    return outline;
}

// The translucent outline as it shows over the chip's own colour, blended by the raster
// engine onto one pixel of that colour. Drawing this opaque colour gives the same pixels as
// drawing the translucent outline over the chip, without the engine's threaded blending of
// long translucent spans.
QColor outlineOverChip(const QColor& chip)
{
    QImage pixel(1, 1, QImage::Format_RGB32);
    pixel.fill(chip);
    QPainter painter(&pixel);
    painter.fillRect(pixel.rect(), translucentOutline(chip));
    painter.end();
    return pixel.pixelColor(0, 0);
}

} // namespace

CardRollerWidget::CardRollerWidget(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_MouseTracking);
    setAcceptDrops(true);
    prepareForCollection(Settings::uuidOfLastUsedCollection());
    setFont(Theme::boldFont(Theme::FontSizeSmall));
    m_colorPageOrder << ColorPagePosPrevious << ColorPagePosCurrent << ColorPagePosNext;
}

CardRollerWidget::~CardRollerWidget() = default;

void CardRollerWidget::prepareForCollection(const QUuid& collection)
{
    m_loadedKey = LoadKey();
    m_mtoImage = QPixmap::fromImage(
        Theme::getImageByKey(collection, QLatin1String(Theme::KeyOfMtoImage), MtoImagePlaceholderSize));
}

void CardRollerWidget::selectedCollectionChanged(QUuid collectionId)
{
    prepareForCollection(collectionId);
    // The painted cards belong to the old collection: none may be hit until the next paint.
    clearChipRects();
    update();
}

const DB::ColorEntry* CardRollerWidget::paintedChip(ColorPagePos position, int index) const
{
    const QVector<QRect>& rects = m_chipRects.at(position);
    const QVector<DB::ColorEntry>& chips = m_colorPages.at(position).chips;
    if (index < 0 || index >= rects.size() || index >= chips.size())
        return nullptr;
    return &chips.at(index);
}

void CardRollerWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    const int h = height();
    const int sideWidth = (w - SideWidthReserve) / 4;
    const int textHeight = QFontMetrics(font()).size(Qt::TextSingleLine, CaptionSample).height();
    const int top = textHeight + CaptionGap;
    const int bottom = h - BottomMargin;

    m_colorPageRects[ColorPagePosPrevious]
        = QRect(QPoint(EdgeMargin, top), QPoint(EdgeMargin + sideWidth - 1, bottom));
    m_colorPageRects[ColorPagePosCurrent] = QRect(QPoint(EdgeMargin + sideWidth + CardGap, top),
        QPoint(w - EdgeMargin - sideWidth - CardGap - 1, bottom));
    m_colorPageRects[ColorPagePosNext]
        = QRect(QPoint(w - EdgeMargin - sideWidth, top), QPoint(w - EdgeMargin - 1, bottom));
    m_dropArea = m_colorPageRects[ColorPagePosPrevious] | m_colorPageRects[ColorPagePosNext];
    for (int position = 0; position < CardCount; ++position) {
        const QRect& card = m_colorPageRects[position];
        m_captionRects[position] = QRect(QPoint(card.left(), 0), QPoint(card.right(), top - 1));
    }
    paintFrameLayer();
}

void CardRollerWidget::paintFrameLayer()
{
    // The frames with their shadows depend on the card rectangles only. Painted once onto a
    // transparent layer, they are blended onto the background in one step on every paint;
    // the shadows' pixels do not overlap, so the result is the same as drawing them there.
    const qreal ratio = devicePixelRatioF();
    m_frameLayer = QImage(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    if (m_frameLayer.isNull())
        return;
    m_frameLayer.setDevicePixelRatio(ratio);
    m_frameLayer.fill(Qt::transparent);
    QPainter painter(&m_frameLayer);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    for (const QRect& card : m_colorPageRects)
        drawSoftFrame(painter, card);
}

bool CardRollerWidget::loadCards(const QUuid& collection, int pageIndex, Mood mood, bool exterior)
{
    const LoadKey key { collection, pageIndex, mood, exterior };
    if (key == m_loadedKey)
        return true;
    const LoadKey last = std::exchange(m_loadedKey, LoadKey());
    const bool currentWasAdmitted = std::exchange(m_currentAdmitted, false);
    const bool sameCollection = !collection.isNull() && last.collection == collection;
    const bool sameFilters = sameCollection && last.mood == mood && last.exterior == exterior;
    const std::array<DB::ColorPage, CardCount> loaded = m_colorPages;

    // After a roll the new current card is one of the three loaded last. Rolled onto a
    // neighbour found under the same filters from a card they admit, the card left behind
    // is the new card's neighbour on the other side: no card the filters admit lies between.
    int reused = -1;
    for (const ColorPagePos position : { ColorPagePosCurrent, ColorPagePosNext, ColorPagePosPrevious }) {
        if (sameCollection && loaded.at(position).pageIndex == pageIndex) {
            reused = position;
            break;
        }
    }
    int known = -1;
    if (sameFilters && currentWasAdmitted && reused == ColorPagePosNext)
        known = ColorPagePosPrevious;
    else if (sameFilters && currentWasAdmitted && reused == ColorPagePosPrevious)
        known = ColorPagePosNext;

    DB::ColorPage& current = m_colorPages[ColorPagePosCurrent];
    if (reused >= 0)
        current = loaded.at(reused);
    else if (DBManager::GetColorPageByIndex(collection, pageIndex, current) < 0)
        return false;
    for (const ColorPagePos position : { ColorPagePosNext, ColorPagePosPrevious }) {
        if (position == known) {
            m_colorPages[position] = loaded.at(ColorPagePosCurrent);
            continue;
        }
        const Direction direction = position == ColorPagePosNext ? DirectionForward : DirectionBackward;
        if (DBManager::FindNextCardByIndex(
                collection, current.pageIndex, direction, mood, exterior, m_colorPages[position])
            < 0)
            return false;
    }
    m_loadedKey = key;
    // A neighbour was found under these filters, so they admit it.
    m_currentAdmitted = sameFilters && (reused == ColorPagePosNext || reused == ColorPagePosPrevious);
    return true;
}

void CardRollerWidget::clearChipRects()
{
    for (QVector<QRect>& rects : m_chipRects)
        rects.clear();
}

QString CardRollerWidget::captionOf(const DB::ColorPage& card) const
{
    const auto& order = DBManager::s_page_name_display_order;
    const QString name = card.name(order.isEmpty() ? -1 : int(order.first()));
    return name.isEmpty() ? QStringLiteral("%1").arg(card.pageIndex) : name;
}

void CardRollerWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setBrush(Qt::NoBrush);
    if (m_frameLayer.deviceIndependentSize() != QSizeF(size())
        || m_frameLayer.devicePixelRatio() != devicePixelRatioF())
        paintFrameLayer();
    painter.drawImage(0, 0, m_frameLayer);

    const QUuid collection = Settings::uuidOfLastUsedCollection();
    const int row = Settings::rowIndex(collection);
    const bool markMto
        = CollectionSettings::cardType(collection) == CardTypePellund && !Settings::showMto(collection);
    if (!loadCards(collection, Settings::pageIndex(collection), Settings::moodFilter(collection),
            Settings::exteriorFilter(collection))) {
        // Nothing painted may be hit: the rectangles of the last paint belong to other cards.
        clearChipRects();
        return;
    }

    const QFontMetrics metrics(font());
    QRect currentChip;
    for (const ColorPagePos position : qAsConst(m_colorPageOrder)) {
        QVector<QRect>& rects = m_chipRects[position];
        rects.clear();
        const DB::ColorPage& card = m_colorPages[position];
        const QRect& caption = m_captionRects[position];
        painter.setPen(QPen(Qt::white));
        painter.drawText(caption, Qt::AlignCenter | Qt::TextSingleLine,
            metrics.elidedText(captionOf(card), Qt::ElideRight, caption.width()));

        const int count = int(card.chips.size());
        for (int index = 0; index < count; ++index) {
            const DB::ColorEntry& chip = card.chips.at(index);
            const QRect rect = chipRect(m_colorPageRects[position], index, count);
            rects.append(rect);
            if (position == ColorPagePosCurrent && chip.rowIndex == row)
                currentChip = rect;
            if (rect.isEmpty())
                continue;
            const QColor colour = chipColor(chip);
            painter.fillRect(rect, colour);
            if (markMto && chip.isMto && !m_mtoImage.isNull()) {
                const QPixmap mark
                    = m_mtoImage.scaled(rect.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
                painter.drawPixmap(QRectF(rect), mark, QRectF(mark.rect()));
                painter.setPen(translucentOutline(colour));
            } else {
                painter.setPen(outlineOverChip(colour));
            }
            painter.drawRect(QRect(rect.topLeft(), rect.bottomRight() - QPoint(1, 1)));
            if (index != count - 1) {
                painter.setPen(SeparatorColor);
                painter.drawLine(rect.left(), rect.bottom() + 1, rect.right(), rect.bottom() + 1);
            }
        }
    }

    if (currentChip.isEmpty())
        return;
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(CurrentChipFrameColor, CurrentChipFrameWidth));
    painter.drawRect(QRect(currentChip.topLeft() - QPoint(1, 1), currentChip.bottomRight() + QPoint(1, 1)));
}

} // namespace Quarel
