#include "installer/PinverkSearch.h"
#include "installer/TaskCancellation.h"

#include "support/CostAllowance.h"
#include "support/InstallerFixture.h"
#include "support/PeakGrowth.h"
#include "support/ThreadProcessorTime.h"

#include <QThread>
#include <QtTest>
#include <chrono>
#include <memory>

using Quarel::Bundle;
using Quarel::PinverkCandidate;
using Quarel::PinverkSearch;

Q_DECLARE_METATYPE(QList<PinverkCandidate>)

namespace {

const QString HostId = QStringLiteral("com.example.host");
const QString BundleRegex = QStringLiteral("Host( Beta)?\\.app");
const QString RegistryRegex = QStringLiteral("^Location=(.+)$");
// Far beyond a search whose tools are ended at a limit of 2 s, on a loaded or sanitized machine.
constexpr std::chrono::seconds SearchBound(30);

QVariantMap rule(const QString& predicate = QStringLiteral("CFBundleIdentifier == 'com.example.host'"),
    bool withRegistryRegex = true)
{
    QVariantMap map { { QStringLiteral("Application Bundle Name Regex"), BundleRegex },
        { QStringLiteral("Info.plist Predicate"), predicate },
        { QStringLiteral("Target Path Shell Script Name"), QStringLiteral("host_path.sh") } };
    if (withRegistryRegex)
        map.insert(QStringLiteral("VPD Entry Regex"), RegistryRegex);
    return map;
}

// Captures what the search writes to the system log.
class LogCapture
{
public:
    LogCapture()
    {
        s_previous = qInstallMessageHandler(&LogCapture::handler);
        s_entries.clear();
    }
    ~LogCapture() { qInstallMessageHandler(s_previous); }
    QStringList entries() const { return s_entries; }

private:
    static void handler(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        if (type == QtWarningMsg)
            s_entries << message;
    }
    static inline QStringList s_entries;
    static inline QtMessageHandler s_previous = nullptr;
};

// Cancels `cancellation` when the search writes to the system log, on the thread that writes it.
class CancelOnLog
{
public:
    explicit CancelOnLog(Quarel::TaskCancellation* cancellation)
    {
        s_cancellation = cancellation;
        s_previous = qInstallMessageHandler(&CancelOnLog::handler);
    }
    ~CancelOnLog()
    {
        qInstallMessageHandler(s_previous);
        s_cancellation = nullptr;
    }

private:
    static void handler(QtMsgType type, const QMessageLogContext&, const QString&)
    {
        if (type == QtWarningMsg && s_cancellation)
            s_cancellation->cancel();
    }
    static inline Quarel::TaskCancellation* s_cancellation = nullptr;
    static inline QtMessageHandler s_previous = nullptr;
};

QString describe(const QList<PinverkCandidate>& candidates)
{
    QStringList parts;
    for (const PinverkCandidate& c : candidates)
        parts << c.folder + QStringLiteral(" | ") + c.bundleName;
    return parts.join(QStringLiteral("\n"));
}

} // namespace

class TestPinverkSearch : public QObject
{
    Q_OBJECT
private slots:
    void sources_data();
    void sources();
    void registryWalkTakesTheFirstMatchInNameOrder();
    void versionFolding_data();
    void versionFolding();
    void versionPredicateKeepsBundlesAtOrAboveAVersion();
    void predicateErrorsRemoveCandidates_data();
    void predicateErrorsRemoveCandidates();
    void perCandidateErrorsRemoveOnlyThatCandidate();
    void rules_data();
    void rules();
    void toolOutputLines_data();
    void toolOutputLines();
    void runawaySystemProfilerGivesWay_data();
    void runawaySystemProfilerGivesWay();
    void candidateFolders_data();
    void candidateFolders();
    void registryFloodIsReadQuickly();
    void cancelEndsTheSearch_data();
    void cancelEndsTheSearch();
    void cancelWhileFilteringEndsTheSearch_data();
    void cancelWhileFilteringEndsTheSearch();
};

