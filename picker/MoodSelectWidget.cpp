/*
 * Lays out, paints and hit-tests the filter lines and images for the card type of the last used
 * collection. Loading the images comes first, because the layout derives its rectangles from their
 * sizes and from text widths in the widget's font. Painting, pressing, the cursor and the tooltips
 * then share those rectangles, so a change to the layout moves them all together. A press only
 * emits signals: the receiver has to store the new value before a repaint can show it.
 */
#include "picker/MoodSelectWidget.h"

#include "config/CollectionSettings.h"
#include "config/Localizer.h"
#include "config/LocalizerKeys.h"
#include "config/Settings.h"
#include "config/Theme.h"
#include "widgets/SharedPainting.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

namespace Quarel {

namespace {

// Sizes of the placeholders for missing theme images.
constexpr QSize MoodImageSize(23, 21);
constexpr QSize TickImageSize(12, 11);
constexpr QSize DisabledImageSize(11, 11);

constexpr int Margin = 4;
constexpr int MoodGap = 3;
constexpr int RowGaps = 3 * MoodGap;
// The text starts 3 right of the tick in a line that is tick + text + 5 wide. That leaves text + 2
// for the centred text, one spare pixel on each side.
constexpr int TickToTextGap = 3;
constexpr int TickLineExtra = 5; // a line is tick + text + 5 wide
constexpr int RowToAllMoodsGap = 6;
constexpr int ColumnOffset = 10; // the off-white/neutral column starts 10 right of the row width
// The column starts at left + 10, so a frame of left + column + 13 leaves 3 pixels to its right.
constexpr int ColumnFrameExtra = 13;
// The all-moods line ends at h0 + Margin, so h0 + 8 leaves another margin of 4 below it.
constexpr int FrameBottomExtra = 8;
constexpr int ExteriorLineOffset = 6;
constexpr int ExteriorTextOffset = 10;
// The exterior text starts at h0 + 10, so its height plus 14 again leaves 4 pixels below.
constexpr int ExteriorFrameExtra = 14;
constexpr int MtoMargin = 3;
constexpr int MtoWidthExtra = 11;
constexpr int MtoHeightExtra = 6;
constexpr qreal FrameRadius = 7;
constexpr int FrameLightening = 140;

const QColor FrameColor(64, 64, 64, 255);
const QColor TextColor(188, 188, 188, 255);
const QColor SeparatorColor(159, 159, 159, 255);
const QString TooltipFrame = QStringLiteral("<span style=\"font-size: 12px;\">%1</span>");

QImage systemWideImage(const char* key, const QSize& placeholderSize)
{
    return Theme::getImageByKey(QLatin1String(key), placeholderSize);
}

} // namespace

MoodSelectWidget::MoodSelectWidget(QWidget* parent)
    : QWidget(parent)
{
    // Without tracking, moves would arrive only while a button is held, and the cursor would not
    // follow the hover.
    setAttribute(Qt::WA_MouseTracking);
    setFocusPolicy(Qt::StrongFocus);
    // The font has to be set before the layout, which measures its texts with font().
    setFont(Theme::normalFont(Theme::FontSizeNormal));
    prepareForCollection(Settings::uuidOfLastUsedCollection());
    recalculateUiLayout();
}

QSize MoodSelectWidget::sizeHint() const
{
    return layoutGeometry.size();
}

QSize MoodSelectWidget::minimumSizeHint() const
{
    return layoutGeometry.size();
}

// The images depend on the theme keys alone, so the collection is not used. Run this before
// recalculateUiLayout, which reads the image sizes.
void MoodSelectWidget::prepareForCollection(const QUuid&)
{
    freshNormalImage = systemWideImage(Theme::KeyOfMoodFreshNormalImage, MoodImageSize);
    freshSelectedImage = systemWideImage(Theme::KeyOfMoodFreshSelectedImage, MoodImageSize);
    calmNormalImage = systemWideImage(Theme::KeyOfMoodCalmNormalImage, MoodImageSize);
    calmSelectedImage = systemWideImage(Theme::KeyOfMoodCalmSelectedImage, MoodImageSize);
    warmNormalImage = systemWideImage(Theme::KeyOfMoodWarmNormalImage, MoodImageSize);
    warmSelectedImage = systemWideImage(Theme::KeyOfMoodWarmSelectedImage, MoodImageSize);
    richNormalImage = systemWideImage(Theme::KeyOfMoodRichNormalImage, MoodImageSize);
    richSelectedImage = systemWideImage(Theme::KeyOfMoodRichSelectedImage, MoodImageSize);
    offwhiteNormalImage = systemWideImage(Theme::KeyOfMoodOffwhiteNormalImage, MoodImageSize);
    offwhiteSelectedImage = systemWideImage(Theme::KeyOfMoodOffwhiteSelectedImage, MoodImageSize);
    neutralNormalImage = systemWideImage(Theme::KeyOfMoodNeutralNormalImage, MoodImageSize);
    neutralSelectedImage = systemWideImage(Theme::KeyOfMoodNeutralSelectedImage, MoodImageSize);
    tickImage = systemWideImage(Theme::KeyOfTickNormalImage, TickImageSize);
    disabledImage = systemWideImage(Theme::KeyOfMoodDisabledImage, DisabledImageSize);
}

// Clearing layoutValid forces a new layout even if the geometry is unchanged, since texts and card
// type may differ. The layout asks Settings for the collection rather than using collectionId, so
// the setting must already be switched when this slot runs.
void MoodSelectWidget::selectedCollectionChanged(QUuid collectionId)
{
    layoutValid = false;
    prepareForCollection(collectionId);
    recalculateUiLayout();
}

// The items refer to the widget's own images and rectangles, so building the list copies no image
// and shows the current layout. The list must not outlive the widget. Its order differs from the
// drawn row, where calm stands before warm.
QVector<MoodSelectWidget::MoodItem> MoodSelectWidget::moodItems() const
{
    return {
        { MoodFresh, freshNormalImage, freshSelectedImage, freshRect,
            LocalizerKeys::KeyOfTiptextMoodFreshButton },
        { MoodWarm, warmNormalImage, warmSelectedImage, warmRect, LocalizerKeys::KeyOfTiptextMoodWarmButton },
        { MoodCalm, calmNormalImage, calmSelectedImage, calmRect, LocalizerKeys::KeyOfTiptextMoodCalmButton },
        { MoodRich, richNormalImage, richSelectedImage, richRect, LocalizerKeys::KeyOfTiptextMoodRichButton },
        { MoodOffWhite, offwhiteNormalImage, offwhiteSelectedImage, offwhiteRect,
            LocalizerKeys::KeyOfTiptextMoodOffwhiteButton },
        { MoodNeutral, neutralNormalImage, neutralSelectedImage, neutralRect,
            LocalizerKeys::KeyOfTiptextMoodNeutralButton },
    };
}

// MoodAll has no item, so it gives a null rectangle; its line is reached through allMoodsLineRect.
QRect MoodSelectWidget::moodRect(Mood mood) const
{
    for (const MoodItem& item : moodItems()) {
        if (item.mood == mood)
            return item.rect;
    }
    return QRect();
}

void MoodSelectWidget::recalculateUiLayout()
{
    // The geometry includes the position, so a move alone also leads to a new layout at the next
    // call.
    if (layoutValid && geometry() == layoutGeometry)
        return;
    layoutGeometry = QRect();
    const QUuid collection = Settings::uuidOfLastUsedCollection();
    QSize size(0, 0);
    switch (CollectionSettings::cardType(collection)) {
    case CardTypeNormal:
        size = layoutCardTypeNormal(collection);
        break;
    case CardTypePellund:
        size = layoutCardTypePellund(collection);
        break;
    default:
        break;
    }
    // Marked first: the resize below re-enters through resizeEvent.
    layoutValid = true;
    // This is the geometry the widget should end up with. A nested call that finds it already
    // reached returns at the first test, which ends the recursion.
    layoutGeometry = QRect(pos(), size);
    setMinimumSize(size);
    setMaximumSize(size);
    setFixedSize(size);
    // The real geometry is stored last, so that the next call compares against what the widget
    // actually has.
    layoutGeometry = geometry();
}

// Example with a 12 by 11 tick and a text of 80 by 14: the line is at 3, 3 and measures 97 by 14,
// and the widget becomes 103 by 20, which leaves 3 pixels on each side.
QSize MoodSelectWidget::layoutCardTypePellund(const QUuid& collection)
{
    const QSize tick = tickImage.size();
    QSize text = QFontMetrics(font()).size(
        Qt::TextSingleLine, Localizer::getTextByKey(collection, LocalizerKeys::KeyOfDontShowMto));
    text.setHeight(qMax(text.height(), tick.height()));
    mtoRect = QRect(MtoMargin, MtoMargin, tick.width() + text.width() + TickLineExtra, text.height());
    return QSize(tick.width() + text.width() + MtoWidthExtra, text.height() + MtoHeightExtra);
}

QSize MoodSelectWidget::layoutCardTypeNormal(const QUuid& collection)
{
    const QFontMetrics metrics(font());
    const QSize tick = tickImage.size();
    QSize all = metrics.size(
        Qt::TextSingleLine, Localizer::getTextByKey(collection, LocalizerKeys::KeyOfMoodFilterAllMoods));
    all.setHeight(qMax(all.height(), tick.height()));
    QSize exterior = metrics.size(Qt::TextSingleLine,
        Localizer::getTextByKey(collection, LocalizerKeys::KeyOfMoodFilterExteriorColors));
    exterior.setHeight(qMax(exterior.height(), tick.height()));

    const QSize fresh = freshNormalImage.size();
    const QSize calm = calmNormalImage.size();
    const QSize warm = warmNormalImage.size();
    const QSize rich = richNormalImage.size();
    const QSize offwhite = offwhiteNormalImage.size();
    const QSize neutral = neutralNormalImage.size();

    const int rowWidth = fresh.width() + calm.width() + warm.width() + rich.width() + RowGaps;
    const int rowHeight = std::max({ fresh.height(), calm.height(), warm.height(), rich.height() });
    const int allWidth = tick.width() + TickLineExtra + all.width();
    const int left = qMax(rowWidth, allWidth);
    const int columnWidth = qMax(offwhite.width(), neutral.width());
    // The height shared by both blocks, without margins. In the example above the left block needs
    // 14 + 6 + 21 = 41 and the column 21 + 21 - 1 = 41. The -1 lets the column end one pixel below
    // the all-moods line.
    const int h0
        = qMax(all.height() + RowToAllMoodsGap + rowHeight, offwhite.height() + neutral.height() - 1);

    // The row runs fresh, calm, warm, rich from left to right, centred over the all-moods line.
    freshRect = QRect(QPoint(Margin + (left - rowWidth) / 2, Margin), fresh);
    calmRect = QRect(QPoint(freshRect.left() + fresh.width() + MoodGap, Margin), calm);
    warmRect = QRect(QPoint(calmRect.left() + calm.width() + MoodGap, Margin), warm);
    richRect = QRect(QPoint(warmRect.left() + warm.width() + MoodGap, Margin), rich);
    // The line is aligned to the bottom of the shared height, so a taller column pushes it down
    // instead of leaving a gap beneath it. In the example it starts at x = 4 + (101 - 77) / 2 = 16
    // and y = 41 + 4 - 14 = 31.
    allMoodsRect = QRect(Margin + (left - allWidth) / 2, h0 + Margin - all.height(), allWidth, all.height());
    offwhiteRect = QRect(QPoint(left + ColumnOffset, Margin), offwhite);
    neutralRect = QRect(QPoint(left + ColumnOffset, Margin + offwhite.height()), neutral);

    // QRect::bottom() is top + height - 1: a row 21 high at y = 4 ends at 24, which puts the
    // separator at 28, above the text at 31.
    const int rowLineY = freshRect.bottom() + Margin;
    moodRowLine = QLine(freshRect.left(), rowLineY, richRect.right(), rowLineY);
    columnLine = QLine(left + ColumnOffset - 1, Margin, left + ColumnOffset - 1,
        neutralRect.top() + neutral.height() - Margin);

    const int width = left + columnWidth + ColumnFrameExtra;
    // On this return exteriorRect and exteriorLine keep whatever an earlier layout gave them.
    // Painting and hit-testing therefore ask hasExteriorFilter before they use either.
    if (!CollectionSettings::hasExteriorFilter(collection))
        return QSize(width, h0 + FrameBottomExtra);
    exteriorRect = QRect(Margin + (left + columnWidth + 1 - tick.width() - exterior.width()) / 2,
        h0 + ExteriorTextOffset, tick.width() + exterior.width() + TickLineExtra, exterior.height());
    exteriorLine
        = QLine(freshRect.left(), h0 + ExteriorLineOffset, neutralRect.right(), h0 + ExteriorLineOffset);
    return QSize(width, h0 + exterior.height() + ExteriorFrameExtra);
}

void MoodSelectWidget::resizeEvent(QResizeEvent*)
{
    recalculateUiLayout();
}

void MoodSelectWidget::showEvent(QShowEvent*)
{
    recalculateUiLayout();
}

// The text of a line stands right of its tick.
void MoodSelectWidget::drawLineText(QPainter& painter, const QRect& line, const QString& text)
{
    drawDarkenedText(painter, line.adjusted(tickImage.width() + TickToTextGap, 0, 0, 0),
        Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

void MoodSelectWidget::paintEvent(QPaintEvent*)
{
    const QUuid collection = Settings::uuidOfLastUsedCollection();
    QPainter painter(this);
    switch (CollectionSettings::cardType(collection)) {
    case CardTypeNormal:
        paintCardTypeNormal(painter, collection);
        break;
    case CardTypePellund:
        paintCardTypePellund(painter, collection);
        break;
    default:
        break;
    }
}

void MoodSelectWidget::paintCardTypePellund(QPainter& painter, const QUuid& collection)
{
    painter.setPen(TextColor);
    drawLineText(painter, mtoRect, Localizer::getTextByKey(collection, LocalizerKeys::KeyOfDontShowMto));
    // The line is worded as hiding the colours, so the tick stands for a showMto of false.
    if (!Settings::showMto(collection))
        painter.drawImage(
            mtoRect.left(), mtoRect.top() + (mtoRect.height() - tickImage.height()) / 2, tickImage);
}

void MoodSelectWidget::paintCardTypeNormal(QPainter& painter, const QUuid& collection)
{
    const auto setHints = [&painter](bool on) {
        painter.setRenderHint(QPainter::Antialiasing, on);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, on);
    };
    painter.setBrush(Qt::NoBrush);
    painter.setPen(FrameColor.lighter(FrameLightening));
    setHints(false);
    // The frame is drawn in two passes: a lighter one without antialiasing, one pixel smaller,
    // then the dark one antialiased over it. The hints stay on for the images that follow.
    painter.drawRoundedRect(
        QRectF(0, 0, width() - 1, height() - 1), FrameRadius, FrameRadius, Qt::AbsoluteSize);
    painter.setPen(FrameColor);
    setHints(true);
    painter.drawRoundedRect(QRectF(0, 0, width(), height()), FrameRadius, FrameRadius, Qt::AbsoluteSize);

    const Mood filter = Settings::moodFilter(collection);
    const bool exteriorOn = Settings::exteriorFilter(collection);
    for (const MoodItem& item : moodItems()) {
        // Under the exterior filter, a mood without exterior pages is drawn in its normal image
        // with the disabled mark. For a 23 by 21 image at 4, 4 and an 11 by 11 mark, the mark goes
        // to 26 - 11 = 15 and 24 - 11 = 13, just inside the bottom right corner.
        if (exteriorOn && !CollectionSettings::hasPageWithExteriorMood(collection, item.mood)) {
            painter.drawImage(QRectF(item.rect), item.normal);
            painter.drawImage(item.rect.right() - disabledImage.width(),
                item.rect.bottom() - disabledImage.height(), disabledImage);
            continue;
        }
        // The rectangle has the size of the normal image, so a selected image of another size is
        // scaled to fit it.
        painter.drawImage(QRectF(item.rect), filter == item.mood ? item.selected : item.normal);
    }

    painter.setPen(TextColor);
    drawLineText(
        painter, allMoodsRect, Localizer::getTextByKey(collection, LocalizerKeys::KeyOfMoodFilterAllMoods));
    if (filter == MoodAll)
        painter.drawImage(allMoodsRect.left(),
            allMoodsRect.top() + (allMoodsRect.height() - tickImage.height()) / 2, tickImage);

    QPen linePen(SeparatorColor);
    // A cosmetic pen of width 0 stays one pixel wide under any painter scaling.
    linePen.setWidth(0);
    linePen.setCosmetic(true);
    setHints(false);
    painter.setPen(linePen);

    if (CollectionSettings::hasExteriorFilter(collection)) {
        painter.setPen(TextColor);
        drawLineText(painter, exteriorRect,
            Localizer::getTextByKey(collection, LocalizerKeys::KeyOfMoodFilterExteriorColors));
        if (exteriorOn)
            painter.drawImage(exteriorRect.left(),
                exteriorRect.top() + (exteriorRect.height() - tickImage.height()) / 2, tickImage);
        painter.drawLine(exteriorLine);
    }

    setHints(false);
    // The exterior branch leaves TextColor as the pen, so the separator pen has to be set again.
    painter.setPen(linePen);
    painter.drawLine(moodRowLine);
    painter.drawLine(columnLine);
}

void MoodSelectWidget::mousePressEvent(QMouseEvent* event)
{
    const QUuid collection = Settings::uuidOfLastUsedCollection();
    const QPoint position = event->position().toPoint();
    switch (CollectionSettings::cardType(collection)) {
    case CardTypeNormal:
        pressCardTypeNormal(position, collection);
        break;
    case CardTypePellund:
        if (mtoRect.contains(position))
            emit showMtoChangedInteractively(!Settings::showMto(collection));
        break;
    default:
        break;
    }
}

// A mood without exterior cards cannot be chosen under the exterior filter; switching the filter
// on while such a mood is chosen falls back to all moods in the same press.
void MoodSelectWidget::pressCardTypeNormal(const QPoint& position, const QUuid& collection)
{
    // Old and new values are kept apart and compared at the end, so pressing the mood that is
    // already chosen emits nothing.
    const Mood oldMood = Settings::moodFilter(collection);
    const bool oldExterior = Settings::exteriorFilter(collection);
    Mood newMood = oldMood;
    bool newExterior = oldExterior;
    for (const MoodItem& item : moodItems()) {
        if (!item.rect.contains(position))
            continue;
        if (oldExterior && !CollectionSettings::hasPageWithExteriorMood(collection, item.mood))
            continue;
        newMood = item.mood;
    }
    if (allMoodsRect.contains(position)) {
        newMood = MoodAll;
    } else if (CollectionSettings::hasExteriorFilter(collection) && exteriorRect.contains(position)) {
        // Example: a mood without exterior pages is chosen and the exterior filter is off.
        // Pressing this line sets newExterior to true and newMood to MoodAll, so both signals go
        // out.
        newExterior = !oldExterior;
        if (newExterior && newMood != MoodAll
            && !CollectionSettings::hasPageWithExteriorMood(collection, newMood))
            newMood = MoodAll;
    }
    // The mood goes out first, so a receiver that stores each value as it arrives has left the
    // unavailable mood before the exterior filter comes on.
    if (newMood != oldMood)
        emit moodFilterChangedInteractively(newMood);
    if (newExterior != oldExterior)
        emit exteriorFilterChangedInteractively(newExterior);
}

// Tests the same rectangles as the press handlers; a new clickable area has to be added in both
// places.
bool MoodSelectWidget::isActiveSpot(const QPoint& position) const
{
    const QUuid collection = Settings::uuidOfLastUsedCollection();
    switch (CollectionSettings::cardType(collection)) {
    case CardTypeNormal:
        for (const MoodItem& item : moodItems()) {
            if (item.rect.contains(position))
                return true;
        }
        return allMoodsRect.contains(position)
            || (CollectionSettings::hasExteriorFilter(collection) && exteriorRect.contains(position));
    case CardTypePellund:
        return mtoRect.contains(position);
    default:
        return false;
    }
}

void MoodSelectWidget::updateCursor(const QPoint& position)
{
    setCursor(isActiveSpot(position) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void MoodSelectWidget::mouseMoveEvent(QMouseEvent* event)
{
    updateCursor(event->position().toPoint());
    QWidget::mouseMoveEvent(event);
}

bool MoodSelectWidget::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const QPoint position = mapFromGlobal(help->globalPos());
    updateCursor(position);
    const QUuid collection = Settings::uuidOfLastUsedCollection();
    // The card type is checked because the mood rectangles survive a switch to another card type
    // and would still match positions there.
    if (CollectionSettings::cardType(collection) == CardTypeNormal) {
        for (const MoodItem& item : moodItems()) {
            if (!item.rect.contains(position))
                continue;
            QToolTip::showText(mapToGlobal(QPoint(item.rect.right(), item.rect.top())),
                TooltipFrame.arg(Localizer::getTextByKey(collection, item.tooltipKey)));
            return true;
        }
    }
    QToolTip::hideText();
    // Ignoring the event lets Qt offer it to the parent widget, which may have a tooltip of its
    // own.
    event->ignore();
    return true;
}

} // namespace Quarel
