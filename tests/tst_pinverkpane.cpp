#include "installer/pane/PinverkPane.h"
#include "installer/pane/RadioMatrix.h"
#include "installer/plugins/InstallerHost.h"

#include "support/CostAllowance.h"
#include "support/InstallerFixture.h"
#include "support/ThreadProcessorTime.h"

#include <QAbstractButton>
#include <QProcess>
#include <QScreen>
#include <QSemaphore>
#include <QSignalSpy>
#include <QThread>
#include <QVBoxLayout>
#include <QtTest>
#include <atomic>
#include <csignal>
#include <functional>
#include <memory>

using Quarel::InstallerDirection;
using Quarel::PinverkPane;

namespace {

const QString ScriptName = QStringLiteral("host_path.sh");
// Far beyond what a tool's start or end takes on a loaded or sanitized machine (a failing QTRY waits
// twice as long again).
constexpr int ToolBoundMilliseconds = 10000;
const QHash<QString, QString> Strings
    = { { "PaneTitle", "Host application" }, { "CheckingForApp", "Looking…" },
          { "CheckingForAppSuccess", "Found it." }, { "TargetAppPath", "Folder:" },
          { "CheckingForAppFail", "Not found." }, { "MoreThanOneApp", "Choose one:" } };

// Records what the pane asks of the installer.
class RecordingHost : public Quarel::InstallerHost
{
public:
    void setNextEnabled(bool enabled) override { calls << QStringLiteral("next:%1").arg(enabled); }
    void setPreviousEnabled(bool enabled) override { calls << QStringLiteral("previous:%1").arg(enabled); }
    void gotoNextPane() override { calls << QStringLiteral("gotoNext"); }
    void gotoPreviousPane() override { calls << QStringLiteral("gotoPrevious"); }
    QStringList take() { return std::exchange(calls, {}); }
    QStringList calls;
};

// A package whose rule finds `folders` (each holding Host.app) through the system profiler, which
// counts its runs in <root>/profiler-runs.
void writeWorld(InstallerFixture& fixture, const QStringList& folders,
    const QVariant& scriptName = ScriptName, const QHash<QString, QString>& strings = Strings)
{
    QString output;
    for (const QString& folder : folders) {
        fixture.writeApplication(folder, "Host.app", InstallerFixture::info("com.example.host", "8.0"));
        output += "      Location: " + fixture.root() + "/" + folder + "/Host.app\n";
    }
    fixture.writeSystemProfiler(output);
    // Count the profiler's runs beside its output.
    const QString profiler = fixture.environment().systemProfiler;
    InstallerFixture::writeFile(profiler,
        QStringLiteral("#!/bin/sh\necho run >> '%1/profiler-runs'\ncat '%2.out'\n")
            .arg(fixture.root(), profiler)
            .toUtf8());
    QVariantMap rule { { "Application Bundle Name Regex", "Host\\.app" },
        { "Info.plist Predicate", "CFBundleIdentifier == 'com.example.host'" } };
    if (scriptName.isValid())
        rule.insert("Target Path Shell Script Name", scriptName);
    fixture.writePackage(rule, strings);
}

QByteArray runScript(const QString& path)
{
    QProcess sh;
    sh.start("/bin/sh", { path });
    sh.waitForFinished();
    return sh.readAllStandardOutput();
}

int profilerRuns(const InstallerFixture& fixture)
{
    QFile file(fixture.root() + "/profiler-runs");
    return file.open(QIODevice::ReadOnly) ? int(file.readAll().count('\n')) : 0;
}

// Whether `destroy` returns within the bound. If it does not, the process group is killed from a
// watchdog thread so that it can return and the test report, instead of hanging.
bool returnsInTime(const std::function<void()>& destroy, qint64 group)
{
    QSemaphore returned;
    std::atomic<bool> late = false;
    const std::unique_ptr<QThread> watchdog(QThread::create([&] {
        if (!returned.tryAcquire(1, ToolBoundMilliseconds)) {
            late = true;
            ::kill(-pid_t(group), SIGKILL);
        }
    }));
    watchdog->start();
    destroy();
    returned.release();
    watchdog->wait();
    return !late;
}

bool enterAndWait(PinverkPane& pane)
{
    QSignalSpy ended(&pane, &PinverkPane::searchEnded);
    pane.willEnterPane(InstallerDirection::Forward);
    return ended.wait(30000);
}

} // namespace

class TestPinverkPane : public QObject
{
    Q_OBJECT
private slots:
    void firstEntrySearchesOnce();
    void oneCandidateGoesOnInTheDirectionOfTravel();
    void severalCandidatesOfferAList();
    void noCandidateKeepsNextDisabled();
    void textsFallBackToUpperCaseKeys();
    void longTextsStayCheapAndWithinTheScreen_data();
    void longTextsStayCheapAndWithinTheScreen();
    void noScriptNameWritesNothing();
    void scriptFailureShowsFailureAndKeepsNextDisabled();
    void folderTextsArePlain();
    void destroyedPaneEndsItsTool();
};