// Applications of the fixture (all with the identifier the rule asks for):
//   @/Apps/One/Host.app   @/Apps/Two Words/Host Beta.app   @/Apps/Grün "$x"/Host.app   @/Apps/Three/Host.app
void TestPinverkSearch::sources_data()
{
    QTest::addColumn<QString>("registry"); // null: no registry file
    QTest::addColumn<QString>("profiler"); // null: no tool
    QTest::addColumn<int>("profilerStatus");
    QTest::addColumn<QString>("launchServices"); // null: no tool
    QTest::addColumn<bool>("withRegistryRegex");
    QTest::addColumn<QStringList>("expected"); // "folder|bundle", "@" for the root

    const QString none;
    const QString registry = QStringLiteral("# installer registry\nLocation=@/Apps/One\nOther=@/Apps/Three\n"
                                            "Location=@/Apps/Grün \"$x\"\r\nLocation=@/Apps/Missing\n");
    const QString profiler = QStringLiteral("Applications:\n\n    Host:\n\n      Version: 8.0\n"
                                            "      Location: @/Apps/Two Words/Host Beta.app\n"
                                            "      Location: @/Apps/Three/Host.app\r\n"
                                            "      Location: @/Apps/Three/Unrelated.app\n");
    const QString launchServices = QStringLiteral("Checking data integrity......done.\n"
                                                  "    path:          @/Apps/One/Host.app\n"
                                                  "--------------------------------------------------------\n"
                                                  "bundle id:            1234\n"
                                                  "    name:          Host\n"
                                                  "    path:          @/Apps/Grün \"$x\"/Host.app/\n"
                                                  "--------------------------------------------------------\n"
                                                  "    path:          @/Apps/Three/Host.app\n"
                                                  "bundle  id:   99\n"
                                                  "\tpath:@/Apps/Two Words/Host Beta.app\n");

    QTest::newRow("registry alone, non-ASCII and quoting characters in a folder")
        << registry << none << 0 << none << true
        << QStringList { "@/Apps/One|Host.app", "@/Apps/Grün \"$x\"|Host.app" };
    QTest::newRow("profiler alone, each candidate keeps its own bundle name")
        << none << profiler << 0 << none << true
        << QStringList { "@/Apps/Two Words/Host Beta.app", "@/Apps/Three|Host.app" };
    QTest::newRow("launch services alone, only lines inside a record")
        << none << none << 0 << launchServices << true
        << QStringList { "@/Apps/Grün \"$x\"|Host.app", "@/Apps/Two Words|Host Beta.app" };
    QTest::newRow("registry first") << registry << profiler << 0 << launchServices << true
                                    << QStringList { "@/Apps/One|Host.app", "@/Apps/Grün \"$x\"|Host.app" };
    QTest::newRow("no registry regex: registry skipped")
        << registry << profiler << 0 << launchServices << false
        << QStringList { "@/Apps/Two Words|Host Beta.app", "@/Apps/Three|Host.app" };
    QTest::newRow("profiler before launch services")
        << none << profiler << 0 << launchServices << true
        << QStringList { "@/Apps/Two Words|Host Beta.app", "@/Apps/Three|Host.app" };
    QTest::newRow("failing profiler: launch services")
        << none << profiler << 1 << launchServices << true
        << QStringList { "@/Apps/Grün \"$x\"|Host.app", "@/Apps/Two Words|Host Beta.app" };
    QTest::newRow("registry without matches: profiler")
        << QStringLiteral("Location=@/Apps/Empty\n") << profiler << 0 << none << true
        << QStringList { "@/Apps/Two Words|Host Beta.app", "@/Apps/Three|Host.app" };
    QTest::newRow("nothing anywhere") << none << none << 0 << none << true << QStringList();
}

void TestPinverkSearch::sources()
{
    QFETCH(QString, registry);
    QFETCH(QString, profiler);
    QFETCH(int, profilerStatus);
    QFETCH(QString, launchServices);
    QFETCH(bool, withRegistryRegex);
    QFETCH(QStringList, expected);

    InstallerFixture fixture;
    const QVariantMap info = InstallerFixture::info(HostId, QStringLiteral("8.0"));
    fixture.writeApplication(QStringLiteral("Apps/One"), QStringLiteral("Host.app"), info);
    fixture.writeApplication(QStringLiteral("Apps/Two Words"), QStringLiteral("Host Beta.app"), info);
    fixture.writeApplication(QStringLiteral("Apps/Grün \"$x\""), QStringLiteral("Host.app"), info, true);
    fixture.writeApplication(QStringLiteral("Apps/Three"), QStringLiteral("Host.app"), info);
    QDir().mkpath(fixture.rooted(QStringLiteral("@/Apps/Empty/Other.app")));
    if (!registry.isNull())
        fixture.writeRegistry(fixture.rooted(registry));
    if (!profiler.isNull())
        fixture.writeSystemProfiler(fixture.rooted(profiler), profilerStatus);
    if (!launchServices.isNull())
        fixture.writeLaunchServicesRegister(fixture.rooted(launchServices));
    fixture.writePackage(rule(QStringLiteral("CFBundleIdentifier == 'com.example.host'"), withRegistryRegex));

    const PinverkSearch::Outcome outcome
        = PinverkSearch(fixture.environment()).run(*Bundle::open(fixture.packageFolder()));

    QList<PinverkCandidate> wanted;
    for (const QString& entry : expected) {
        const QString path = fixture.rooted(entry);
        const qsizetype bar = path.lastIndexOf(u'|');
        if (bar >= 0)
            wanted.append({ path.left(bar), path.mid(bar + 1) });
        else // folder and bundle name written as one path: split at the last "/"
            wanted.append({ path.section(u'/', 0, -2), path.section(u'/', -1) });
    }
    QCOMPARE(describe(outcome.candidates), describe(wanted));
    QCOMPARE(outcome.fillList, !wanted.isEmpty());
    QCOMPARE(outcome.scriptName, std::optional<QString>(QStringLiteral("host_path.sh")));
}

