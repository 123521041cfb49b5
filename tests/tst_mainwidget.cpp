#include "config/CurrentCollection.h"
#include "config/Settings.h"
#include "database/TabPageTable.h"
#include "extension/Global.h"
#include "pages/ColorSchemerPellundeWidget.h"
#include "pages/ColorSchemerWidget.h"
#include "pages/ColorTrendoraWidget.h"
#include "pages/ProductsWidget.h"
#include "pages/TexturesWidget.h"
#include "picker/CollectionSelectWidget.h"
#include "picker/ColorWheelWidget.h"
#include "picker/MainWidget.h"
#include "picker/MoodSelectWidget.h"
#include "picker/SearchWidget.h"
#include "picker/TabBarWidget.h"
#include "widgets/TaskButton.h"

#include "support/PickerFixture.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Quarel;

namespace {

// Under the tab bar, right of the chooser column.
const QRect PageRect(235, 101, 565, 226);

// The widget that shows a page (the schemes page for card type "normal"). No default: a page added
// to the enum and not here fails to compile.
const QMetaObject* widgetOfPage(TabBarPage page)
{
    switch (page) {
    case PageNone:
        return nullptr;
    case PageOfColorSchemes:
        return &ColorSchemerWidget::staticMetaObject;
    case PageOfProducts:
        return &ProductsWidget::staticMetaObject;
    case PageOfColorTrendora:
        return &ColorTrendoraWidget::staticMetaObject;
    case PageOfTextures:
        return &TexturesWidget::staticMetaObject;
    }
    return nullptr;
}

// Whether the main widget's collection switch is connected to the page widget's slot.
template <class PageWidget> bool switchReaches(MainWidget& main)
{
    auto* page = main.findChild<PageWidget*>(QString(), Qt::FindDirectChildrenOnly);
    return page
        && QObject::disconnect(
            &main, &MainWidget::selectedCollectionChanged, page, &PageWidget::selectedCollectionChanged);
}

} // namespace

class TestMainWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void fixedSize();
    void taskRowOfThree();
    void taskRowOfFive();
    void registeringTwiceIsRefused();
    void painting();
    void linkLabels();
    void globalPointerFollowsTheWidget();
    void saveDialogEmitsAndRemembers();
    void dialogFolderAndModes();
    void fileDialogStateBesideTheSettingsFolder();
    void leftColumnPlacement();
    void searchLineFocusIsReported();
    void tabBarAndPages();
    void eachPageShowsAlone_data();
    void eachPageShowsAlone();
    void pagesFollowTheCollectionSwitch();

private:
    static QList<TaskButton*> visibleButtons(MainWidget& widget);
    int bandTop(MainWidget& widget) const;

    PickerFixture m_fixture;
};

void TestMainWidget::initTestCase()
{
    QVERIFY(m_fixture.isValid());
    QCOMPARE(Global::InitializePrerequisites(QString(), m_fixture.dataFolder()), 0);
}

void TestMainWidget::init()
{
    CurrentCollection::makeCurrent(PickerFixture::CollectionA);
}

QList<TaskButton*> TestMainWidget::visibleButtons(MainWidget& widget)
{
    QList<TaskButton*> buttons;
    for (TaskButton* button : widget.findChildren<TaskButton*>())
        if (!button->isHidden())
            buttons << button;
    std::sort(buttons.begin(), buttons.end(), [](TaskButton* a, TaskButton* b) { return a->x() < b->x(); });
    return buttons;
}

// The row band: the search line's rows (26 high, ending L + 14 above the bottom), less 2 at each end.
int TestMainWidget::bandTop(MainWidget& widget) const
{
    const int linkHeight = QFontMetrics(widget.findChild<QLabel*>()->font()).height();
    const int searchBottom = 600 - 14 - linkHeight;
    return searchBottom - 25 + 2;
}