void TestPinverkPane::firstEntrySearchesOnce()
{
    InstallerFixture fixture;
    writeWorld(fixture, { "Apps/One" });
    RecordingHost host;
    PinverkPane pane(&host, fixture.pluginBundle(), fixture.environment());
    QCOMPARE(pane.packageBundlePath(), fixture.packageFolder());
    QCOMPARE(pane.title(), QString("Host application"));
    QVERIFY(pane.progressIndicator()->isHidden());
    QCOMPARE(pane.choosenAppIndex(), -1);

    QSignalSpy ended(&pane, &PinverkPane::searchEnded);
    pane.willEnterPane(InstallerDirection::Forward);
    QCOMPARE(host.take(), QStringList({ "previous:0", "next:0" }));
    QVERIFY(!pane.progressIndicator()->isHidden());
    QCOMPARE(pane.messageText()->text(), QString("Looking…"));
    QVERIFY(!pane.appChecked());

    QVERIFY(ended.wait(30000));
    QVERIFY(pane.appChecked());
    QCOMPARE(host.take(), QStringList({ "previous:1", "next:1" }));
    QVERIFY(pane.progressIndicator()->isHidden());
    QVERIFY(pane.scroller()->isHidden());
    const QString folder = fixture.root() + "/Apps/One";
    QCOMPARE(pane.messageText()->text(), "Found it.\nFolder: " + folder);
    QCOMPARE(runScript(fixture.scriptPath(ScriptName)), folder.toUtf8() + '\n');
    QCOMPARE(pane.choosenAppIndex(), 0);

    // Entering again, either way, never searches again.
    pane.willEnterPane(InstallerDirection::Forward);
    pane.willEnterPane(InstallerDirection::Backward);
    QTest::qWait(50);
    QCOMPARE(profilerRuns(fixture), 1);
    QCOMPARE(ended.count(), 1);
}

void TestPinverkPane::oneCandidateGoesOnInTheDirectionOfTravel()
{
    InstallerFixture fixture;
    writeWorld(fixture, { "Apps/One" });
    RecordingHost host;
    PinverkPane pane(&host, fixture.pluginBundle(), fixture.environment());
    QVERIFY(enterAndWait(pane));
    host.take();

    pane.willEnterPane(InstallerDirection::Forward);
    QCOMPARE(host.take(), QStringList({ "gotoNext" }));
    pane.willEnterPane(InstallerDirection::Backward);
    QCOMPARE(host.take(), QStringList({ "gotoPrevious" }));
}

void TestPinverkPane::severalCandidatesOfferAList()
{
    InstallerFixture fixture;
    const QStringList folders = { "Apps/One", "Apps/Two Words", QString::fromUtf8("Apps/Grün") };
    writeWorld(fixture, folders);
    RecordingHost host;
    PinverkPane pane(&host, fixture.pluginBundle(), fixture.environment());
    QVERIFY(enterAndWait(pane));
    QCOMPARE(host.take(), QStringList({ "previous:0", "next:0", "previous:1", "next:1" }));

    QVERIFY(!pane.scroller()->isHidden());
    QCOMPARE(pane.messageText()->text(), QString("Choose one:"));
    Quarel::RadioMatrix* list = pane.radioGroup();
    QCOMPARE(list->cellCount(), 3);
    for (int k = 0; k < 3; ++k)
        QCOMPARE(list->cellTitle(k), fixture.root() + "/" + folders[k]);
    QCOMPARE(list->selectedTag(), 0);
    const QString script = fixture.scriptPath(ScriptName);
    QCOMPARE(runScript(script), (fixture.root() + "/Apps/One\n").toUtf8());

    pane.contentView()->show();
    QVERIFY(QTest::qWaitForWindowExposed(pane.contentView()));
    QTest::mouseClick(list->cell(2), Qt::LeftButton);
    QCOMPARE(list->selectedTag(), 2);
    QCOMPARE(pane.choosenAppIndex(), 2);
    QCOMPARE(runScript(script), (fixture.root() + QString::fromUtf8("/Apps/Grün\n")).toUtf8());
    QTest::mouseClick(list->cell(1), Qt::LeftButton);
    QCOMPARE(runScript(script), (fixture.root() + "/Apps/Two Words\n").toUtf8());
    QVERIFY(host.take().endsWith("next:1"));

    // Later entries leave the choice to the user.
    pane.willEnterPane(InstallerDirection::Forward);
    pane.willEnterPane(InstallerDirection::Backward);
    QVERIFY(host.take().isEmpty());
}