void TestPinverkSearch::registryWalkTakesTheFirstMatchInNameOrder()
{
    InstallerFixture fixture;
    const QVariantMap info = InstallerFixture::info(HostId, QStringLiteral("8.0"));
    // "Host Beta.app" sorts before "Host.app"; the walk is depth first, so "Nested/Host.app" comes after
    // both, and "A/Deep/Host.app" comes first of all. "0-Link" sorts first of all, but it is a symbolic
    // link into another folder tree, which the walk does not follow.
    fixture.writeApplication(QStringLiteral("Elsewhere"), QStringLiteral("Host.app"), info);
    QVERIFY(QDir().mkpath(fixture.root() + QStringLiteral("/Apps/Walk")));
    QVERIFY(QFile::link(
        fixture.root() + QStringLiteral("/Elsewhere"), fixture.root() + QStringLiteral("/Apps/Walk/0-Link")));
    fixture.writeApplication(QStringLiteral("Apps/Walk"), QStringLiteral("Host.app"), info);
    fixture.writeApplication(QStringLiteral("Apps/Walk"), QStringLiteral("Host Beta.app"), info);
    fixture.writeApplication(QStringLiteral("Apps/Walk/Nested"), QStringLiteral("Host.app"), info);
    fixture.writeApplication(QStringLiteral("Apps/Deep/A/Deep"), QStringLiteral("Host.app"), info);
    fixture.writeRegistry(fixture.rooted(QStringLiteral("Location=@/Apps/Walk\nLocation=@/Apps/Deep\n")));
    fixture.writePackage(rule());

    const auto outcome = PinverkSearch(fixture.environment()).run(*Bundle::open(fixture.packageFolder()));
    QCOMPARE(describe(outcome.candidates),
        describe({ { fixture.rooted("@/Apps/Walk"), "Host Beta.app" },
            { fixture.rooted("@/Apps/Deep"), "A/Deep/Host.app" } }));
}

void TestPinverkSearch::versionFolding_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<quint64>("folded");

    QTest::newRow("8.0.3117") << "8.0.3117" << ((8ULL << 48) + (3117ULL << 16));
    QTest::newRow("8") << "8" << (8ULL << 48);
    QTest::newRow("1.2.3.4") << "1.2.3.4" << ((1ULL << 48) + (2ULL << 32) + (3ULL << 16) + 4);
    QTest::newRow("fifth part ignored") << "1.2.3.4.5" << ((1ULL << 48) + (2ULL << 32) + (3ULL << 16) + 4);
    QTest::newRow("65536 spills into the part before") << "1.65536" << (2ULL << 48);
    QTest::newRow("part that is no integer counts 0") << "2.1b.3" << ((2ULL << 48) + (3ULL << 16));
    QTest::newRow("blank part") << "2. 1" << (2ULL << 48);
    QTest::newRow("empty") << "" << 0ULL;
}

void TestPinverkSearch::versionFolding()
{
    QFETCH(QString, version);
    QFETCH(quint64, folded);
    QCOMPARE(PinverkSearch::foldVersion(version), folded);
}

void TestPinverkSearch::versionPredicateKeepsBundlesAtOrAboveAVersion()
{
    InstallerFixture fixture;
    const QStringList versions = { "7.9.9999", "8.0.3116", "8.0.3117", "8.1", "12" };
    QString profiler;
    for (const QString& version : versions) {
        fixture.writeApplication("Apps/" + version, "Host.app", InstallerFixture::info(HostId, version));
        profiler += fixture.rooted("Location: @/Apps/" + version + "/Host.app\n");
    }
    fixture.writeSystemProfiler(profiler);
    const quint64 minimum = PinverkSearch::foldVersion(QStringLiteral("8.0.3117"));
    fixture.writePackage(
        rule(QStringLiteral("CFBundleShortVersionString >= %1 AND CFBundleVersion >= %1").arg(minimum)));

    const auto outcome = PinverkSearch(fixture.environment()).run(*Bundle::open(fixture.packageFolder()));
    QStringList kept;
    for (const PinverkCandidate& candidate : outcome.candidates)
        kept << candidate.folder.section(u'/', -1);
    QCOMPARE(kept, QStringList({ "8.0.3117", "8.1", "12" }));
}