void TestMainWidget::fixedSize()
{
    MainWidget widget(Global::g_mainWidget, nullptr);
    QCOMPARE(widget.sizeHint(), QSize(800, 600));
    QCOMPARE(widget.minimumSizeHint(), QSize(800, 600));
    QCOMPARE(widget.minimumSize(), QSize(800, 600));
    QCOMPARE(widget.maximumSize(), QSize(800, 600));
}

void TestMainWidget::taskRowOfThree()
{
    MainWidget widget(Global::g_mainWidget, nullptr);
    const QList<TaskButton*> row = visibleButtons(widget);
    QCOMPARE(row.size(), 3);
    QCOMPARE(row.at(0), widget.taskButton(MainWidget::SavePaletteButton));
    QCOMPARE(row.at(1), widget.taskButton(MainWidget::LoadPaletteButton));
    QCOMPARE(row.at(2), widget.taskButton(MainWidget::HelpTaskButton));
    QCOMPARE(row.at(0)->text(), QStringLiteral("Keep"));
    QCOMPARE(row.at(1)->text(), QStringLiteral("Fetch"));
    const int top = bandTop(widget);
    // (541 - 8 - 20) / 2 = 256.5 for each text button, a 20 x 20 help square.
    QCOMPARE(row.at(0)->geometry(), QRect(247, top, 256, 22));
    QCOMPARE(row.at(1)->geometry(), QRect(507, top, 256, 22));
    QCOMPARE(row.at(2)->geometry(), QRect(768, top + 1, 20, 20));

    TaskButton* unknown = widget.taskButton(7);
    QVERIFY(unknown->isHidden());
    QVERIFY(!row.contains(unknown));
}

void TestMainWidget::taskRowOfFive()
{
    MainWidget widget(Global::g_mainWidget, nullptr);
    const unsigned short select = widget.registerTaskButton(short(MainWidget::LoadPaletteButton));
    const unsigned short cancel = widget.registerTaskButton(short(select));
    QCOMPARE(select, 1000);
    QCOMPARE(cancel, 1001);
    widget.recalculateTaskButtonsLayout();
    const QList<TaskButton*> row = visibleButtons(widget);
    QCOMPARE(row.size(), 5);
    QCOMPARE(row.at(2), widget.taskButton(select));
    QCOMPARE(row.at(3), widget.taskButton(cancel));
    // (541 - 16 - 20) / 4 = 126.25 for each text button.
    const int top = bandTop(widget);
    QCOMPARE(row.at(0)->geometry(), QRect(247, top, 126, 22));
    QCOMPARE(row.at(1)->geometry(), QRect(377, top, 126, 22));
    QCOMPARE(row.at(2)->geometry(), QRect(507, top, 126, 22));
    QCOMPARE(row.at(3)->geometry(), QRect(637, top, 126, 22));
    QCOMPARE(row.at(4)->geometry(), QRect(768, top + 1, 20, 20));

    QCOMPARE(widget.registerTaskButton(short(5)), 1002);
    widget.recalculateTaskButtonsLayout();
    QCOMPARE(visibleButtons(widget).at(5), widget.taskButton(1002)); // at the right end
}

void TestMainWidget::registeringTwiceIsRefused()
{
    MainWidget widget(Global::g_mainWidget, nullptr);
    TaskButton* save = widget.taskButton(MainWidget::SavePaletteButton);
    const int buttons = int(widget.findChildren<TaskButton*>().size());
    QTest::ignoreMessage(QtDebugMsg, "Task button 1 is already registered.");
    QCOMPARE(widget.registerTaskButton(MainWidget::SavePaletteButton, -1), MainWidget::SavePaletteButton);
    QCOMPARE(widget.findChildren<TaskButton*>().size(), buttons);
    QCOMPARE(widget.taskButton(MainWidget::SavePaletteButton), save);
}

