/*
 * Drives the collection chooser bar with synthetic clicks and focus changes, and checks its list,
 * arrow button, signal and painted pixels. Two scratch installations are written once, and the
 * program is initialised on the one with three collections; the other is looked up for a single
 * test. Each test builds its own Window, so chooser state does not carry over, but the current
 * collection is global and is set back to Alpha before every test. The chooser reads the
 * collections and the current one while it is built, so a test that needs others must arrange them
 * before creating its Window.
 */
#include "config/CurrentCollection.h"
#include "config/Settings.h"
#include "config/Theme.h"
#include "database/DBManager.h"
#include "extension/Global.h"
#include "picker/CollectionSelectWidget.h"
#include "widgets/DropDownButton.h"
#include "widgets/ImageButton.h"

#include "collectionbuilder/CollectionBuilder.h"
#include "support/LookupFolderScope.h"
#include "support/PixelChecks.h"
#include "support/TestFolder.h"
#include "support/TestImages.h"
#include "support/TestInstallation.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Quarel;
using Quarel::Tools::CollectionBuilder;

namespace {

// Three collections, written out of order: Beta (order 2), Alpha (1), Gamma (3).
// A second installation holds Alpha only.
const QUuid Alpha(QStringLiteral("{81000000-0000-0000-0000-000000000081}"));
const QUuid Beta(QStringLiteral("{82000000-0000-0000-0000-000000000082}"));
const QUuid Gamma(QStringLiteral("{83000000-0000-0000-0000-000000000083}"));

// One distinct colour per theme image, so that a single pixel tells which image was painted there.
const QColor BarColour(0, 0, 120);
const QColor ArrowDownColour(0, 200, 0);
const QColor ArrowUpColour(200, 200, 0);
const QColor DeviceColour(200, 0, 0);
// Must stay equal to the text "255,255,255" that writeInstallation stores as the selector text
// colour, because the tests find the name by searching for this colour.
const QColor NameColour(255, 255, 255);

// The runs of blanks belong to the value: the test compares the whole style sheet text, so tidying
// the spacing here would break it.
const QString ListStyle = QStringLiteral(
    "background-color: qlineargradient(spread:pad,                 x1:0.35, y1:1,                 "
    "x2:0.65, y2:0,                 stop:0 rgba(204, 204, 204, 255),                 "
    "stop:1 rgba(238, 238, 238, 255)); ");

// Writes one database and returns the builder's verdict, asked after the commit. With onlyAlpha
// the theme is the same and Beta and Gamma are left out, so a difference in the bar comes from the
// number of collections.
bool writeInstallation(const QString& path, bool onlyAlpha)
{
    CollectionBuilder builder(path);
    builder.begin();
    TestInstallation::addSystemWide(builder);
    builder.addTheme(
        0, QLatin1String(Theme::KeyOfWidgetBarBackgroundImage), encodedPng(QSize(234, 30), BarColour));
    builder.addTheme(
        0, QLatin1String(Theme::KeyOfDropDownArrowDownImage), encodedPng(QSize(10, 6), ArrowDownColour));
    builder.addTheme(
        0, QLatin1String(Theme::KeyOfDropDownArrowUpImage), encodedPng(QSize(10, 6), ArrowUpColour));
    builder.addTheme(
        0, QLatin1String(Theme::KeyOfCapsureButtonImage), encodedPng(QSize(16, 16), DeviceColour));
    builder.addTheme(0, QLatin1String(Theme::KeyOfCollectionSelectorTextColor), QByteArray("255,255,255"));
    if (!onlyAlpha) {
        // Beta goes in before Alpha although its order number is 2. A list that followed the order
        // of insertion would read Beta, Alpha, Gamma and fail listContentsAndOrder.
        builder.addCollection(2, Beta, QStringLiteral("Beta"), 2);
        builder.enableCollection(2);
    }
    builder.addCollection(1, Alpha, QStringLiteral("Alpha"), 1);
    builder.enableCollection(1);
    if (!onlyAlpha) {
        builder.addCollection(3, Gamma, QStringLiteral("Gamma"), 3);
        builder.enableCollection(3);
    }
    builder.commit();
    return builder.isOk();
}

// Stands in for the main widget: the chooser at (0, 71), its list a sibling.
struct Window
{
    // Owns the chooser and the line edit through Qt's parent relation; the two raw pointers below
    // must not be deleted.
    QWidget parent;
    CollectionSelectWidget* chooser = nullptr;
    QLineEdit* elsewhere = nullptr;