void TestPinverkPane::noCandidateKeepsNextDisabled()
{
    InstallerFixture fixture;
    writeWorld(fixture, {});
    RecordingHost host;
    PinverkPane pane(&host, fixture.pluginBundle(), fixture.environment());
    QVERIFY(enterAndWait(pane));
    QCOMPARE(host.take(), QStringList({ "previous:0", "next:0", "previous:1", "next:0" }));
    QCOMPARE(pane.messageText()->text(), QString("Not found."));
    QVERIFY(pane.scroller()->isHidden());
    QCOMPARE(pane.radioGroup()->cellCount(), 0);
    QVERIFY(!QFileInfo::exists(fixture.scriptPath(ScriptName)));

    pane.willEnterPane(InstallerDirection::Forward);
    QCOMPARE(host.take(), QStringList({ "next:0" }));
}

void TestPinverkPane::textsFallBackToUpperCaseKeys()
{
    InstallerFixture fixture;
    writeWorld(fixture, {}, ScriptName, {});
    RecordingHost host;
    PinverkPane pane(&host, fixture.pluginBundle(), fixture.environment());
    QCOMPARE(pane.title(), QString("PANETITLE"));
    pane.willEnterPane(InstallerDirection::Forward);
    QCOMPARE(pane.messageText()->text(), QString("CHECKINGFORAPP"));
    QTRY_VERIFY(pane.appChecked());
    QCOMPARE(pane.messageText()->text(), QString("CHECKINGFORAPPFAIL"));

    // No package at all: nothing found, same texts.
    PinverkPane lost(
        &host, fixture.root() + "/nowhere/Contents/Plugins/Pinverk.bundle", fixture.environment());
    QVERIFY(enterAndWait(lost));
    QCOMPARE(lost.messageText()->text(), QString("CHECKINGFORAPPFAIL"));
}

// Pane texts that a label lays out slowly, or that would make the window larger than the screen: at the
// README's cap of 1,024 characters (a word, a line feed after every character, a character and its
// combining accents) the pane stays within the screen's available area, and shows and paints in a
// fraction of a second more than a short text; a longer text makes the table unreadable (2 MB of words
// took 15 s, a word of 100,000 characters 13 s and a window 32,767 pixels wide). The costliest, the
// accents, take 0.05 s more on a busy machine: bound at 2 s.
void TestPinverkPane::longTextsStayCheapAndWithinTheScreen_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("a word of 1,024 characters") << QString(1024, u'x') << QString(1024, u'x');
    const QString lines = QStringLiteral("x\n").repeated(512);
    QTest::newRow("a line feed after each of 512 characters") << lines << lines;
    const QString accents = u'a' + QString(1023, QChar(0x0301));
    QTest::newRow("a character and 1,023 combining accents") << accents << accents;
    QTest::newRow("2 MB of words") << QStringLiteral("lorem ipsum ").repeated(170000) << "CHECKINGFORAPPFAIL";
    QTest::newRow("a word of 100,000 characters") << QString(100000, u'x') << "CHECKINGFORAPPFAIL";
}

void TestPinverkPane::longTextsStayCheapAndWithinTheScreen()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    // The pane's view in a window of the installer's size, shown until the search has failed, then
    // painted: the cost of its texts, and its size.
    const auto show = [](const QString& failure, QSize& windowSize) {
        InstallerFixture fixture;
        QHash<QString, QString> strings = Strings;
        strings.insert(QStringLiteral("CheckingForAppFail"), failure);
        writeWorld(fixture, {}, ScriptName, strings);
        RecordingHost host;
        PinverkPane pane(&host, fixture.pluginBundle(), fixture.environment());
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(pane.contentView());
        window.resize(620, 420);
        const qint64 start = threadProcessorMilliseconds();
        window.show();
        if (!enterAndWait(pane))
            return std::make_pair(qint64(-1), QString());
        // The layouts take in the new text, from the label up to the window.
        for (QWidget* widget : { static_cast<QWidget*>(pane.messageText()), pane.contentView(), &window })
            QCoreApplication::sendPostedEvents(widget, QEvent::LayoutRequest);
        window.grab();
        const qint64 cost = threadProcessorMilliseconds() - start;
        windowSize = window.size();
        const QString message = pane.messageText()->text();
        layout->removeWidget(pane.contentView());
        pane.contentView()->setParent(nullptr);
        return std::make_pair(cost, message);
    };

    QSize plainSize;
    QSize size;
    const auto [plain, plainMessage] = show(QStringLiteral("Not found."), plainSize);
    const auto [cost, message] = show(text, size);
    QVERIFY2(plain >= 0 && cost >= 0, "the search did not end");
    QCOMPARE(message, shown);
    const QSize available = QGuiApplication::primaryScreen()->availableGeometry().size();
    QVERIFY2(size.width() <= available.width() && size.height() <= available.height(),
        qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
    qInfo("%lld ms, a short text %lld ms", cost, plain);
    QVERIFY2(cost - plain < 2000 * CostAllowance, qPrintable(QStringLiteral("%1 ms").arg(cost - plain)));
}