void TestMainWidget::painting()
{
    MainWidget widget(Global::g_mainWidget, nullptr);
    for (TaskButton* button : widget.findChildren<TaskButton*>())
        button->hide();
    const QImage image = widget.grab().toImage();
    QCOMPARE(image.pixelColor(100, 300), QColor(10, 20, 30)); // background
    QCOMPARE(image.pixelColor(400, 35), QColor(200, 0, 0)); // 600 x 50 banner, centred
    QCOMPARE(image.pixelColor(50, 5), QColor(10, 20, 30)); // left of the banner
    QCOMPARE(image.pixelColor(234, 300), QColor(188, 188, 188)); // divider
    QCOMPARE(image.pixelColor(234, 65), QColor(10, 20, 30)); // divider starts below the header

    CurrentCollection::makeCurrent(PickerFixture::CollectionB);
    MainWidget withoutBanner(Global::g_mainWidget, nullptr);
    const QImage placeholder = withoutBanner.grab().toImage();
    QCOMPARE(placeholder.pixelColor(1, 1), QColor(255, 0, 0)); // 800 x 70 placeholder frame
    QCOMPARE(placeholder.pixelColor(400, 35), QColor(255, 255, 255));
}

void TestMainWidget::linkLabels()
{
    MainWidget widget(Global::g_mainWidget, nullptr);
    const auto labels = widget.findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    QCOMPARE(labels.size(), 2);
    QLabel* copyright = labels.at(0);
    QLabel* motto = labels.at(1);
    QCOMPARE(copyright->text(),
        QStringLiteral("<a href=\"links/copyright\"><span style=\"text-decoration: none; "
                       "color: #ffffff;\">color.palette.copyright</span></a>"));
    QCOMPARE(motto->geometry().left(), 12);
    QCOMPARE(motto->geometry().bottom(), 592);
    QCOMPARE(copyright->geometry().right(), 786);
    QCOMPARE(copyright->geometry().bottom(), 592);
}

void TestMainWidget::globalPointerFollowsTheWidget()
{
    auto* widget = new MainWidget(Global::g_mainWidget, nullptr);
    QCOMPARE(Global::g_mainWidget, widget);
    delete widget;
    QCOMPARE(Global::g_mainWidget, nullptr);
}

void TestMainWidget::saveDialogEmitsAndRemembers()
{
    MainWidget widget(Global::g_mainWidget, nullptr);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QSignalSpy saved(&widget, &MainWidget::savePaletteTo);
    // The palette is empty, so the save button is disabled; the dialog opens from its slot.
    QVERIFY(!widget.taskButton(MainWidget::SavePaletteButton)->isEnabled());
    QMetaObject::invokeMethod(&widget, "saveButtonClicked");
    auto* dialog = widget.findChild<QFileDialog*>();
    QTRY_VERIFY(dialog->isVisible());
    QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
    QCOMPARE(dialog->nameFilters(),
        QStringList { QStringLiteral("common.filedialog.palettefile.filtername (*.palette)") });
    const QString path = m_fixture.settingsFolder() + QStringLiteral("/mine.palette");
    dialog->selectFile(path);
    static_cast<QDialog*>(dialog)->accept();
    QCOMPARE(saved.count(), 1);
    QCOMPARE(saved.at(0).at(0).value<PaletteFileFormat>(), XmlPaletteFile);
    QCOMPARE(saved.at(0).at(1).toString(), path);
    QCOMPARE(Settings::myPaletteLastPath(), path);

    QMetaObject::invokeMethod(&widget, "saveButtonClicked");
    QTRY_VERIFY(dialog->isVisible());
    dialog->reject();
    QCOMPARE(saved.count(), 1);
}

