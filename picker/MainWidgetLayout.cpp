// Layout and painting of the main widget.
#include "picker/MainWidget.h"

#include "config/CollectionSettings.h"
#include "config/Localizer.h"
#include "config/LocalizerKeys.h"
#include "config/Settings.h"
#include "config/Theme.h"
#include "database/DBManager.h"
#include "pages/ColorSchemerPellundeWidget.h"
#include "pages/ColorSchemerWidget.h"
#include "pages/ColorTrendoraWidget.h"
#include "pages/ProductsWidget.h"
#include "pages/TexturesWidget.h"
#include "palette/MyPaletteFullWidget.h"
#include "palette/MyPaletteWidget.h"
#include "picker/CardRollerWidget.h"
#include "picker/CollectionSelectWidget.h"
#include "picker/ColorWheelWidget.h"
#include "picker/MoodSelectWidget.h"
#include "picker/SearchWidget.h"
#include "picker/TabBarWidget.h"
#include "widgets/TaskButton.h"

#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

namespace Quarel {

namespace {

// Fetches a collection's images, links, defaults and device path, places the child panels in
// pixels, shows the page of the chosen tab and paints what lies behind the panels.
// prepareForCollection fills members that painting, header clicks and the folder watcher read
// later, so it has to run first for a new collection. recalculateLayout builds each rectangle from
// earlier ones and keeps the chooser, search line and palette rectangles in members for the task
// row and paintEvent. Rectangles made from two points include both corners, which explains the
// many offsets of one pixel.
constexpr int HeaderHeight = 70;
const QColor DividerColor(188, 188, 188, 255);

// The header fills rows 0 to 69, so a start at 71 leaves row 70 free above the chooser.
constexpr int ChooserTop = 71;
constexpr int PanelGap = 10;
constexpr int RollerGap = 6;
constexpr int RollerBottomGap = 7;
constexpr int PageHeight = 226;
constexpr int LinkLeft = 12;
constexpr int LinkRightMargin = 14;
constexpr int LinkBottomMargin = 8;
// The link labels' top is their text's height above this margin.
constexpr int LinkTextBottomMargin = 9;
constexpr int SearchLeft = 12;
constexpr int SearchBottomMargin = 14;
constexpr int TaskRowMaxHeight = 23;
constexpr int TaskRowMargin = 12;
constexpr int TaskButtonGap = 4;
constexpr int PaletteInset = 23;

} // namespace

// Stores the device's path but does not watch it: prepareCapsureWatcher has to run afterwards to
// pick the new path up.
void MainWidget::prepareForCollection(const QUuid& collection)
{
    m_backgroundImage = Theme::getImageByKey(QLatin1String(Theme::KeyOfWidgetMainBackgroundImage), size());
    m_headerImage = Theme::getImageByKey(
        collection, QLatin1String(Theme::KeyOfHeaderImage), QSize(width(), HeaderHeight));
    m_headerLink = CollectionSettings::headerLink(collection);
    storeDefaultTabPage(collection);
    storeDefaultSchemeKind(collection);
    if (m_copyrightLabel && m_mottoLabel)
        updateLinkLabels(collection);
    m_colorMatchTable.setCollection(collection);
    m_capsureWatchFolder.clear();
    m_capsureWatchFile.clear();
    // Without the device both strings stay empty, which prepareCapsureWatcher takes as nothing to
    // watch.
    if (CollectionSettings::capsureAvailable(collection)) {
        m_capsureWatchFolder = CollectionSettings::capsureWatchFolder(collection);
        m_capsureWatchFile
            = m_capsureWatchFolder + QDir::separator() + CollectionSettings::capsureWatchFileName(collection);
    }
}

void MainWidget::storeDefaultTabPage(const QUuid& collection)
{
    if (Settings::tabPage(collection) != PageNone)
        return;
    for (const TabBarPage page : CollectionSettings::tabBarPagesOrder(collection)) {
        const int mask = CollectionSettings::availableTabBarPages(collection);
        // Pages are bits of the mask: with a mask of 6 a page of value 4 passes and one of value 8
        // does not. PageNone would pass any mask if its value is 0, so it is accepted only when
        // the mask itself is 0.
        if ((mask & page) == page && (page != PageNone || mask == 0)) {
            Settings::setTabPage(collection, page);
            return;
        }
    }
}

void MainWidget::storeDefaultSchemeKind(const QUuid& collection)
{
    if (Settings::schemeKind(collection) != SchemeNone)
        return;
    const auto order = CollectionSettings::schemesOrder(collection);
    // An empty order stores SchemeNone, so the next call looks for a default again.
    Settings::setSchemeKind(collection, order.isEmpty() ? SchemeNone : order.first());
}

void MainWidget::recalculateLayout()
{
    const QUuid c = Settings::uuidOfLastUsedCollection();
    const int w = width();
    const int h = height();

    // Set before anything is placed, because the card roller's top further down depends on whether
    // the mood panel shows.
    m_moodSelect->setVisible(CollectionSettings::moodVisible(c));
    m_headerRect = QRect(QPoint(0, 0), QPoint(w - 1, HeaderHeight - 1));
    if (m_myPaletteFull)
        m_myPaletteFull->setGeometry(rect());

    const QFontMetrics metrics(m_copyrightLabel->font());
    const QSize motto
        = metrics.size(Qt::TextSingleLine, Localizer::getTextByKey(c, LocalizerKeys::KeyOfColorPaletteMotto));
    // With a height of 600 and a text 15 high the label runs from row 576 to row 592, two rows
    // more than the text needs.
    m_mottoLabel->setGeometry(QRect(QPoint(LinkLeft, h - LinkTextBottomMargin - motto.height()),
        QPoint(LinkLeft + motto.width(), h - LinkBottomMargin)));
    const QSize copyright = metrics.size(
        Qt::TextSingleLine, Localizer::getTextByKey(c, LocalizerKeys::KeyOfColorPaletteCopyright));
    // Right-aligned by the measured text width. The top is read back from the motto label, so that
    // label must be placed first.
    m_copyrightLabel->setGeometry(QRect(QPoint(w - LinkRightMargin - copyright.width(), m_mottoLabel->y()),
        QPoint(w - LinkRightMargin, h - LinkBottomMargin)));

    m_chooserRect = QRect(QPoint(0, ChooserTop), m_collectionSelect->size());
    m_collectionSelect->setGeometry(m_chooserRect);
    const QRect wheel(QPoint(m_chooserRect.x() + (m_chooserRect.width() - m_colorWheel->width()) / 2,
                          m_chooserRect.bottom() + PanelGap),
        m_colorWheel->size());
    m_colorWheel->setGeometry(wheel);
    m_moodSelect->recalculateUiLayout();
    const QSize mood = m_moodSelect->sizeHint();
    m_moodSelect->setGeometry(
        QRect(QPoint(m_chooserRect.left() + (m_chooserRect.width() - m_moodSelect->width()) / 2,
                  wheel.bottom() + PanelGap),
            mood));
    const int searchBottom = h - SearchBottomMargin - metrics.height();
    // The + 1 makes searchBottom the last row covered: a bottom of 571 and a height of 24 give a
    // top of 548.
    m_searchLineRect = QRect(QPoint(SearchLeft, searchBottom - m_search->height() + 1), m_search->size());
    m_search->setGeometry(m_searchLineRect);
    // The search line gets the piece of background it covers, so the piece must be cut again
    // whenever the line moves.
    m_search->setBackgroundImage(m_backgroundImage.copy(m_searchLineRect));
    // isVisibleTo is used because isVisible stays false until the window itself is shown. With the
    // mood panel hidden the roller moves up to the wheel.
    const int rollerTop
        = (m_moodSelect->isVisibleTo(this) ? m_moodSelect->geometry().bottom() : wheel.bottom()) + RollerGap;
    const QRect roller(QPoint(m_searchLineRect.left(), rollerTop),
        QPoint(m_searchLineRect.right(), m_searchLineRect.top() - RollerBottomGap));
    m_cardRoller->setGeometry(roller);

    const QRect tabBar(QPoint(m_chooserRect.right() + 1, m_chooserRect.top()),
        QPoint(w - 1 + m_chooserRect.left(), m_chooserRect.bottom()));
    m_tabBar->setGeometry(tabBar);
    // Starts one pixel right of the tab bar's left edge, leaving that column to the divider drawn
    // in paintEvent. The width is one less, so both end at the same right edge.
    const QRect page(QPoint(tabBar.left() + 1, tabBar.bottom() + 1), QSize(tabBar.width() - 1, PageHeight));
    for (const RegisteredPage& registered : qAsConst(m_pages))
        registered.widget->setGeometry(page);
    // Takes the height left between the pages and the bottom of the card roller, so both columns
    // end on the same row.
    m_paletteRect = QRect(QPoint(page.left(), page.bottom() + 1), QPoint(page.right(), roller.bottom()));
    if (m_myPalette)
        m_myPalette->setGeometry(m_paletteRect);
    // Has to come last: the task row takes its columns from m_paletteRect and its rows from
    // m_searchLineRect.
    recalculateTaskButtonsLayout();
}

void MainWidget::recalculateTaskButtonsLayout()
{
    if (m_taskButtons.isEmpty())
        return;
    QRect band(QPoint(m_paletteRect.left(), m_searchLineRect.top()),
        QPoint(m_paletteRect.right(), m_searchLineRect.bottom()));
    // Shrinks by a row at both ends to stay centred on the search line. A height of 30 goes
    // through 28, 26 and 24 to 22; an odd height stops at 23.
    while (band.height() > TaskRowMaxHeight) {
        band.setTop(band.top() + 1);
        band.setBottom(band.bottom() - 1);
    }
    int count = int(m_taskButtons.size());
    // The inset of 23 leaves 12 free pixels on either side. For a palette from 100 to 499 and six
    // buttons this gives 376 - 20 = 356.
    double available
        = double(m_paletteRect.right() - m_paletteRect.left() - PaletteInset) - TaskButtonGap * (count - 1);
    // Two less than the band's height, so a square placed one row down has one free row above and
    // below.
    const int square = band.bottom() - band.top() - 1;
    for (const unsigned short id : { HelpTaskButton, AboutTaskButton }) {
        if (m_taskButtons.contains(id)) {
            available -= square;
            --count;
        }
    }
    double x = m_paletteRect.left() + TaskRowMargin;
    for (const unsigned short id : qAsConst(m_taskButtonOrder)) {
        TaskButton* button = m_taskButtons.value(id);
        if (!button)
            continue;
        if (id == HelpTaskButton || id == AboutTaskButton) {
            button->setGeometry(int(x), band.top() + 1, square, square);
            x += square + TaskButtonGap;
        } else {
            // Continuing the example with two squares of 21, 314 pixels remain for four buttons,
            // 78.5 each. x stays a double so that the halves add up instead of being lost at each
            // button. With squares alone count is 0, but this branch is then not reached.
            const double share = available / count;
            button->setGeometry(int(x), band.top(), int(share), band.height());
            x += share + TaskButtonGap;
        }
    }
}

void MainWidget::displayTabPageFor(TabBarPage page)
{
    for (const RegisteredPage& registered : qAsConst(m_pages))
        registered.widget->hide();
    // No default: the compiler names a page missing here.
    switch (page) {
    case PageNone:
        break;
    case PageOfColorSchemes:
        // Two page widgets share this one tab, and the collection's card type decides which of
        // them appears.
        switch (CollectionSettings::cardType(Settings::uuidOfLastUsedCollection())) {
        case CardTypeNormal:
            m_colorSchemer->show();
            break;
        case CardTypePellund:
            m_colorSchemerPellunde->show();
            break;
        default:
            break;
        }
        break;
    case PageOfProducts:
        m_products->show();
        break;
    case PageOfColorTrendora:
        m_colorTrendora->show();
        m_colorTrendora->doResize(QRect(0, 0, m_colorTrendora->width(), m_colorTrendora->height()));
        break;
    case PageOfTextures:
        m_textures->show();
        m_textures->doResize(QRect(0, 0, m_textures->width(), m_textures->height()));
        break;
    }
}

void MainWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.drawImage(0, 0, m_backgroundImage);
    if (!m_headerImage.isNull())
        painter.drawImage((width() - m_headerImage.width()) / 2, (HeaderHeight - m_headerImage.height()) / 2,
            m_headerImage);
    // The column just right of the chooser. The tab bar starts in the same column and, being a
    // child, paints over the line in its rows.
    const int dividerX = m_chooserRect.right() + 1;
    painter.setPen(DividerColor);
    painter.drawLine(dividerX, m_chooserRect.top(), dividerX, height());
}

void MainWidget::resizeEvent(QResizeEvent*)
{
    recalculateLayout();
}

void MainWidget::mouseMoveEvent(QMouseEvent* event)
{
    const bool overLink = m_headerRect.contains(event->position().toPoint()) && !m_headerLink.isEmpty();
    setCursor(overLink ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void MainWidget::mousePressEvent(QMouseEvent* event)
{
    // The whole header strip acts as the link, not just the image centred in it.
    if (m_headerRect.contains(event->position().toPoint()) && !m_headerLink.isEmpty())
        linkActivated(QLatin1String(gHeaderLinkKey));
}

void MainWidget::onKeyboardFocusChanged(QWidget*, QWidget* now)
{
    // now is null when no widget of the application has the focus, which counts as leaving the
    // edit boxes. The lost signal is also sent when focus moves between two other widgets.
    if (now && (now == m_search->phraseEdit() || (m_myPalette && now == m_myPalette->descriptionField())))
        emit anEditBoxGotFocus();
    else
        emit anEditBoxLostFocus();
}

} // namespace Quarel