void TestPinverkPane::noScriptNameWritesNothing()
{
    InstallerFixture fixture;
    writeWorld(fixture, { "Apps/One", "Apps/Two" }, QVariant());
    RecordingHost host;
    PinverkPane pane(&host, fixture.pluginBundle(), fixture.environment());
    QVERIFY(enterAndWait(pane));
    QCOMPARE(host.take().last(), QString("next:1"));
    QCOMPARE(pane.messageText()->text(), QString("Choose one:"));
    QCOMPARE(pane.radioGroup()->cellCount(), 0);
    QCOMPARE(pane.choosenAppIndex(), -1);
    QVERIFY(QDir(fixture.environment().scriptFolder).isEmpty());
}

void TestPinverkPane::scriptFailureShowsFailureAndKeepsNextDisabled()
{
    InstallerFixture fixture;
    writeWorld(fixture, { "Apps/One" }, QStringLiteral("../escaped.sh"));
    RecordingHost host;
    PinverkPane pane(&host, fixture.pluginBundle(), fixture.environment());
    QVERIFY(enterAndWait(pane));
    QCOMPARE(host.take(), QStringList({ "previous:0", "next:0", "previous:1", "next:0" }));
    QCOMPARE(pane.messageText()->text(), QString("Not found."));
    QVERIFY(QDir(fixture.environment().scriptFolder).isEmpty());
    QVERIFY(!QFileInfo::exists(fixture.root() + "/escaped.sh"));

    // The pane does not pass itself on with a script it could not write.
    pane.willEnterPane(InstallerDirection::Forward);
    QCOMPARE(host.take(), QStringList({ "next:0" }));
}

void TestPinverkPane::folderTextsArePlain()
{
    InstallerFixture fixture;
    const QStringList folders = { "Apps/<b>Bold</b> & Co", "Apps/R&D" };
    writeWorld(fixture, folders);
    RecordingHost host;
    PinverkPane pane(&host, fixture.pluginBundle(), fixture.environment());
    QVERIFY(enterAndWait(pane));
    QCOMPARE(pane.messageText()->textFormat(), Qt::PlainText);
    QCOMPARE(pane.radioGroup()->cellCount(), 2);
    // "&" is doubled so that the button shows it instead of taking it as a mnemonic.
    QCOMPARE(pane.radioGroup()->cell(1)->text(), fixture.root() + "/Apps/R&&D");
    QCOMPARE(pane.radioGroup()->cellTitle(0), fixture.root() + "/" + folders[0]);

    InstallerFixture single;
    writeWorld(single, { "Apps/<i>x</i>" });
    PinverkPane one(&host, single.pluginBundle(), single.environment());
    QVERIFY(enterAndWait(one));
    QVERIFY(one.messageText()->text().endsWith(single.root() + "/Apps/<i>x</i>"));
}

// The installer quits (or gives up on the pane) while the system profiler runs, a tool that ignores
// SIGTERM and whose child holds the output pipe: the pane's destruction ends both at once, long before
// the tool's own time limit, and the search starts no other tool.
void TestPinverkPane::destroyedPaneEndsItsTool()
{
    InstallerFixture fixture;
    writeWorld(fixture, {});
    const QString groupFile = fixture.root() + "/tool-group";
    fixture.writeSystemProfilerScript(InstallerFixture::stubbornToolScript(groupFile));
    const QString marker = fixture.root() + "/lsregister-ran";
    InstallerFixture::writeFile(fixture.environment().launchServicesRegister,
        QStringLiteral("#!/bin/sh\ntouch '%1'\n").arg(marker).toUtf8());
    QFile::setPermissions(fixture.environment().launchServicesRegister, QFile::ReadOwner | QFile::ExeOwner);

    RecordingHost host;
    auto pane = std::make_unique<PinverkPane>(&host, fixture.pluginBundle(), fixture.environment());
    pane->willEnterPane(InstallerDirection::Forward);
    QTRY_VERIFY_WITH_TIMEOUT(InstallerFixture::readProcessGroup(groupFile) > 0, ToolBoundMilliseconds);
    const qint64 group = InstallerFixture::readProcessGroup(groupFile);
    const auto cleanup = qScopeGuard([group] { ::kill(-pid_t(group), SIGKILL); });

    QVERIFY2(returnsInTime([&pane] { pane.reset(); }, group),
        "the pane's destruction left the tool running (the test killed it)");
    QTRY_VERIFY_WITH_TIMEOUT(InstallerFixture::processGroupEnded(group), ToolBoundMilliseconds);
    QVERIFY(!QFileInfo::exists(marker));
}

QTEST_MAIN(TestPinverkPane)
#include "tst_pinverkpane.moc"