// Without a last path the dialogs open on the documents folder, or on the home folder
// when there is none; opening takes only existing files, saving any name.
void TestMainWidget::dialogFolderAndModes()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QByteArray savedHome = qgetenv("HOME");
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    // No user-dirs.dirs: the documents folder is HOME/Documents.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral(".config"))));
    Settings::setMyPaletteLastPath(QString());

    MainWidget widget(Global::g_mainWidget, nullptr);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QCOMPARE(widget.findChild<QFileDialog*>(), nullptr); // made on first use

    QMetaObject::invokeMethod(&widget, "saveButtonClicked"); // disabled while the palette is empty
    auto* dialog = widget.findChild<QFileDialog*>();
    QVERIFY(dialog != nullptr);
    QTRY_VERIFY(dialog->isVisible());
    QCOMPARE(dialog->directory().absolutePath(), home.path());
    QCOMPARE(dialog->fileMode(), QFileDialog::AnyFile);
    dialog->reject();

    QVERIFY(QDir(home.path()).mkdir(QStringLiteral("Documents")));
    widget.taskButton(MainWidget::LoadPaletteButton)->click();
    QTRY_VERIFY(dialog->isVisible());
    QCOMPARE(dialog->directory().absolutePath(), home.filePath(QStringLiteral("Documents")));
    QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFile);
    dialog->reject();

    QMetaObject::invokeMethod(&widget, "saveButtonClicked");
    QTRY_VERIFY(dialog->isVisible());
    QCOMPARE(dialog->fileMode(), QFileDialog::AnyFile);
    dialog->reject();
    QCOMPARE(widget.findChildren<QFileDialog*>().size(), 1); // one dialog, reused
    qputenv("HOME", savedHome);
    if (savedConfig.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", savedConfig);
}

// Qt's file dialog keeps its own state (last folder, history, view) in QtProject.conf under the
// user's configuration folder, as for every Qt program: beside the settings folder, not inside it.
void TestMainWidget::fileDialogStateBesideTheSettingsFolder()
{
    const QDir configuration(m_fixture.settingsFolder());
    QFile::remove(configuration.filePath(QStringLiteral("QtProject.conf")));
    {
        MainWidget widget(Global::g_mainWidget, nullptr);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        widget.taskButton(MainWidget::LoadPaletteButton)->click();
        auto* dialog = widget.findChild<QFileDialog*>();
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->isVisible());
        dialog->reject();
        QVERIFY(!QFileInfo::exists(configuration.filePath(QStringLiteral("QtProject.conf"))));
    } // written when the dialog goes with the main widget
    const QString state = configuration.filePath(QStringLiteral("QtProject.conf"));
    QVERIFY(QFileInfo::exists(state));
    QSettings stored(state, QSettings::IniFormat);
    QVERIFY(stored.contains(QStringLiteral("FileDialog/lastVisited")));
    // The settings folder, "Velk Ostin", holds the program's own settings only.
    const QFileInfo settings(m_fixture.settingsFile());
    QVERIFY(settings.exists());
    QCOMPARE(settings.dir().entryList(QDir::Files), QStringList { settings.fileName() });
}

// Wheel centred under the chooser (234 wide, y 71..100), the mood filter under it (card type 0:
// no room), the search line at x 12 ending above the link labels.
void TestMainWidget::leftColumnPlacement()
{
    MainWidget widget(Global::g_mainWidget, nullptr);
    auto* wheel = widget.findChild<ColorWheelWidget*>();
    auto* mood = widget.findChild<MoodSelectWidget*>();
    auto* search = widget.findChild<SearchWidget*>();
    auto* chooser = widget.findChild<CollectionSelectWidget*>();
    QVERIFY(chooser && wheel && mood && search);
    QCOMPARE(chooser->geometry(), QRect(0, 71, 234, 30));
    QCOMPARE(wheel->geometry(), QRect(56, 110, 122, 122));
    QCOMPARE(mood->geometry(), QRect(117, 241, 0, 0));
    const int linkHeight = QFontMetrics(widget.findChild<QLabel*>()->font()).height();
    QCOMPARE(search->geometry(), QRect(12, 600 - 14 - linkHeight - 25, 210, 26));
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QCOMPARE(chooser->collectionList()->geometry(), QRect(0, 101, 234, 128)); // under the chooser
}