void TestPinverkSearch::predicateErrorsRemoveCandidates_data()
{
    QTest::addColumn<QVariant>("predicate");
    QTest::newRow("syntax error") << QVariant(QStringLiteral("CFBundleIdentifier == "));
    QTest::newRow("evaluation error")
        << QVariant(QStringLiteral("CFBundleShortVersionString BEGINSWITH '8'"));
    QTest::newRow("missing predicate") << QVariant();
}

void TestPinverkSearch::predicateErrorsRemoveCandidates()
{
    QFETCH(QVariant, predicate);
    InstallerFixture fixture;
    const QVariantMap info = InstallerFixture::info(HostId, QStringLiteral("8.0"));
    fixture.writeApplication("Apps/One", "Host.app", info);
    fixture.writeApplication("Apps/Two", "Host.app", info);
    fixture.writeSystemProfiler(
        fixture.rooted("Location: @/Apps/One/Host.app\nLocation: @/Apps/Two/Host.app\n"));
    QVariantMap map = rule();
    map.remove(QStringLiteral("Info.plist Predicate"));
    if (predicate.isValid())
        map.insert(QStringLiteral("Info.plist Predicate"), predicate);
    fixture.writePackage(map);

    LogCapture log;
    const auto outcome = PinverkSearch(fixture.environment()).run(*Bundle::open(fixture.packageFolder()));
    QVERIFY(outcome.candidates.isEmpty());
    QVERIFY(!outcome.fillList);
    QCOMPARE(log.entries().size(), 2);
    QVERIFY(log.entries().at(0).startsWith(fixture.rooted("@/Apps/Two/Host.app: ")));
    QVERIFY(log.entries().at(1).startsWith(fixture.rooted("@/Apps/One/Host.app: ")));
}

void TestPinverkSearch::perCandidateErrorsRemoveOnlyThatCandidate()
{
    InstallerFixture fixture;
    fixture.writeApplication("Apps/Good", "Host.app", InstallerFixture::info(HostId, "8.0"));
    fixture.writeApplication("Apps/Other", "Host.app", InstallerFixture::info("com.example.other", "8.0"));
    QVariantMap numericVersion = InstallerFixture::info(HostId, "8.0");
    numericVersion.insert(QStringLiteral("CFBundleVersion"), 8);
    fixture.writeApplication("Apps/Numeric", "Host.app", numericVersion);
    InstallerFixture::writeFile(
        fixture.rooted("@/Apps/Broken/Host.app/Contents/Info.plist"), "<plist><dict><key>");
    QDir().mkpath(fixture.rooted("@/Apps/NoInfo/Host.app"));
    fixture.writeSystemProfiler(
        fixture.rooted("Location: @/Apps/Good/Host.app\nLocation: @/Apps/Other/Host.app\n"
                       "Location: @/Apps/Numeric/Host.app\nLocation: @/Apps/Broken/Host.app\n"
                       "Location: @/Apps/NoInfo/Host.app\nLocation: @/Apps/Absent/Host.app\n"));
    fixture.writePackage(rule());

    LogCapture log;
    const auto outcome = PinverkSearch(fixture.environment()).run(*Bundle::open(fixture.packageFolder()));
    QCOMPARE(describe(outcome.candidates), describe({ { fixture.rooted("@/Apps/Good"), "Host.app" } }));
    // The numeric version, the broken and the missing dictionary are logged; a predicate that is
    // false and a bundle that is not there are not.
    QCOMPARE(log.entries().size(), 3);
    QVERIFY(log.entries().join('\n').contains("CFBundleVersion is not a text"));
}