    Window()
    {
        // Tall enough for the open list, which ends at y 101 + 128 = 229, above the line edit that
        // starts at y 250.
        parent.resize(400, 300);
        chooser = new CollectionSelectWidget(&parent);
        chooser->move(0, 71);
        // A second widget that accepts focus, so a test can take the focus away from the open
        // list.
        elsewhere = new QLineEdit(&parent);
        elsewhere->setGeometry(250, 250, 100, 20);
    }
    // Waits for activation because Qt gives keyboard focus only inside the active window. The
    // result is false after a timeout, so callers have to check it.
    bool show()
    {
        parent.show();
        parent.activateWindow();
        return QTest::qWaitForWindowActive(&parent);
    }
    QListWidget* list() const { return chooser->collectionList(); }
};

} // namespace

class TestCollectionSelectWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void listContentsAndOrder();
    void oneCollectionHidesTheArrow();
    void openingSelectsTheCurrentCollection();
    void itemClickEmitsOneSwitch();
    void clickOnTheCurrentCollectionEmitsItToo();
    void focusLeavingClosesWithoutASwitch();
    void arrowClosesAnOpenList();
    void deviceButtonFollowsTheExchangeFile_data();
    void deviceButtonFollowsTheExchangeFile();
    void painting();
    void collectionSwitchShowsTheNewName();

private:
    TestInstallation m_installation;
    TestFolder m_onlyAlpha;
};

void TestCollectionSelectWidget::initTestCase()
{
    // Both databases must be complete before the program is initialised on the first one. The
    // second is written here too, but stays unused until a LookupFolderScope points at its root.
    QVERIFY(writeInstallation(m_installation.databasePath(QStringLiteral("a.db")), false));
    QVERIFY(writeInstallation(m_onlyAlpha.databasePath(QStringLiteral("a.db")), true));
    QCOMPARE(Global::InitializePrerequisites(QString(), m_installation.dataFolder()), 0);
}

// Qt Test runs this before every test function and every data row. It is needed because some tests
// leave Beta or Gamma current.
void TestCollectionSelectWidget::init()
{
    CurrentCollection::makeCurrent(Alpha);
}

void TestCollectionSelectWidget::listContentsAndOrder()
{
    Window window;
    QListWidget* list = window.list();
    // The list belongs to the bar's parent, not to the bar: a child of the 30 pixel high bar would
    // be clipped to it and could not hang below.
    QCOMPARE(list->parentWidget(), &window.parent);
    QCOMPARE(list->count(), 3);
    const QList<QPair<QString, QUuid>> expected { { "Alpha", Alpha }, { "Beta", Beta }, { "Gamma", Gamma } };
    for (int row = 0; row < 3; ++row) {
        QCOMPARE(list->item(row)->text(), expected.at(row).first);
        // The UUID travels as text in the user role. The size hint has width 0 and height 28, so
        // it fixes the row height alone.
        QCOMPARE(list->item(row)->data(Qt::UserRole).toString(), expected.at(row).second.toString());
        QCOMPARE(list->item(row)->data(Qt::SizeHintRole).toSize(), QSize(0, 28));
    }
    QCOMPARE(list->styleSheet(), ListStyle);
    QCOMPARE(list->frameStyle(), 0);
    QVERIFY(list->isHidden());
    QCOMPARE(window.chooser->currentCollectionName(), QStringLiteral("Alpha"));
    QCOMPARE(window.chooser->size(), QSize(234, 30));
    QVERIFY(window.show());
    // The top is 71 + 30 = 101 and the width is that of the bar. The height of 128 exceeds the 3 x
    // 28 = 84 pixels of the rows, so it does not follow their number.
    QCOMPARE(list->geometry(), QRect(0, 101, 234, 128)); // directly under the bar
    QCOMPARE(window.chooser->arrowButton()->geometry(), QRect(208, 5, 20, 20));
}

void TestCollectionSelectWidget::oneCollectionHidesTheArrow()
{
    {
        // Redirects the lookup until the end of this block. The Window is created inside it so
        // that the chooser sees one collection, and the count of 3 after the block proves that the
        // redirection has ended.
        const LookupFolderScope lookup(m_onlyAlpha.root());
        QCOMPARE(DBManager::GetInstalledCollectionUuidsInOrder(), QList<QUuid> { Alpha });
        Window window;
        QVERIFY(window.show());
        QVERIFY(!window.chooser->arrowButton()->isVisibleTo(window.chooser));
        // The name is centred over the whole bar.
        const QRect name = boundingBoxOf(grabbed(*window.chooser), NameColour, 60);
        QVERIFY(!name.isEmpty());
        // Half of the 234 pixel bar is 117; the 2 pixels of tolerance absorb uneven margins of the
        // glyphs.
        QVERIFY2(qAbs(name.center().x() - 117) <= 2, qPrintable(QString::number(name.center().x())));
    }
    QCOMPARE(DBManager::GetInstalledCollectionUuidsInOrder().size(), 3);

    Window three;
    QVERIFY(three.show());
    // With the arrow shown the name has x 0 to 207, whose middle is about 103. Centring over the
    // whole bar would land near 117 and miss by 14 pixels.
    const QRect name = boundingBoxOf(grabbed(*three.chooser), NameColour, 60);
    // Centred left of the arrow at x 208.
    QVERIFY2(qAbs(name.center().x() - 103) <= 2, qPrintable(QString::number(name.center().x())));
}