void TestMainWidget::searchLineFocusIsReported()
{
    MainWidget widget(Global::g_mainWidget, nullptr);
    widget.show();
    widget.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&widget));
    QSignalSpy got(&widget, &MainWidget::anEditBoxGotFocus);
    QSignalSpy lost(&widget, &MainWidget::anEditBoxLostFocus);
    widget.findChild<SearchWidget*>()->phraseEdit()->setFocus(Qt::MouseFocusReason);
    QTRY_COMPARE(got.count(), 1);
    const int lostBefore = int(lost.count());
    widget.setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE(lost.count(), lostBefore + 1);
    QCOMPARE(got.count(), 1);
}

void TestMainWidget::tabBarAndPages()
{
    MainWidget widget(Global::g_mainWidget, nullptr);
    auto* tabBar = widget.findChild<TabBarWidget*>();
    QVERIFY(tabBar);
    // Right of the chooser column, as high as the chooser.
    QCOMPARE(tabBar->geometry(), QRect(234, 71, 566, 30));
    QVERIFY(!tabBar->isHidden());

    // Pages sit under the tab bar; only the stored page is shown.
    auto* products = widget.findChild<ProductsWidget*>();
    QCOMPARE(products->geometry(), QRect(235, 101, 565, 226));
    QVERIFY(products->isHidden());
    widget.displayTabPageFor(PageOfProducts);
    QVERIFY(!products->isHidden());
    widget.displayTabPageFor(PageNone);
    QVERIFY(products->isHidden());

    // Page 1 is the colour-schemes page for card type 1 only; Alpha has no card type.
    auto* schemes = widget.findChild<ColorSchemerWidget*>();
    QCOMPARE(schemes->geometry(), QRect(235, 101, 565, 226));
    widget.displayTabPageFor(PageOfColorSchemes);
    QVERIFY(schemes->isHidden());
    CurrentCollection::makeCurrent(PickerFixture::CollectionB);
    widget.displayTabPageFor(PageOfColorSchemes);
    QVERIFY(!schemes->isHidden());
    QVERIFY(products->isHidden());
}

void TestMainWidget::eachPageShowsAlone_data()
{
    QTest::addColumn<int>("page");
    for (const TabPageTable::Row& row : TabPageTable::Rows)
        QTest::newRow(row.word) << int(row.page);
}

// Showing a page leaves exactly its widget visible in the page rectangle: a page widget that is
// never hidden, never laid out or never shown fails here.
void TestMainWidget::eachPageShowsAlone()
{
    QFETCH(int, page);
    const QMetaObject* expected = widgetOfPage(TabBarPage(page));
    QVERIFY2(expected, "a page of the table without a widget in this test");
    CurrentCollection::makeCurrent(PickerFixture::CollectionB); // card type "normal"
    MainWidget widget(Global::g_mainWidget, nullptr);
    for (const TabBarPage other :
        { TabBarPage(page), PageOfProducts, PageOfColorSchemes, TabBarPage(page) }) {
        widget.displayTabPageFor(other);
        QList<QWidget*> shown;
        for (QWidget* child : widget.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (child->isVisibleTo(&widget) && child->geometry().intersects(PageRect))
                shown << child;
        }
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.at(0)->geometry(), PageRect);
        QCOMPARE(shown.at(0)->metaObject(), widgetOfPage(other));
    }
}

// Every page widget (the schemes page in both forms) is told of a collection switch.
void TestMainWidget::pagesFollowTheCollectionSwitch()
{
    MainWidget widget(Global::g_mainWidget, nullptr);
    QVERIFY(switchReaches<ColorSchemerWidget>(widget));
    QVERIFY(switchReaches<ColorSchemerPellundeWidget>(widget));
    QVERIFY(switchReaches<ColorTrendoraWidget>(widget));
    QVERIFY(switchReaches<TexturesWidget>(widget));
    QVERIFY(switchReaches<ProductsWidget>(widget));
}

QTEST_MAIN(TestMainWidget)
#include "tst_mainwidget.moc"