void TestPinverkSearch::rules_data()
{
    QTest::addColumn<QVariant>("rule");
    QTest::addColumn<bool>("found");
    QTest::addColumn<bool>("fillList");

    QVariantMap noScriptName = rule();
    noScriptName.remove(QStringLiteral("Target Path Shell Script Name"));
    QVariantMap noBundleRegex = rule();
    noBundleRegex.remove(QStringLiteral("Application Bundle Name Regex"));
    QVariantMap badBundleRegex = rule();
    badBundleRegex.insert(QStringLiteral("Application Bundle Name Regex"), QStringLiteral("Host(\\.app"));

    QTest::newRow("complete rule") << QVariant(rule()) << true << true;
    QTest::newRow("no script name: found, list not filled") << QVariant(noScriptName) << true << false;
    QTest::newRow("no rule file") << QVariant() << false << false;
    QTest::newRow("rule not a dictionary") << QVariant(QStringLiteral("Host.app")) << false << false;
    QTest::newRow("no bundle regex") << QVariant(noBundleRegex) << false << false;
    QTest::newRow("bundle regex that does not compile") << QVariant(badBundleRegex) << false << false;
}

void TestPinverkSearch::rules()
{
    QFETCH(QVariant, rule);
    QFETCH(bool, found);
    QFETCH(bool, fillList);

    InstallerFixture fixture;
    fixture.writeApplication("Apps/One", "Host.app", InstallerFixture::info(HostId, "8.0"));
    fixture.writeSystemProfiler(fixture.rooted("Location: @/Apps/One/Host.app\n"));
    fixture.writePackage(rule);

    const auto outcome = PinverkSearch(fixture.environment()).run(*Bundle::open(fixture.packageFolder()));
    QCOMPARE(outcome.candidates.size(), found ? 1 : 0);
    QCOMPARE(outcome.fillList, fillList);
}

// Lines of a registry file or tool output, as the sources read them: a visit that answers false or a
// cancel ends the reading (false), the cancel looked at before the first line and every 1,024 lines.
void TestPinverkSearch::toolOutputLines_data()
{
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<int>("stopAfter"); // lines the visit accepts before it answers false; -1: all
    QTest::addColumn<int>("cancelAfter"); // lines visited before the cancel; -1: none
    QTest::addColumn<QStringList>("visited");
    QTest::addColumn<bool>("completed");

    const QByteArray mixed("a\r\nb\n\nc\r\r\n\xff\xfe"
                           "d");
    const QStringList mixedLines { "a", "b", "", "c\r", QString::fromUtf8("\xEF\xBF\xBD\xEF\xBF\xBD") + "d" };
    QByteArray numbered;
    QStringList numberedLines;
    for (int i = 0; i < 2100; ++i) {
        numbered += QByteArray::number(i) + '\n';
        numberedLines << QString::number(i);
    }
    numberedLines << QString();

    QTest::newRow("carriage returns, an empty line, invalid UTF-8")
        << mixed << -1 << -1 << mixedLines << true;
    QTest::newRow("trailing line feed: a last empty line")
        << QByteArray("x\n") << -1 << -1 << QStringList { "x", "" } << true;
    QTest::newRow("visit answering false") << mixed << 2 << -1 << mixedLines.mid(0, 3) << false;
    QTest::newRow("cancelled before the first line") << mixed << -1 << 0 << QStringList() << false;
    QTest::newRow("cancelled after 1,000 lines: read to line 1,024")
        << numbered << -1 << 1000 << numberedLines.mid(0, 1024) << false;
    QTest::newRow("2,100 lines, no cancel") << numbered << -1 << -1 << numberedLines << true;
}

void TestPinverkSearch::toolOutputLines()
{
    QFETCH(QByteArray, output);
    QFETCH(int, stopAfter);
    QFETCH(int, cancelAfter);
    QFETCH(QStringList, visited);
    QFETCH(bool, completed);

    Quarel::TaskCancellation cancellation;
    if (cancelAfter == 0)
        cancellation.cancel();
    QStringList seen;
    const bool result = PinverkSearch::forEachLine(output, &cancellation, [&](const QString& line) {
        seen << line;
        if (seen.size() == cancelAfter)
            cancellation.cancel();
        return seen.size() != stopAfter + 1;
    });
    QCOMPARE(seen, visited);
    QCOMPARE(result, completed);
    // Without a cancellation every line is read.
    QStringList all;
    QVERIFY(PinverkSearch::forEachLine(output, nullptr, [&all](const QString& line) {
        all << line;
        return true;
    }));
    QCOMPARE(all.size(), output.count('\n') + 1);
}

// A system profiler that floods its output or never ends counts as one without output: the search
// goes on to the launch-services dump. A search still running long after the tool's limit is
// cancelled and reported.
void TestPinverkSearch::runawaySystemProfilerGivesWay_data()
{
    QTest::addColumn<QString>("script");
    QTest::newRow("floods its output") << "cat /dev/zero";
    QTest::newRow("never ends, after a line")
        << "echo '      Location: @/Apps/Two/Host.app'; exec sleep 1000";
}

