/*
 * Draws a row of caption tabs and turns clicks and key chords into tabPageSelected.
 * prepareForCollection decides which pages get a tab; paintEvent then measures the captions and
 * stores each rectangle, which the mouse handlers search. The widget does not store a choice
 * itself: it reads the current page from the settings at each paint, so the filled tab moves only
 * after the setting has changed and the bar is painted again.
 */
#include "picker/TabBarWidget.h"

#include "config/CollectionSettings.h"
#include "config/Localizer.h"
#include "config/Settings.h"
#include "config/Theme.h"
#include "database/TabPageTable.h"
#include "widgets/SharedPainting.h"

#include <QAction>
#include <QFontMetrics>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <iterator>

namespace Quarel {

namespace {

// Placeholder size of a missing bar image.
constexpr QSize BarImageSize(30, 30);
// A tab is its caption's width plus this many pixels, its right column included.
constexpr int TabPadding = 31;
const QColor CurrentTabFill(255, 255, 255, 178);
const QColor CurrentTabText(55, 55, 55, 255);
const QColor OtherTabText(128, 128, 128, 255);
constexpr int CaptionFlags = Qt::AlignCenter | Qt::TextSingleLine;
// Ctrl+T, Ctrl+n chooses the n-th tab: a digit for each page.
static_assert(TabPageTable::Count <= 9);

} // namespace

TabBarWidget::TabBarWidget(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, moves arrive only while a button is held, and the cursor would not change
    // on hovering.
    setAttribute(Qt::WA_MouseTracking);
    prepareForCollection(Settings::uuidOfLastUsedCollection());
    setFont(Theme::normalFont(Theme::FontSizeLarge));

    using Slot = void (TabBarWidget::*)();
    constexpr Slot NamedSlots[] { &TabBarWidget::switchToTab1, &TabBarWidget::switchToTab2,
        &TabBarWidget::switchToTab3, &TabBarWidget::switchToTab4 };
    constexpr int Named = int(std::size(NamedSlots));
    // Covers the larger of the two counts: with 4 slots and 6 pages, n = 5 and 6 get the lambda. A
    // chord beyond the tabs shown does nothing, as switchToNthTab checks the range.
    for (int n = 1; n <= std::max(Named, TabPageTable::Count); ++n) {
        auto* action = new QAction(this);
        action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T, Qt::CTRL | Qt::Key(Qt::Key_0 + n)));
        if (n <= Named)
            connect(action, &QAction::triggered, this, NamedSlots[n - 1]);
        else // a page beyond the fourth: its chord has no slot of its own
            connect(action, &QAction::triggered, this, [this, n] { switchToNthTab(n); });
        // A shortcut works only for an action added to a widget; being its child is not enough.
        addAction(action);
    }
}

TabBarWidget::~TabBarWidget() = default;

void TabBarWidget::prepareForCollection(const QUuid& collection)
{
    m_barImage = Theme::getImageByKey(QLatin1String(Theme::KeyOfWidgetBarBackgroundImage), BarImageSize);
    // The new entries hold null rectangles, so the mouse finds no tab until the next paint.
    m_tabs.clear();
    for (const TabPageTable::Row& row : TabPageTable::Rows)
        m_tabs.insert(
            row.page, boost::make_tuple(QRect(), Localizer::getTextByKey(collection, row.captionKey)));

    const int available = CollectionSettings::availableTabBarPages(collection).toInt();
    const QVector<TabBarPage> order = CollectionSettings::tabBarPagesOrder(collection);
    m_tabPages.clear();
    for (const TabBarPage page : order) {
        // Each bit of the page must be set in the mask: with available = 5 (binary 101), a page of
        // value 4 passes and one of value 2 does not. PageNone has a condition of its own and gets
        // a tab only when nothing is available.
        if ((page & available) == page && (page != PageNone || available == 0))
            m_tabPages.append(page);
    }
}

void TabBarWidget::selectedCollectionChanged(QUuid collectionId)
{
    prepareForCollection(collectionId);
}

QRect TabBarWidget::tabRect(TabBarPage page) const
{
    const auto tab = m_tabs.constFind(page);
    return tab == m_tabs.constEnd() ? QRect() : tab->get<0>();
}

void TabBarWidget::switchToTab1()
{
    switchToNthTab(1);
}

void TabBarWidget::switchToTab2()
{
    switchToNthTab(2);
}

void TabBarWidget::switchToTab3()
{
    switchToNthTab(3);
}

void TabBarWidget::switchToTab4()
{
    switchToNthTab(4);
}

void TabBarWidget::switchToNthTab(int n)
{
    // n counts the tabs shown, from 1, not the rows of the page table.
    if (!isVisible() || n < 1 || n > m_tabPages.size())
        return;
    const TabBarPage page = m_tabPages.at(n - 1);
    // A chord for the current page emits nothing; a click on its tab does emit.
    if (page != Settings::tabPage(Settings::uuidOfLastUsedCollection()))
        emit tabPageSelected(page);
}

TabBarPage TabBarWidget::pageAt(const QPoint& position) const
{
    for (const TabBarPage page : m_tabPages) {
        if (tabRect(page).contains(position))
            return page;
    }
    return PageNone;
}

void TabBarWidget::mouseMoveEvent(QMouseEvent* event)
{
    setCursor(pageAt(event->position().toPoint()) != PageNone ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TabBarWidget::mousePressEvent(QMouseEvent* event)
{
    const TabBarPage page = pageAt(event->position().toPoint());
    if (page != PageNone)
        emit tabPageSelected(page);
}

void TabBarWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int w = width();
    const int h = height();
    // An image of width 0 would make the loop's step 0, and it would never end.
    if (m_barImage.width() > 0) {
        for (int x = 0; x < w; x += m_barImage.width())
            painter.drawImage(x, 0, m_barImage);
    }

    const QFontMetrics metrics(font());
    painter.setPen(DividerGrey);
    painter.drawLine(0, 0, 0, h);

    const TabBarPage current = Settings::tabPage(Settings::uuidOfLastUsedCollection());
    QRect tab(QPoint(1, 0), QPoint(1, h - 1));
    for (const TabBarPage page : qAsConst(m_tabPages)) {
        // A page without an entry is drawn with an empty caption, and as its rectangle is not
        // stored, clicks do not find it.
        auto entry = m_tabs.find(page);
        const QString caption = entry == m_tabs.end() ? QString() : entry->get<1>();
        // For a first caption 40 pixels wide, right is 1 + 40 + 31 = 72: the caption is centred up
        // to column 71, the divider takes 72 and the next tab starts at 73.
        tab.setRight(tab.left() + metrics.size(Qt::TextSingleLine, caption).width() + TabPadding);
        if (page == current) {
            painter.fillRect(tab, CurrentTabFill);
            painter.setPen(CurrentTabText);
        } else {
            painter.setPen(OtherTabText);
        }
        drawDarkenedText(
            painter, QRect(tab.topLeft(), QPoint(tab.right() - 1, tab.bottom())), CaptionFlags, caption);
        painter.setPen(DividerGrey);
        painter.drawLine(tab.right(), 0, tab.right(), h - 1);
        if (entry != m_tabs.end())
            entry->get<0>() = tab;
        tab.moveLeft(tab.right() + 1);
    }
}

} // namespace Quarel
