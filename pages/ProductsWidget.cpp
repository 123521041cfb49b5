/*
 * Shows the code of the current chip and a list of names that belong to it. The content is read
 * afresh from the settings and the database on each collection change, colour change and show
 * event, so the settings must already name the new selection when a slot is called. Resizing
 * places the label and the list and then renews the list's background, which depends on where the
 * list lies.
 */
#include "pages/ProductsWidget.h"

#include "config/CollectionSettings.h"
#include "config/Settings.h"
#include "config/Theme.h"
#include "database/ColorPage.h"
#include "database/DBManager.h"
#include "pages/PageScrollArea.h"
#include "widgets/VelkCustomStyle.h"

#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>

namespace Quarel {

namespace {

constexpr int Margin = 8;
constexpr int ExpectedNameCount = 64;
const QColor CodeColour(228, 228, 228, 255);
const QColor NameColour(189, 189, 189, 255);
// One line of text in the page's font.
const QString LineSample = QStringLiteral("\u00c1g");

} // namespace

ProductsWidget::ProductsWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ProductsWidget"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_MouseTracking);
    scrollBarStyle = new VelkCustomStyle(this);
    codeLabel = new QLabel(this);
    productList = new QListWidget(this);
    productList->setFrameShape(QFrame::NoFrame);
    productList->setFocusPolicy(Qt::NoFocus);
    productList->setViewMode(QListView::ListMode);
    productList->setFlow(QListView::TopToBottom);
    // Wrapping a top-to-bottom flow starts a new column when the height is used up, so the list
    // grows sideways and the horizontal bar is the one that gets the style.
    productList->setWrapping(true);
    productList->setSelectionMode(QAbstractItemView::NoSelection);
    productList->horizontalScrollBar()->setStyle(scrollBarStyle);
    setFont(Theme::normalFont(Theme::FontSizeXLarge));
    QPalette colours = palette();
    colours.setBrush(QPalette::WindowText, CodeColour);
    setPalette(colours);
}

void ProductsWidget::prepareForCollection(const QUuid&) { }

void ProductsWidget::selectedCollectionChanged(QUuid)
{
    selectedColorChanged();
}

void ProductsWidget::resizeEvent(QResizeEvent*)
{
    doResize(QRect(0, 0, width(), height()));
}

void ProductsWidget::showEvent(QShowEvent*)
{
    selectedColorChanged();
}

void ProductsWidget::doResize(const QRect& area)
{
    const QRect inner = area.adjusted(Margin, Margin, -Margin, -Margin);
    // Measured from a fixed sample with an accent and a descender, so the label's height does not
    // change with the code shown.
    const int lineHeight = QFontMetrics(font()).size(0, LineSample).height();
    codeLabel->setGeometry(QRect(inner.left(), inner.top(), inner.width(), lineHeight));
    // On a page of 300 by 200 with a line height of 20, the label starts at row 8 and the list
    // runs from row 36 to 191.
    productList->setGeometry(
        QRect(QPoint(inner.left(), inner.top() + lineHeight + Margin), inner.bottomRight()));
    // Comes last because it reads the list's new geometry.
    applyListPalette();
}

// The list looks transparent over the main widget: its Base is the piece of the
// main background under it.
void ProductsWidget::applyListPalette()
{
    const QRect list = productList->geometry();
    const QRect underList(mapToParent(list.topLeft()), mapToParent(list.bottomRight()));
    QPalette colours = productList->palette();
    colours.setBrush(QPalette::Base, QBrush(mainBackgroundPiece(underList)));
    colours.setBrush(QPalette::Text, NameColour);
    productList->setPalette(colours);
}

void ProductsWidget::selectedColorChanged()
{
    // Holds back painting while the page is emptied and refilled; each path must reach the
    // matching call at the end.
    setUpdatesEnabled(false);
    // Stays in place when no page is found or the row is out of range, leaving the page blank.
    codeLabel->setText(QStringLiteral(" "));
    productList->clear();

    const QUuid collection = Settings::uuidOfLastUsedCollection();
    DB::ColorPage card;
    // Rows count from 1: row 3 reads chips.at(2), and row 0 selects no chip.
    const int row = Settings::rowIndex(collection);
    if (DBManager::GetColorPageByIndex(collection, Settings::pageIndex(collection), card)
            == DBManager::Success
        && row >= 1 && row <= card.chips.size()) {
        const DB::ColorEntry& chip = card.chips.at(row - 1);
        codeLabel->setText(chip.code);
        QVector<QString> names;
        names.reserve(ExpectedNameCount);
        if (CollectionSettings::productGroupMode(collection) == Products)
            DBManager::GetProductsFor(collection, chip.id, names);
        else
            DBManager::GetProductGroupsFor(collection, chip.id, names);
        for (const QString& name : qAsConst(names))
            productList->addItem(name);
    }
    setUpdatesEnabled(true);
}

} // namespace Quarel
