/*
 * Draws three labelled colour chips that go with the current colour, shows tooltips over labels
 * and chips, and lets a chip be dragged out. doResize computes the rectangles, and each paint
 * calls loadPartners, which pairs them with fresh colours in m_chips. The mouse handlers test
 * against m_chips, so they act on what the last paint loaded. The current collection is read from
 * Settings at each paint and mouse move.
 */
#include "pages/ColorSchemerPellundeWidget.h"

#include "config/Localizer.h"
#include "config/LocalizerKeys.h"
#include "config/Settings.h"
#include "config/Theme.h"
#include "database/DBManager.h"
#include "pages/SchemePainting.h"
#include "palette/core/DragDropHelper.h"
#include "widgets/SharedPainting.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <vector>

namespace Quarel {

namespace {

constexpr int ColumnCount = 3;
constexpr int Margin = 12;
constexpr int ColumnGap = 4;
// Margins, gaps and the hint line taken from the page's width and height.
constexpr int HorizontalSpace = 32;
constexpr int VerticalSpace = 48;
const QColor LabelBoxColour(99, 99, 99, 255);
const QColor LabelTextColour(255, 255, 255, 255);
constexpr int HintBottomMargin = 13;

} // namespace

ColorSchemerPellundeWidget::ColorSchemerPellundeWidget(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, moves with no button pressed would not arrive and the hover tooltips would
    // not show.
    setAttribute(Qt::WA_MouseTracking);
    prepareForCollection(Settings::uuidOfLastUsedCollection());
    setFont(Theme::normalFont(Theme::FontSizeNormal));
}

ColorSchemerPellundeWidget::~ColorSchemerPellundeWidget() = default;

void ColorSchemerPellundeWidget::selectedCollectionChanged(QUuid collectionId)
{
    prepareForCollection(collectionId);
}

void ColorSchemerPellundeWidget::prepareForCollection(const QUuid& collection)
{
    const QString wide
        = Localizer::getTextByKey(collection, LocalizerKeys::KeyOfHarmonizerPaletteSchemeWideContrast);
    m_wideContrastLabel1 = QStringLiteral("%1 1").arg(wide);
    m_wideContrastLabel2 = QStringLiteral("%1 2").arg(wide);
    m_contrastLabel
        = Localizer::getTextByKey(collection, LocalizerKeys::KeyOfHarmonizerPaletteSchemeContrast);
    // m_labelBoxes holds copies of the label texts, so it must be rebuilt after they change, even
    // when the size stays the same.
    doResize(QRect(0, 0, width(), height()));
}

void ColorSchemerPellundeWidget::resizeEvent(QResizeEvent*)
{
    doResize(QRect(0, 0, width(), height()));
}

// Three columns with 12-pixel margins and 4-pixel gaps; the block of boxes and chips is
// centred between a 12-pixel top margin and the hint line.
void ColorSchemerPellundeWidget::doResize(const QRect& area)
{
    const int lineHeight = QFontMetrics(font()).height();
    // HorizontalSpace is two margins and two gaps, 2 * 12 + 2 * 4 = 32. A width of 332 gives
    // columns 100 wide at x = 12, 116 and 220, the last ending 12 pixels from the right edge, and
    // chips 50 high.
    const int columnWidth = (area.width() - HorizontalSpace) / ColumnCount;
    const int chipHeight = (area.width() - HorizontalSpace) / (2 * ColumnCount);
    // Half of the height left over. With a height of 300, a line height of 16 and chips 50 high,
    // this is (300 - 48 - 48 - 50) / 2 = 77; the boxes then start at 89 and end at 111, and the
    // chips start at 132. The shift turns negative when the page is too low for the block, which
    // then moves up.
    const int shift = (area.height() - VerticalSpace - 3 * lineHeight - chipHeight) / 2;
    const int boxTop = area.top() + Margin + shift;
    const int chipTop = area.top() + shift + 2 * lineHeight + 23;
    const auto column = [&](int index, int top, int height) {
        return QRect(Margin + index * (columnWidth + ColumnGap), top, columnWidth, height);
    };
    m_labelRect1 = column(0, boxTop, lineHeight + 6);
    m_labelRect2 = column(1, boxTop, lineHeight + 6);
    m_labelRect3 = column(2, boxTop, lineHeight + 6);
    m_chipRect1 = column(0, chipTop, chipHeight);
    m_chipRect2 = column(1, chipTop, chipHeight);
    m_chipRect3 = column(2, chipTop, chipHeight);
    m_labelBoxes = { { m_labelRect1, m_wideContrastLabel1 }, { m_labelRect2, m_contrastLabel },
        { m_labelRect3, m_wideContrastLabel2 } };
}

// The partners are read at every paint: first wide contrast, contrast, second wide
// contrast. Anything but exactly three shows no chips.
void ColorSchemerPellundeWidget::loadPartners(const QUuid& current)
{
    std::vector<DB::ColorEntry> entries;
    DBManager::FindPellundSchemeMatchesForColor(
        current, Settings::pageIndex(current), Settings::rowIndex(current), entries);
    // Both lists are cleared before the count is checked, so a colour without a full set of
    // partners leaves no old chips to paint, hover or drag. They are filled in step, and one
    // column number serves both.
    m_chips.clear();
    m_chipToolTips.clear();
    if (entries.size() != ColumnCount)
        return;
    const QRect rects[] { m_chipRect1, m_chipRect2, m_chipRect3 };
    for (int i = 0; i < ColumnCount; ++i) {
        m_chips.append({ rects[i], entries.at(i) });
        m_chipToolTips.append(DBManager::BuildToolTipForColorEntry(current, entries.at(i).id, true));
    }
}

void ColorSchemerPellundeWidget::paintEvent(QPaintEvent*)
{
    const QUuid current = Settings::uuidOfLastUsedCollection();
    // Must come before the drawing, which takes the chips from m_chips.
    loadPartners(current);

    QPainter painter(this);
    painter.setRenderHints(QPainter::TextAntialiasing);
    for (const auto& [box, text] : qAsConst(m_labelBoxes)) {
        painter.fillRect(box, LabelBoxColour);
        painter.setPen(LabelTextColour);
        drawDarkenedText(painter, box, Qt::AlignCenter, text);
    }
    if (m_chips.size() == ColumnCount) {
        for (const auto& [rect, chip] : qAsConst(m_chips)) {
            painter.fillRect(rect, QColor(chip.red, chip.green, chip.blue, 255));
            // The frame's rectangle is one pixel larger on each side than the filled chip.
            drawSoftFrame(painter, rect.adjusted(-1, -1, 1, 1));
        }
    }
    QFont italic = font();
    italic.setStyle(QFont::StyleItalic);
    painter.setFont(italic);
    painter.setPen(DividerGrey);
    const int lineHeight = QFontMetrics(font()).height();
    // A QRect built from two points includes both corners, so it is one pixel higher than the
    // line: with a height of 300 and a line height of 16 it runs from 271 to 287.
    const QRect hint(QPoint(Margin, height() - HintBottomMargin - lineHeight),
        QPoint(width() - HintBottomMargin, height() - HintBottomMargin));
    drawDarkenedText(painter, hint, HintFlags,
        Localizer::getTextByKey(current, LocalizerKeys::KeyOfHarmonizerDragDropMessage));
}

void ColorSchemerPellundeWidget::mousePressEvent(QMouseEvent* event)
{
    // The comparison is exact: a left press while another button is held does not set a new start
    // position.
    if (event->buttons() == Qt::LeftButton)
        m_dragStartPosition = event->globalPosition().toPoint();
}

void ColorSchemerPellundeWidget::mouseReleaseEvent(QMouseEvent*)
{
    m_dragStartPosition = QPoint(0, 0);
}

// Returns -1 between the chips and also when no full set is loaded, so a result of 0 or more is a
// valid index into m_chips.
int ColorSchemerPellundeWidget::chipColumnAt(const QPoint& position) const
{
    if (m_chips.size() != ColumnCount)
        return -1;
    for (int i = 0; i < ColumnCount; ++i) {
        if (m_chips.at(i).first.contains(position))
            return i;
    }
    return -1;
}

void ColorSchemerPellundeWidget::mouseMoveEvent(QMouseEvent* event)
{
    setCursor(Qt::ArrowCursor);
    const QPoint position = event->position().toPoint();
    const QUuid current = Settings::uuidOfLastUsedCollection();
    if (event->buttons() == Qt::NoButton) {
        showHoverToolTip(position, current);
        return;
    }
    // A drag needs the left button alone and a path longer than the platform's drag distance,
    // counted as horizontal plus vertical movement: with a distance of 10, moving 6 across and 5
    // down gives 11 and is enough. Global positions are used at both ends, so they can be
    // compared.
    if (event->buttons() != Qt::LeftButton
        || (event->globalPosition().toPoint() - m_dragStartPosition).manhattanLength()
            <= QApplication::startDragDistance())
        return;
    const int column = chipColumnAt(position);
    if (column >= 0)
        DragDropHelper::initiateColorChipDragOperation(
            this, DragSourceColorSchemer, current, m_chips.at(column).second, Qt::CopyAction, Qt::CopyAction);
}

// Labels are tested before chips, and the two outer labels share one text. Label texts are looked
// up on each call, while chip texts come from the list built at the last paint. The tip is placed
// at the top right corner of the box or chip, not at the pointer.
void ColorSchemerPellundeWidget::showHoverToolTip(const QPoint& position, const QUuid& current)
{
    QString tip;
    QPoint tipPosition(0, 0);
    const char* key = nullptr;
    QRect box;
    if (m_labelRect1.contains(position)) {
        key = LocalizerKeys::KeyOfTiptextHarmonizerPaletteSchemeWideContrast;
        box = m_labelRect1;
    } else if (m_labelRect2.contains(position)) {
        key = LocalizerKeys::KeyOfTiptextHarmonizerPaletteSchemeContrast;
        box = m_labelRect2;
    } else if (m_labelRect3.contains(position)) {
        key = LocalizerKeys::KeyOfTiptextHarmonizerPaletteSchemeWideContrast;
        box = m_labelRect3;
    }
    if (key) {
        tipPosition = mapToGlobal(box.topRight());
        tip = schemeToolTipHtml(Localizer::getTextByKey(current, key));
    } else if (const int column = chipColumnAt(position); column >= 0) {
        tip = m_chipToolTips.value(column);
        tipPosition = mapToGlobal(m_chips.at(column).first.topRight());
    }
    // Over neither a label nor a chip the text is still empty, and showText then hides a tooltip
    // left from before.
    QToolTip::showText(tipPosition, tip, nullptr);
}

} // namespace Quarel
