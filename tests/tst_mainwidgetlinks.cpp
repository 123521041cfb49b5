/*
 * Drives a MainWidget built on a fixture installation and checks what leaves it: opened URLs,
 * temporary pages, watched paths and the sliding palette page. The extra settings go into the
 * fixture's database before the globals are initialised, and file, http and https URLs are then
 * redirected to one catcher object. Before each test function and data row the current collection
 * returns to A and the caught URLs are dropped, so counts start at zero. Tests that need
 * collection B switch to it themselves, in most cases before they build the widget.
 */
#include "config/CurrentCollection.h"
#include "config/Localizer.h"
#include "extension/Global.h"
#include "palette/MyPaletteFullWidget.h"
#include "picker/MainWidget.h"
#include "widgets/ImageButton.h"
#include "widgets/TaskButton.h"

#include "collectionbuilder/CollectionBuilder.h"
#include "support/PickerFixture.h"

#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QLabel>
#include <QPropertyAnimation>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Quarel;
using Quarel::Tools::CollectionBuilder;

namespace {

const QString DeviceFileName = QStringLiteral("device.cxf");

// Records the URLs that the desktop services are asked to open.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> urls;

public slots:
    void open(const QUrl& url) { urls << url; }
};

// A file that can't be opened yields an empty array, just as an empty file does, so a comparison
// with non-empty text also fails for a missing page.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Finds a label by the link key inside its rich text, as the test has no object name to go by. The
// result is null when no label holds the key, so callers must check it before emitting its
// signals.
QLabel* labelWithLink(MainWidget& widget, const char* link)
{
    for (QLabel* label : widget.findChildren<QLabel*>())
        if (label->text().contains(QLatin1String(link)))
            return label;
    return nullptr;
}

} // namespace

class TestMainWidgetLinks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void linkPagesReuseOneFileEach();
    void helpLink_data();
    void helpLink();
    void headerLink_data();
    void headerLink();
    void watcherFollowsTheExchangeFile();
    void noDeviceWatchesNothing();
    void zoomSlidesInAndOut();
    void zoomDuringUnzoomEndsShown();

private:
    PickerFixture m_fixture;
    QTemporaryDir m_bundle;
    QTemporaryDir m_deviceFolder;
    // Must outlive the tests, because the URL handlers registered in initTestCase() point to it.
    UrlCatcher m_catcher;
};

// Collection A: header link, help link with a lower-case placeholder. Collection B: an
// invalid help link and a colour device whose exchange file lands in m_deviceFolder.
void TestMainWidgetLinks::initTestCase()
{
    QVERIFY(m_fixture.isValid());
    {
        // The inner scope destroys the builder before InitializePrerequisites() below reads the
        // same data folder.
        CollectionBuilder builder(
            QDir(m_fixture.dataFolder()).filePath(QStringLiteral("Contents/Resources/b-collections.db")),
            CollectionBuilder::OpenExisting);
        builder.addSetting(1, QStringLiteral("header.link"), QStringLiteral("https://example.com/alpha"));
        // The placeholder appears twice in different case, %app% in the path and %App% in the
        // fragment, and helpLink() expects both to be replaced.
        builder.addSetting(1, QStringLiteral("help.link"),
            QStringLiteral("file:///%app%/Contents/Resources/help/main.html#%App%"));
        builder.addText(1, QStringLiteral("motto"), QStringLiteral("Colours for everyone"));
        // The space in the host name makes this URL invalid, so a click on the help button has
        // nothing to open.
        builder.addSetting(2, QStringLiteral("help.link"), QStringLiteral("http://exa mple.com/%APP%"));
        builder.addSetting(2, QStringLiteral("capsure.enabled"), QStringLiteral("1"));
        // Folder and file name are separate settings; watcherFollowsTheExchangeFile() expects them
        // joined to one path ending in /device.cxf.
        builder.addSetting(2, QStringLiteral("capsure.folder.to.watch.macos"), m_deviceFolder.path());
        builder.addSetting(2, QStringLiteral("capsure.filename.to.watch"), DeviceFileName);
        QVERIFY2(builder.isOk(), qPrintable(builder.lastError()));
    }
    QCOMPARE(Global::InitializePrerequisites(QString(), m_fixture.dataFolder()), 0);
    // The handlers are process-wide, so one registration serves all tests. Without them a tested
    // link would start a browser or viewer on the machine.
    for (const char* scheme : { "file", "http", "https" })
        QDesktopServices::setUrlHandler(QLatin1String(scheme), &m_catcher, "open");
}

void TestMainWidgetLinks::init()
{
    CurrentCollection::makeCurrent(PickerFixture::CollectionA);
    m_catcher.urls.clear();
}