void TestPinverkSearch::runawaySystemProfilerGivesWay()
{
    QFETCH(QString, script);
    InstallerFixture fixture;
    for (const char* folder : { "Apps/One", "Apps/Two" })
        fixture.writeApplication(QLatin1String(folder), QStringLiteral("Host.app"),
            InstallerFixture::info(HostId, QStringLiteral("8.0")));
    fixture.writeSystemProfilerScript(fixture.rooted(script));
    fixture.writeLaunchServicesRegister(
        fixture.rooted(QStringLiteral("bundle id:            1\n    path:          @/Apps/One/Host.app\n")));
    fixture.writePackage(rule());
    Quarel::InstallerEnvironment environment = fixture.environment();
    environment.commandLimits.time = std::chrono::seconds(2);

    Quarel::TaskCancellation cancellation;
    PinverkSearch::Outcome outcome;
    const std::unique_ptr<QThread> search(QThread::create([&] {
        outcome = PinverkSearch(environment, &cancellation).run(*Bundle::open(fixture.packageFolder()));
    }));
    search->start();
    const bool ended = search->wait(QDeadlineTimer(SearchBound));
    if (!ended) {
        cancellation.cancel();
        search->wait();
    }
    QVERIFY2(ended, "the system profiler was not ended at its time limit");
    QCOMPARE(describe(outcome.candidates), fixture.rooted(QStringLiteral("@/Apps/One | Host.app")));
}

// The registry offers a folder once, a system tool a folder with a bundle name once; each names at
// most 1,000 of them (the README's cap, the last taken and the first refused): a source naming more
// offers none, and the next one is asked.
void TestPinverkSearch::candidateFolders_data()
{
    QTest::addColumn<QString>("registry"); // null: no registry file
    QTest::addColumn<QString>("profiler"); // null: no tool
    QTest::addColumn<QString>("launchServices"); // null: no tool
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("refusedSources");

    QString named999;
    QString named1000;
    for (int i = 0; i < 999; ++i)
        named999 += QStringLiteral("Location=@/Apps/None%1\n").arg(i);
    named1000 = named999 + QStringLiteral("Location=@/Apps/None999\n");
    const QString none;
    const QString profiler = QStringLiteral("      Location: @/Apps/Three/Host.app\n");
    const QString dual = QStringLiteral("      Location: @/Apps/Dual/Host.app\n"
                                        "      Location: @/Apps/Dual/Host Beta.app\n");
    const QString launchServices
        = QStringLiteral("bundle id: 1\n    path: @/Apps/Both/Host.app\n    path: @/Apps/Both//Host.app/\n"
                         "    path: @/Apps/Both/Host Beta.app\n");
    // 999 candidates in folders without the application, by pairs of bundle names in 500 folders.
    QString pairs999;
    for (int i = 0; i < 999; ++i) {
        pairs999 += QStringLiteral("      Location: @/Apps/None%1/%2\n")
                        .arg(i / 2)
                        .arg(i % 2 ? QStringLiteral("Host Beta.app") : QStringLiteral("Host.app"));
    }

    QTest::newRow("registry naming one folder twice")
        << "Location=@/Apps/One\nLocation=@/Apps/One\r\nLocation=@/Apps/One\n"
        << none << none << QStringList { "@/Apps/One|Host.app" } << 0;
    QTest::newRow("profiler naming one folder twice")
        << none << "      Location: @/Apps/Two/Host.app\n      Location: @/Apps/Two/Host.app\n"
        << none << QStringList { "@/Apps/Two|Host.app" } << 0;
    QTest::newRow("profiler naming two bundles in one folder, the first absent")
        << none << dual << none << QStringList { "@/Apps/Dual|Host Beta.app" } << 0;
    QTest::newRow("launch services naming two bundles in one folder, one of them twice")
        << none << none << launchServices
        << QStringList { "@/Apps/Both|Host.app", "@/Apps/Both|Host Beta.app" } << 0;
    QTest::newRow("registry naming 1000 folders, the last holding the application")
        << named999 + "Location=@/Apps/One\n"
        << profiler << none << QStringList { "@/Apps/One|Host.app" } << 0;
    QTest::newRow("registry naming 1001 folders: the profiler is asked")
        << named1000 + "Location=@/Apps/One\n"
        << profiler << none << QStringList { "@/Apps/Three|Host.app" } << 1;
    QTest::newRow("registry naming 1001 folders, the first holding the application")
        << "Location=@/Apps/One\n" + named1000 << profiler << none << QStringList { "@/Apps/Three|Host.app" }
        << 1;
    QTest::newRow("profiler naming 1000 candidates, the last found")
        << none << pairs999 + "      Location: @/Apps/Dual/Host Beta.app\n"
        << launchServices << QStringList { "@/Apps/Dual|Host Beta.app" } << 0;
    QTest::newRow("profiler naming 1001 candidates in 501 folders: launch services asked")
        << none << pairs999 + dual << launchServices
        << QStringList { "@/Apps/Both|Host.app", "@/Apps/Both|Host Beta.app" } << 1;
}

