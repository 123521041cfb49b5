/*
 * Lays out, paints and hit-tests a handful of colour swatches and records the one clicked.
 * Painting, tooltips and clicks all take their rectangles from swatchRect, which computes them
 * afresh from the dialog size and font, so the drawn and the reacting areas agree. swatchAt turns
 * a mouse position into an index, and its -1 must be ruled out before the entries are indexed. A
 * click stores the entry and then accepts, leaving it readable through selectedEntry once the
 * dialog has closed.
 */
#include "palette/SelectNearestColorDialog.h"

#include "config/Localizer.h"
#include "config/LocalizerKeys.h"
#include "config/Settings.h"
#include "config/Theme.h"
#include "database/DBManager.h"
#include "widgets/SharedPainting.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QToolTip>

namespace Quarel {

namespace {
constexpr QSize DialogSize(320, 200);
constexpr int SwatchColumns = 3;
constexpr int SwatchGap = 8;
constexpr int LeftMargin = 32;
constexpr int TopMargin = 16;
// Width left to the swatches: both margins (32 each) and the two gaps.
constexpr int HorizontalChrome = 80;
// Height left to the swatches besides the label: margins and the gap between the rows.
constexpr int VerticalChrome = 48;
// The label strip is the font height plus this.
constexpr int LabelExtra = 9;
const char* const LabelStyle
    = "color:rgb(240,240,240);background-color:rgb(123,123,123);border-color:rgb(255,255,255);";
} // namespace

SelectNearestColorDialog::SelectNearestColorDialog(
    QColor pickedColor, const QVector<DB::ColorEntry>& entries, QWidget* parent)
    : QDialog(parent)
    , m_pickedColor(pickedColor)
    , m_entries(entries)
{
    // Without tracking, move events arrive only while a button is held, and the tooltip and hand
    // cursor would not follow a plain hover.
    setMouseTracking(true);
    const QUuid collection = Settings::uuidOfLastUsedCollection();
    setWindowTitle(Localizer::getTextByKey(collection, LocalizerKeys::KeyOfColormatcherDialogCaption));
    setWindowFlags((windowFlags()
                       & ~(Qt::WindowContextHelpButtonHint | Qt::WindowMinimizeButtonHint
                           | Qt::WindowMaximizeButtonHint | Qt::MSWindowsFixedSizeDialogHint))
        | Qt::CustomizeWindowHint);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFont(Theme::normalFont(Theme::FontSizeNormal));
    setWindowOpacity(1.0);

    m_label = new QLabel(Localizer::getTextByKey(collection, LocalizerKeys::KeyOfCapsureDialogTodo), this);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setStyleSheet(QLatin1String(LabelStyle));
    m_label->setFrameShape(QFrame::Box);
    m_label->setFrameShadow(QFrame::Plain);

    m_framedChipsCheckBox = new QCheckBox(this);
    // Set before the connection is made, so the initial state does not call the slot.
    m_framedChipsCheckBox->setChecked(true);
    connect(
        m_framedChipsCheckBox, &QCheckBox::toggled, this, &SelectNearestColorDialog::framedChipsStateChanged);

    setFixedSize(DialogSize);
    // Qt holds back the resize event of a hidden widget until it is shown. Sending one here places
    // the label and check box at once; it must follow their creation because resizeEvent uses
    // both.
    QResizeEvent event(size(), size());
    QCoreApplication::sendEvent(this, &event);
}

SelectNearestColorDialog::~SelectNearestColorDialog() = default;

// The argument is not needed, as paintEvent reads the check box itself.
void SelectNearestColorDialog::framedChipsStateChanged(bool)
{
    update();
}

// Entries beyond the limit are neither painted nor hit: nine candidates give 6, two give 2.
int SelectNearestColorDialog::swatchCount() const
{
    return int(qMin(m_entries.size(), qsizetype(MaxCandidates)));
}

// At 320 x 200 with a font height of 16, a swatch is (320 - 80) / 3 = 80 wide and (200 - 16 - 48)
// / 2 = 68 high. Index 4 is column 1, row 1, so it starts at x = 32 + 88 = 120 and y = 16 + 76 =
// 92.
QRect SelectNearestColorDialog::swatchRect(int index) const
{
    if (index < 0 || index >= swatchCount())
        return QRect();
    const int w = (width() - HorizontalChrome) / SwatchColumns;
    const int h = (height() - fontMetrics().height() - VerticalChrome) / 2;
    const int column = index % SwatchColumns;
    const int row = index / SwatchColumns;
    return QRect(LeftMargin + column * (w + SwatchGap), TopMargin + row * (h + SwatchGap), w, h);
}

// A point in a gap or margin belongs to no swatch. An empty list also ends in -1.
int SelectNearestColorDialog::swatchAt(const QPoint& point) const
{
    for (int i = 0; i < swatchCount(); ++i) {
        if (swatchRect(i).contains(point))
            return i;
    }
    return -1;
}

void SelectNearestColorDialog::resizeEvent(QResizeEvent* event)
{
    const int fontHeight = fontMetrics().height();
    const QSize boxSize = m_framedChipsCheckBox->minimumSizeHint();
    const int boxBottom = height() - fontHeight - LabelExtra;
    m_framedChipsCheckBox->setGeometry(
        0, boxBottom - boxSize.height() + 1, boxSize.width(), boxSize.height());
    // The label overhangs the left, right and bottom edges by one pixel, so only the top line of
    // its box frame shows. With a font height of 16 it starts at y = 176, and the check box ends
    // on row 175 just above it.
    m_label->setGeometry(-1, height() - fontHeight - 8, width() + 2, fontHeight + LabelExtra);
    QDialog::resizeEvent(event);
}

void SelectNearestColorDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(rect(), m_pickedColor);
    const bool framed = m_framedChipsCheckBox->isChecked();
    for (int i = 0; i < swatchCount(); ++i) {
        const QRect swatch = swatchRect(i);
        const DB::ColorEntry& entry = m_entries.at(i);
        painter.fillRect(swatch, QColor(entry.red, entry.green, entry.blue, 255));
        if (framed)
            drawSoftFrame(painter, swatch);
    }
}

void SelectNearestColorDialog::mouseMoveEvent(QMouseEvent* event)
{
    const int index = swatchAt(event->position().toPoint());
    // Leaving a swatch has to undo both effects of entering one, the tooltip and the cursor.
    if (index < 0) {
        QToolTip::hideText();
        setCursor(Qt::ArrowCursor);
        return;
    }
    const QRect swatch = swatchRect(index);
    const QString text = DBManager::BuildToolTipForColorEntry(
        Settings::uuidOfLastUsedCollection(), m_entries.at(index).id, true);
    // Without text, a tooltip left from another swatch is removed, yet the hand cursor is still
    // set because the swatch can be chosen. The tooltip is anchored at the middle of the swatch's
    // right edge, in the global coordinates showText expects.
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(mapToGlobal(QPoint(swatch.right(), swatch.top() + swatch.height() / 2)), text);
    setCursor(Qt::PointingHandCursor);
}

void SelectNearestColorDialog::mousePressEvent(QMouseEvent* event)
{
    // buttons() holds all pressed buttons, so a left press while another button is down is ignored
    // too.
    if (event->buttons() != Qt::LeftButton)
        return;
    const int index = swatchAt(event->position().toPoint());
    if (index < 0)
        return;
    m_selectedEntry = m_entries.at(index);
    accept();
}

} // namespace Quarel