void TestMainWidgetLinks::linkPagesReuseOneFileEach()
{
    // Allocated on the heap so that the test can delete it midway and then look for leftover
    // files.
    auto* widget = new MainWidget(Global::g_mainWidget, nullptr);
    QLabel* copyright = labelWithLink(*widget, gCopyrightLinkKey);
    QLabel* motto = labelWithLink(*widget, gMottoLinkKey);
    QVERIFY(copyright && motto);

    emit copyright->linkActivated(QLatin1String(gCopyrightLinkKey));
    QCOMPARE(m_catcher.urls.size(), 1);
    const QString page = m_catcher.urls.first().toLocalFile();
    // The temporary folder is escaped because its path may contain characters with a meaning in
    // regular expressions. After it come qt_temp_, exactly six word characters and .html.
    QVERIFY2(
        QRegularExpression(
            QStringLiteral("^%1/qt_temp_\\w{6}\\.html$").arg(QRegularExpression::escape(QDir::tempPath())))
            .match(page)
            .hasMatch(),
        qPrintable(page));
    const QByteArray alphaText = "<b>Alpha licence</b>";
    QCOMPARE(readAll(page), alphaText);

    // The same page again, now with collection B's shorter text and nothing of the old tail.
    CurrentCollection::makeCurrent(PickerFixture::CollectionB);
    const QByteArray betaText
        = Localizer::getTextByKey(PickerFixture::CollectionB, QStringLiteral("license.copyright")).toUtf8();
    // Guards the test itself: only a text shorter than the 20 bytes of alphaText would leave an
    // old tail behind if the page were not truncated.
    QVERIFY(betaText.size() < alphaText.size());
    // The same label is used after the switch of collection, so the text has to be fetched when
    // the link is activated and not when the widget is built.
    emit copyright->linkActivated(QLatin1String(gCopyrightLinkKey));
    QCOMPARE(m_catcher.urls.size(), 2);
    QCOMPARE(m_catcher.urls.at(1).toLocalFile(), page);
    QCOMPARE(readAll(page), betaText);

    CurrentCollection::makeCurrent(PickerFixture::CollectionA);
    emit motto->linkActivated(QLatin1String(gMottoLinkKey));
    QCOMPARE(m_catcher.urls.size(), 3);
    const QString mottoPage = m_catcher.urls.at(2).toLocalFile();
    QVERIFY(mottoPage != page);
    QCOMPARE(readAll(mottoPage), QByteArray("Colours for everyone"));

    // A link that is neither of the two keys must open nothing, so the count stays at 3.
    emit motto->linkActivated(QStringLiteral("links/other"));
    QCOMPARE(m_catcher.urls.size(), 3);

    // Both pages belong to the widget and must disappear with it.
    delete widget;
    QVERIFY(!QFile::exists(page));
    QVERIFY(!QFile::exists(mottoPage));
}

void TestMainWidgetLinks::helpLink_data()
{
    QTest::addColumn<QUuid>("collection");
    QTest::addColumn<QString>("expected"); // empty: nothing opened; %1 the bundle folder
    QTest::newRow("placeholder in any case")
        << PickerFixture::CollectionA << "file:///%1/Contents/Resources/help/main.html#%1";
    QTest::newRow("invalid link") << PickerFixture::CollectionB << QString();
}

void TestMainWidgetLinks::helpLink()
{
    QFETCH(QUuid, collection);
    QFETCH(QString, expected);
    QDir(m_bundle.path()).mkpath(QStringLiteral("Zuvosku.bundle"));
    // The "/./" makes the module path non-canonical on purpose, while the opened link must carry
    // the canonical form. The folder has to exist first, since canonicalFilePath() returns an
    // empty string for a missing one.
    Global::g_modulePath = m_bundle.path() + QStringLiteral("/./Zuvosku.bundle");
    const QString canonical = QFileInfo(Global::g_modulePath).canonicalFilePath();
    CurrentCollection::makeCurrent(collection);
    MainWidget widget(Global::g_mainWidget, nullptr);
    widget.taskButton(MainWidget::HelpTaskButton)->click();
    if (expected.isEmpty()) {
        QVERIFY(m_catcher.urls.isEmpty());
        return;
    }
    QCOMPARE(m_catcher.urls.size(), 1);
    // A single arg() call replaces both occurrences of %1, in the path and in the fragment.
    QCOMPARE(m_catcher.urls.first(), QUrl(expected.arg(canonical)));
}

void TestMainWidgetLinks::headerLink_data()
{
    QTest::addColumn<QUuid>("collection");
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QString>("expected");
    QTest::newRow("in the header band")
        << PickerFixture::CollectionA << QPoint(400, 30) << "https://example.com/alpha";
    // Together with the row at y = 70 this pins the lower edge of the band: y = 69 still opens the
    // link, y = 70 no longer does.
    QTest::newRow("last header row") << PickerFixture::CollectionA << QPoint(5, 69)
                                     << "https://example.com/alpha";
    QTest::newRow("below the band") << PickerFixture::CollectionA << QPoint(400, 70) << QString();
    QTest::newRow("no header link") << PickerFixture::CollectionB << QPoint(400, 30) << QString();
}