void TestCollectionSelectWidget::openingSelectsTheCurrentCollection()
{
    // Beta is row 1, so a list that merely selected its first row would not pass. It has to be
    // current before the Window is built.
    CurrentCollection::makeCurrent(Beta);
    Window window;
    QVERIFY(window.show());
    QTest::mouseClick(window.chooser->arrowButton(), Qt::LeftButton);
    QVERIFY(window.list()->isVisible());
    QCOMPARE(window.chooser->arrowButton()->arrowDirection(), DropDownButton::ArrowUp);
    // Focus may arrive some events after the click, hence the retrying check.
    QTRY_VERIFY(window.list()->hasFocus());
    QCOMPARE(window.list()->selectedItems().size(), 1);
    QCOMPARE(window.list()->selectedItems().first()->text(), QStringLiteral("Beta"));
}

void TestCollectionSelectWidget::itemClickEmitsOneSwitch()
{
    Window window;
    QVERIFY(window.show());
    // The spy is installed before the list opens, so a signal sent by opening it would be counted
    // as well.
    QSignalSpy picked(window.chooser, &CollectionSelectWidget::collectionSelectedInteractively);
    QTest::mouseClick(window.chooser->arrowButton(), Qt::LeftButton);
    QListWidget* list = window.list();
    QListWidgetItem* gamma = list->item(2);
    // The click goes to the viewport, which receives the mouse events of an item view and whose
    // coordinates visualItemRect uses.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(gamma).center());
    QVERIFY(list->isHidden());
    QCOMPARE(window.chooser->arrowButton()->arrowDirection(), DropDownButton::ArrowDown);
    // An activation that Qt reports for the same pick after the click announces nothing more.
    emit list->itemActivated(gamma);
    QCOMPARE(picked.count(), 1);
    QCOMPARE(picked.at(0).at(0).value<QUuid>(), Gamma);
    QCOMPARE(Settings::uuidOfLastUsedCollection(), Alpha); // the chooser only reports
}

// Picking the collection that is already current is not filtered out, so receivers of the signal
// must cope with an unchanged UUID.
void TestCollectionSelectWidget::clickOnTheCurrentCollectionEmitsItToo()
{
    Window window;
    QVERIFY(window.show());
    QSignalSpy picked(window.chooser, &CollectionSelectWidget::collectionSelectedInteractively);
    QTest::mouseClick(window.chooser->arrowButton(), Qt::LeftButton);
    QListWidget* list = window.list();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    QCOMPARE(picked.count(), 1);
    QCOMPARE(picked.at(0).at(0).value<QUuid>(), Alpha);
}

void TestCollectionSelectWidget::focusLeavingClosesWithoutASwitch()
{
    Window window;
    QVERIFY(window.show());
    QSignalSpy picked(window.chooser, &CollectionSelectWidget::collectionSelectedInteractively);
    QTest::mouseClick(window.chooser->arrowButton(), Qt::LeftButton);
    // The list must own the focus first; otherwise moving it to the line edit would not be a loss
    // of focus for the list.
    QTRY_VERIFY(window.list()->hasFocus());
    // Moves the selection to Beta without a click. Closing afterwards must not count this as a
    // pick.
    window.list()->setCurrentRow(1);
    window.elsewhere->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(window.list()->isHidden());
    QCOMPARE(window.chooser->arrowButton()->arrowDirection(), DropDownButton::ArrowDown);
    QCOMPARE(picked.count(), 0);
}

void TestCollectionSelectWidget::arrowClosesAnOpenList()
{
    Window window;
    QVERIFY(window.show());
    QSignalSpy picked(window.chooser, &CollectionSelectWidget::collectionSelectedInteractively);
    QTest::mouseClick(window.chooser->arrowButton(), Qt::LeftButton);
    QTRY_VERIFY(window.list()->hasFocus());
    // Losing the focus can already close the list before the click is handled, and a plain toggle
    // would then open it again. The third click shows that the arrow still opens the list
    // afterwards.
    QTest::mouseClick(window.chooser->arrowButton(), Qt::LeftButton); // focus moves to the arrow first
    QVERIFY(window.list()->isHidden());
    QTest::mouseClick(window.chooser->arrowButton(), Qt::LeftButton);
    QVERIFY(window.list()->isVisible());
    QCOMPARE(picked.count(), 0);
}