void TestPinverkSearch::candidateFolders()
{
    QFETCH(QString, registry);
    QFETCH(QString, profiler);
    QFETCH(QString, launchServices);
    QFETCH(QStringList, expected);
    QFETCH(int, refusedSources);
    InstallerFixture fixture;
    const QVariantMap info = InstallerFixture::info(HostId, QStringLiteral("8.0"));
    for (const char* folder : { "Apps/One", "Apps/Two", "Apps/Three", "Apps/Both" })
        fixture.writeApplication(QLatin1String(folder), QStringLiteral("Host.app"), info);
    for (const char* folder : { "Apps/Dual", "Apps/Both" })
        fixture.writeApplication(QLatin1String(folder), QStringLiteral("Host Beta.app"), info);
    if (!registry.isNull())
        fixture.writeRegistry(fixture.rooted(registry));
    if (!profiler.isNull())
        fixture.writeSystemProfiler(fixture.rooted(profiler));
    if (!launchServices.isNull())
        fixture.writeLaunchServicesRegister(fixture.rooted(launchServices));
    fixture.writePackage(rule());
    const LogCapture log;

    const auto outcome = PinverkSearch(fixture.environment()).run(*Bundle::open(fixture.packageFolder()));
    QStringList found;
    for (const PinverkCandidate& candidate : outcome.candidates)
        found << candidate.folder + u'|' + candidate.bundleName;
    QCOMPARE(found, fixture.rooted(expected.join(u'\n')).split(u'\n'));
    QCOMPARE(log.entries().filter(QStringLiteral("more than 1000")).size(), refusedSources);
}

// A registry file under its cap whose 1.2 million lines name the one folder that holds the
// application: the folder is walked once, and the file read line by line (memory grows by the file,
// not by a list of its lines). Quietly 1 s of processor time, 2.3 s on a busy 8-core machine; a read
// that copies the rest of the file for each line takes hours. The bound: 15 s.
void TestPinverkSearch::registryFloodIsReadQuickly()
{
    constexpr qint64 FloodMilliseconds = 15000;
    InstallerFixture fixture;
    fixture.writeApplication(
        QStringLiteral("Apps/One"), QStringLiteral("Host.app"), InstallerFixture::info(HostId, "8.0"));
    const QByteArray line = fixture.rooted(QStringLiteral("Location=@/Apps/One\n")).toUtf8();
    const QByteArray registry = line.repeated(1200000);
    QVERIFY(registry.size() <= 64 * 1024 * 1024);
    QVERIFY(InstallerFixture::writeFile(fixture.environment().registryFile, registry));
    fixture.writePackage(rule());

    const PeakGrowth growth;
    QVERIFY(growth.isMeasuring());
    const qint64 start = threadProcessorMilliseconds();
    const auto outcome = PinverkSearch(fixture.environment()).run(*Bundle::open(fixture.packageFolder()));
    const qint64 elapsed = threadProcessorMilliseconds() - start;
    const qint64 grownMegabytes = growth.kilobytes() / 1024;
    qInfo("1.2 million lines: %lld ms, grew %lld MB", elapsed, grownMegabytes);
    QCOMPARE(describe(outcome.candidates), fixture.rooted(QStringLiteral("@/Apps/One | Host.app")));
    QVERIFY2(elapsed < FloodMilliseconds * CostAllowance, qPrintable(QStringLiteral("%1 ms").arg(elapsed)));
    // The file itself is held while it is read. AddressSanitizer keeps the freed line of every read in
    // its quarantine (up to 256 MB) instead of reusing it.
    qint64 allowedMegabytes = registry.size() / (1024 * 1024) + 64;
#if defined(__SANITIZE_ADDRESS__)
    allowedMegabytes += 256;
#endif
    QVERIFY2(grownMegabytes < allowedMegabytes * CostAllowance,
        qPrintable(QStringLiteral("grew %1 MB").arg(grownMegabytes)));
}

// A cancel ends the search in every source, with no candidate: one that came before the search starts,
// and one that comes while a folder the registry names is walked (a tree of 4,000 folders without the
// application, walked through 999 links to it, would take the search many seconds).
void TestPinverkSearch::cancelEndsTheSearch_data()
{
    QTest::addColumn<bool>("beforeStart");
    QTest::newRow("cancelled before the search") << true;
    QTest::newRow("cancelled while the registry's folders are walked") << false;
}