void TestMainWidgetLinks::headerLink()
{
    QFETCH(QUuid, collection);
    QFETCH(QPoint, press);
    QFETCH(QString, expected);
    CurrentCollection::makeCurrent(collection);
    MainWidget widget(Global::g_mainWidget, nullptr);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QTest::mouseClick(&widget, Qt::RightButton, {}, press);
    // Comparing whole lists also catches a link that is opened twice by one click.
    QCOMPARE(m_catcher.urls, expected.isEmpty() ? QList<QUrl>() : QList<QUrl> { QUrl(expected) });
}

void TestMainWidgetLinks::watcherFollowsTheExchangeFile()
{
    CurrentCollection::makeCurrent(PickerFixture::CollectionB);
    MainWidget widget(Global::g_mainWidget, nullptr);
    auto* watcher = widget.findChild<QFileSystemWatcher*>();
    QVERIFY(watcher);
    QCOMPARE(watcher->directories(), QStringList { m_deviceFolder.path() });
    // The exchange file does not exist yet and QFileSystemWatcher can't watch a missing path, so
    // its creation must be noticed through the folder.
    QVERIFY(watcher->files().isEmpty());
    QSignalSpy spy(&widget, &MainWidget::onCapsureFileChanged);
    const QString exchangeFile = m_deviceFolder.filePath(DeviceFileName);

    QFile file(exchangeFile);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<cxf/>");
    file.close();
    // Notifications arrive through the event loop, hence the retry. Creating and writing the file
    // may signal more than once, so the next check takes the last signal.
    QTRY_VERIFY(!spy.isEmpty());
    QCOMPARE(spy.last().first().toString(), exchangeFile);
    QCOMPARE(watcher->files(), QStringList { exchangeFile });

    // Forget the signals of the creation, so that the wait below can end only through the removal.
    spy.clear();
    QVERIFY(QFile::remove(exchangeFile));
    QTRY_VERIFY(!spy.isEmpty());
    QCOMPARE(spy.last().first().toString(), exchangeFile);
    QTRY_VERIFY(watcher->files().isEmpty());
}

void TestMainWidgetLinks::noDeviceWatchesNothing()
{
    MainWidget widget(Global::g_mainWidget, nullptr);
    auto* watcher = widget.findChild<QFileSystemWatcher*>();
    QVERIFY(watcher->directories().isEmpty());
    QVERIFY(watcher->files().isEmpty());
    // init() has selected collection A, which gets no device settings here; the watcher exists all
    // the same but has to stay silent.
    QVERIFY(watcher->signalsBlocked());
}

void TestMainWidgetLinks::zoomSlidesInAndOut()
{
    MainWidget widget(Global::g_mainWidget, nullptr);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    auto* full = widget.findChild<MyPaletteFullWidget*>();
    QVERIFY(full && full->isHidden());
    QCOMPARE(full->size(), QSize(800, 600));

    QElapsedTimer clock;
    clock.start();
    // Invoked by name through the meta-object, so the slot's name and empty parameter list matter
    // here.
    QVERIFY(QMetaObject::invokeMethod(&widget, "zoomMyPaletteClicked"));
    QVERIFY(full->isVisible());
    // Read before the event loop runs again: the page starts just outside the right edge, at x =
    // 800 for a width of 800.
    QCOMPARE(full->pos(), QPoint(800, 0));
    QTRY_COMPARE_WITH_TIMEOUT(full->pos(), QPoint(0, 0), 3000);
    // The clock was started before the slide, so an arrival in under 300 ms means that the page
    // jumped instead of sliding.
    QVERIFY2(clock.elapsed() >= 300, qPrintable(QString::number(clock.elapsed())));

    full->findChild<ImageButton*>()->click();
    QTRY_VERIFY_WITH_TIMEOUT(full->isHidden(), 3000);
    // The page leaves on the left, opposite to the side it entered from, and is hidden once it is
    // out.
    QCOMPARE(full->pos(), QPoint(-800, 0));
}

void TestMainWidgetLinks::zoomDuringUnzoomEndsShown()
{
    MainWidget widget(Global::g_mainWidget, nullptr);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    auto* full = widget.findChild<MyPaletteFullWidget*>();
    QVERIFY(QMetaObject::invokeMethod(&widget, "zoomMyPaletteClicked"));
    QTRY_COMPARE_WITH_TIMEOUT(full->pos(), QPoint(0, 0), 3000);
    QVERIFY(QMetaObject::invokeMethod(&widget, "unzoomMyPaletteClicked"));
    QTRY_VERIFY(full->pos().x() < 0); // sliding out
    // Reverses the slide while the page is still on its way out.
    QVERIFY(QMetaObject::invokeMethod(&widget, "zoomMyPaletteClicked"));
    const auto* slide = widget.findChild<QPropertyAnimation*>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(slide);
    // Wait for the animation to end and not just for the position: a hide left over from the
    // interrupted slide would come at its end and fail the checks below.
    QTRY_COMPARE_WITH_TIMEOUT(slide->state(), QAbstractAnimation::Stopped, 3000);
    QVERIFY(full->isVisible());
    QCOMPARE(full->pos(), QPoint(0, 0));
}

QTEST_MAIN(TestMainWidgetLinks)
#include "tst_mainwidgetlinks.moc"