// The device button stands at x 208 and pushes the arrow to x 186 while a usable exchange file
// is there; the explicit state counts, the window need not be shown.
void TestCollectionSelectWidget::deviceButtonFollowsTheExchangeFile_data()
{
    QTest::addColumn<bool>("shown");
    QTest::newRow("window hidden") << false;
    QTest::newRow("window shown") << true;
}

void TestCollectionSelectWidget::deviceButtonFollowsTheExchangeFile()
{
    QFETCH(bool, shown);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("exchange.cxf"));
    Window window;
    if (shown)
        QVERIFY(window.show());
    CollectionSelectWidget* chooser = window.chooser;

    chooser->capsureFileChanged(path); // not there yet
    QCoreApplication::processEvents();
    // isVisibleTo asks about the button's own state relative to the chooser. Plain isVisible would
    // be false throughout the row with the hidden window.
    QVERIFY(!chooser->deviceButton()->isVisibleTo(chooser));
    QCOMPARE(chooser->arrowButton()->pos(), QPoint(208, 5));
    QVERIFY(!QFile::exists(path)); // a check never creates the file

    // An empty file is enough, so the button depends on the file being there and not on its
    // content.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    chooser->capsureFileChanged(path);
    QCoreApplication::processEvents();
    QVERIFY(chooser->deviceButton()->isVisibleTo(chooser));
    QCOMPARE(chooser->deviceButton()->geometry(), QRect(208, 5, 20, 20));
    // The arrow moves left by the button width of 20 and a gap of 2: 208 - 22 = 186.
    QCOMPARE(chooser->arrowButton()->pos(), QPoint(186, 5));
    QCOMPARE(chooser->deviceFileName(), path);

    QVERIFY(QFile::remove(path));
    chooser->capsureFileChanged(path);
    QCoreApplication::processEvents();
    QVERIFY(!chooser->deviceButton()->isVisibleTo(chooser));
    QCOMPARE(chooser->arrowButton()->pos(), QPoint(208, 5));
    QCOMPARE(chooser->deviceFileName(), path); // the last usable path is kept

    chooser->capsureFileChanged(QString());
    QCoreApplication::processEvents();
    QVERIFY(!chooser->deviceButton()->isVisibleTo(chooser));
}

void TestCollectionSelectWidget::painting()
{
    Window window;
    QVERIFY(window.show());
    QImage image = grabbed(*window.chooser);
    QCOMPARE_PIXEL(image, 2, 2, BarColour); // bar background
    QCOMPARE_PIXEL(image, 218, 15, ArrowDownColour); // arrow centred in the 20 x 20 button at (208, 5)
    // The 10 x 6 arrow centred in the button covers x 213 to 222 and y 12 to 17, so (210, 7) lies
    // inside the button but beside the arrow.
    QCOMPARE_PIXEL(image, 210, 7, BarColour); // the bar's piece under the button
    QVERIFY(!boundingBoxOf(image, NameColour, 60).isEmpty()); // the name in the theme's colour

    QTest::mouseClick(window.chooser->arrowButton(), Qt::LeftButton);
    // The first image is a snapshot, so the bar must be grabbed again after the click.
    image = grabbed(*window.chooser);
    QCOMPARE_PIXEL(image, 218, 15, ArrowUpColour);
}

void TestCollectionSelectWidget::collectionSwitchShowsTheNewName()
{
    Window window;
    CurrentCollection::makeCurrent(Gamma);
    // The name changes through this call; the Window is not shown here. The UUID used further down
    // belongs to no installed collection.
    window.chooser->selectedCollectionChanged(Gamma);
    QCOMPARE(window.chooser->currentCollectionName(), QStringLiteral("Gamma"));
    QCOMPARE(window.list()->count(), 3); // the list is not rebuilt
    window.chooser->selectedCollectionChanged(
        QUuid(QStringLiteral("{99999999-0000-0000-0000-000000000099}")));
    QCOMPARE(window.chooser->currentCollectionName(), QStringLiteral("Gamma")); // unreadable: kept
}

// Widgets need a QApplication, which this macro creates. The moc include below is required because
// the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestCollectionSelectWidget)
#include "tst_collectionselectwidget.moc"