void TestPinverkSearch::cancelEndsTheSearch()
{
    QFETCH(bool, beforeStart);
    InstallerFixture fixture;
    const QVariantMap info = InstallerFixture::info(HostId, QStringLiteral("8.0"));
    fixture.writeApplication(QStringLiteral("Apps/One"), QStringLiteral("Host.app"), info);
    QString registry = QStringLiteral("Location=@/Apps/One\n");
    if (!beforeStart) {
        for (int i = 0; i < 4000; ++i)
            QVERIFY(QDir().mkpath(fixture.root() + QStringLiteral("/Tree/a/b/c/d%1").arg(i)));
        registry.clear();
        for (int i = 0; i < 999; ++i) {
            const QString link = QStringLiteral("/Link%1").arg(i);
            QVERIFY(QFile::link(fixture.root() + QStringLiteral("/Tree"), fixture.root() + link));
            registry += QStringLiteral("Location=@") + link + u'\n';
        }
        registry += QStringLiteral("Location=@/Apps/One\n");
    }
    fixture.writeRegistry(fixture.rooted(registry));
    fixture.writeLaunchServicesRegister(
        fixture.rooted(QStringLiteral("bundle id:            1\n    path:          @/Apps/One/Host.app\n")));
    fixture.writePackage(rule());

    Quarel::TaskCancellation cancellation;
    if (beforeStart)
        cancellation.cancel();
    PinverkSearch::Outcome outcome;
    std::atomic<bool> started = false;
    const std::unique_ptr<QThread> search(QThread::create([&] {
        started = true;
        outcome
            = PinverkSearch(fixture.environment(), &cancellation).run(*Bundle::open(fixture.packageFolder()));
    }));
    search->start();
    if (!beforeStart) {
        QTRY_VERIFY(started);
        QTest::qWait(100);
        cancellation.cancel();
    }
    // Quietly the search ends within milliseconds of the cancel; without it, the walk takes minutes.
    const bool ended = search->wait(QDeadlineTimer(std::chrono::seconds(10) * int(CostAllowance)));
    if (!ended)
        search->wait();
    QVERIFY2(ended, "the search went on after the cancel");
    QCOMPARE(describe(outcome.candidates), QString());
}

// A cancel that comes while the candidates are filtered ends the search with no candidate, not even
// those the filter has judged or has still to judge. The filter takes the candidates from the last:
// the broken information dictionary of the last one is logged first, and the log entry cancels.
void TestPinverkSearch::cancelWhileFilteringEndsTheSearch_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QStringList>("kept");
    QTest::newRow("not cancelled") << false << QStringList { "One", "Two" };
    QTest::newRow("cancelled after the first candidate") << true << QStringList();
}

void TestPinverkSearch::cancelWhileFilteringEndsTheSearch()
{
    QFETCH(bool, cancel);
    QFETCH(QStringList, kept);
    InstallerFixture fixture;
    const QVariantMap info = InstallerFixture::info(HostId, QStringLiteral("8.0"));
    fixture.writeApplication(QStringLiteral("Apps/One"), QStringLiteral("Host.app"), info);
    fixture.writeApplication(QStringLiteral("Apps/Two"), QStringLiteral("Host.app"), info);
    InstallerFixture::writeFile(
        fixture.rooted(QStringLiteral("@/Apps/Broken/Host.app/Contents/Info.plist")), "<plist><dict><key>");
    fixture.writeSystemProfiler(fixture.rooted(QStringLiteral(
        "Location: @/Apps/One/Host.app\nLocation: @/Apps/Two/Host.app\nLocation: @/Apps/Broken/Host.app\n")));
    fixture.writePackage(rule());

    Quarel::TaskCancellation cancellation;
    Quarel::TaskCancellation unused;
    const CancelOnLog cancelOnLog(cancel ? &cancellation : &unused);
    const auto outcome
        = PinverkSearch(fixture.environment(), &cancellation).run(*Bundle::open(fixture.packageFolder()));
    QStringList found;
    for (const PinverkCandidate& candidate : outcome.candidates)
        found << candidate.folder.section(u'/', -1);
    QCOMPARE(found, kept);
    QCOMPARE(outcome.fillList, !kept.isEmpty());
    QCOMPARE(cancellation.isCancelled(), cancel);
}

QTEST_GUILESS_MAIN(TestPinverkSearch)
#include "tst_pinverksearch.moc"
