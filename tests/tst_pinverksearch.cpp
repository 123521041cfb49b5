#include "installer/IcuRegex.h"
#include "installer/PinverkSearch.h"
#include "installer/PropertyList.h"
#include "installer/TaskCancellation.h"

#include "inc/OutsideFileLimits.h"

#include "support/CostAllowance.h"
#include "support/InstallerFixture.h"
#include "support/ThreadProcessorTime.h"

#include <QThread>
#include <QtTest>
#include <chrono>
#include <memory>
#include <unistd.h>

using Quarel::Bundle;
using Quarel::PinverkCandidate;
using Quarel::PinverkSearch;
namespace Limits = Quarel::OutsideFileLimits;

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

// Captures what the search writes to the system log; other messages go on as before.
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
    static void handler(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (type == QtWarningMsg)
            s_entries << message;
        else if (s_previous)
            s_previous(type, context, message);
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

// The candidates as "folder|bundle", the fixture's root written "@".
QStringList candidatesOf(const InstallerFixture& fixture, const QList<PinverkCandidate>& candidates)
{
    QStringList found;
    for (const PinverkCandidate& candidate : candidates)
        found << QString(candidate.folder).replace(fixture.root(), QStringLiteral("@")) + u'|'
                + candidate.bundleName;
    return found;
}

// The patterns the search matches a tool's lines with, as the rule's bundle expression makes them.
const QString LocationPattern = QStringLiteral("^\\s*Location\\:\\s+(.+)/(Host( Beta)?\\.app?)$");
const QString PathPattern = QStringLiteral("^\\s+path\\:\\s*(.+)/(Host( Beta)?\\.app)/?$");
const QString RecordStartPattern = QStringLiteral("^\\s*bundle\\s*id\\:\\s*.+$");
// Where a pattern meets white space it can split two ways, this many spaces make it backtrack for about
// a second (in time that grows with their square).
const QString Spaces = QString(8000, u' ');

// An XML information dictionary with the identifier the rule asks for, of `elements` elements (as the
// caps count them) and, when `bytes` is given, of exactly that many bytes.
// A binary information dictionary of `objects` objects, counted as the caps count them: the dictionary,
// its two keys and their values, and the trues of the array.
QByteArray binaryInfoOfSize(qint64 objects)
{
    constexpr qint64 FixedObjects = 5;
    const QVariantMap info { { QStringLiteral("CFBundleIdentifier"), HostId },
        { QStringLiteral("Padding"), QVariantList(qsizetype(objects - FixedObjects), true) } };
    return Quarel::PropertyList::toBinary(info);
}

QByteArray infoOfSize(qint64 elements, qint64 bytes = 0)
{
    const QByteArray head
        = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>CFBundleIdentifier</key>"
          "<string>com.example.host</string><key>Padding</key><array><string>";
    const QByteArray tail = "</string></array></dict></plist>";
    constexpr qint64 FixedElements = 7; // plist, dict, two keys, two strings, array
    QByteArray trues = QByteArray("<true/>").repeated(qsizetype(elements - FixedElements));
    QByteArray info = head + tail.left(9) + trues + tail.mid(9);
    if (bytes > 0)
        info.insert(head.size(), QByteArray(qsizetype(bytes - info.size()), 'a'));
    return info;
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
    void lineCaps_data();
    void lineCaps();
    void matchGuards_data();
    void matchGuards();
    void runawayLines_data();
    void runawayLines();
    void readingTimeOfASource();
    void registryWalks_data();
    void registryWalks();
    void informationDictionaries_data();
    void informationDictionaries();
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
// cancel ends the reading (false), the cancel looked at before the first line and every 1,024 lines. A
// line of more than 8,192 bytes (the README's cap, carriage return included) is passed over.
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
    const QByteArray longest(8192, 'a');
    QTest::newRow("lines of 8,192 bytes read, of 8,193 passed over")
        << longest + "\n" + QByteArray(8193, 'b') + "\n" + QByteArray(8191, 'c') + "\r\nd" << -1 << -1
        << QStringList { QString(8192, u'a'), QString(8191, u'c'), "d" } << true;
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
    // Without a cancellation every line is read, but one that is too long.
    QStringList all;
    QVERIFY(PinverkSearch::forEachLine(output, nullptr, [&all](const QString& line) {
        all << line;
        return true;
    }));
    qsizetype tooLong = 0;
    for (const QByteArray& line : output.split('\n'))
        tooLong += line.size() > Limits::SourceLineBytes;
    QCOMPARE(all.size(), output.count('\n') + 1 - tooLong);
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

// The lines of a source, each cap at its value (the README's: 100,000 lines of the registry, 4,000,000
// of a tool's output, counted as line feeds and a last line without one): a source with more offers
// none, and the next one is asked. The registry of 64 MiB of one-character lines (4 s to read before)
// is refused for its lines before any is read.
void TestPinverkSearch::lineCaps_data()
{
    QTest::addColumn<QByteArray>("registry"); // null: no registry file
    QTest::addColumn<QByteArray>("profiler"); // null: no tool
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("logged");

    const QByteArray registryLine("Location=@/Apps/One");
    const QByteArray profilerLine("      Location: @/Apps/Three/Host.app");
    const QByteArray none;
    const QStringList fromRegistry { "@/Apps/One|Host.app" };
    const QStringList fromProfiler { "@/Apps/Three|Host.app" };
    const QStringList fromLaunchServices { "@/Apps/Two|Host.app" };
    QTest::newRow("registry of 100,000 lines, the last naming the folder")
        << QByteArray("x\n").repeated(99999) + registryLine + '\n'
        << profilerLine << fromRegistry << QString();
    QTest::newRow("registry of 100,000 lines, the last without a line feed")
        << QByteArray("x\n").repeated(99999) + registryLine << profilerLine << fromRegistry << QString();
    QTest::newRow("registry of 100,001 lines: the profiler is asked")
        << QByteArray("x\n").repeated(100000) + registryLine << profilerLine << fromProfiler
        << "Installer registry file: more than 100000 lines, none taken";
    QTest::newRow("registry of 64 MiB of one-character lines")
        << QByteArray("x\n").repeated(32 * 1024 * 1024) << profilerLine << fromProfiler
        << "Installer registry file: more than 100000 lines, none taken";
    QTest::newRow("profiler output of 4,000,000 lines")
        << none << QByteArray(3999999, '\n') + profilerLine << fromProfiler << QString();
    QTest::newRow("profiler output of 4,000,001 lines: launch services asked")
        << none << QByteArray(4000000, '\n') + profilerLine << fromLaunchServices
        << "System profiler: more than 4000000 lines, none taken";
}

void TestPinverkSearch::lineCaps()
{
    QFETCH(QByteArray, registry);
    QFETCH(QByteArray, profiler);
    QFETCH(QStringList, expected);
    QFETCH(QString, logged);
    InstallerFixture fixture;
    const QVariantMap info = InstallerFixture::info(HostId, QStringLiteral("8.0"));
    for (const char* folder : { "Apps/One", "Apps/Two", "Apps/Three" })
        fixture.writeApplication(QLatin1String(folder), QStringLiteral("Host.app"), info);
    const QByteArray root = fixture.root().toUtf8();
    if (!registry.isNull())
        QVERIFY(InstallerFixture::writeFile(fixture.environment().registryFile, registry.replace('@', root)));
    fixture.writeSystemProfiler(QString());
    QVERIFY(InstallerFixture::writeFile(
        fixture.environment().systemProfiler + ".out", profiler.replace('@', root)));
    fixture.writeLaunchServicesRegister(fixture.rooted("bundle id: 1\n    path: @/Apps/Two/Host.app\n"));
    fixture.writePackage(rule());
    const LogCapture log;

    const auto outcome = PinverkSearch(fixture.environment()).run(*Bundle::open(fixture.packageFolder()));
    QCOMPARE(candidatesOf(fixture, outcome.candidates), expected);
    QCOMPARE(log.entries(), logged.isEmpty() ? QStringList() : QStringList { logged });
}

// ICU's own guards on a pattern that backtracks: a match stops at 1,000,000 steps (the README's cap: one
// stopped there took exactly that many), or at its first unit of 10,000 once the search is cancelled,
// and finds nothing. A line at the byte cap of a line, a long path behind 30 spaces of alignment, is
// matched well within the cap.
void TestPinverkSearch::matchGuards_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("cancelled");
    QTest::addColumn<bool>("matched");
    QTest::addColumn<qint64>("steps"); // -1: the match was not stopped

    QString longPath = QStringLiteral("    path:") + QString(30, u' ');
    while (longPath.size() < 8192 - 20)
        longPath += QStringLiteral("/abcdefghi");
    longPath += QString(8192 - 9 - longPath.size(), u'x') + QStringLiteral("/Host.app");
    QCOMPARE(longPath.toUtf8().size(), 8192);

    QTest::newRow("Location: and 8,000 spaces")
        << LocationPattern << "      Location:" + Spaces << false << false << qint64(1000000);
    QTest::newRow("the same, the search cancelled")
        << LocationPattern << "      Location:" + Spaces << true << false << qint64(10000);
    QTest::newRow("path: and 8,000 spaces")
        << PathPattern << "    path:" + Spaces << false << false << qint64(1000000);
    QTest::newRow("bundle id: and 8,000 spaces before a carriage return")
        << RecordStartPattern << "bundle id:" + Spaces + "a\rb" << false << false << qint64(1000000);
    QTest::newRow("a path line of 8,192 bytes") << PathPattern << longPath << false << true << qint64(-1);
}

void TestPinverkSearch::matchGuards()
{
    QFETCH(QString, pattern);
    QFETCH(QString, line);
    QFETCH(bool, cancelled);
    QFETCH(bool, matched);
    QFETCH(qint64, steps);
    Quarel::TaskCancellation cancellation;
    if (cancelled)
        cancellation.cancel();
    const Quarel::IcuRegex regex(pattern, false, &cancellation);
    QVERIFY(regex.isValid());
    QCOMPARE(regex.findIn(line), matched);
    QCOMPARE(regex.lastMatchStopped(), steps >= 0);
    if (steps >= 0)
        QCOMPARE(regex.lastMatchSteps(), steps);
    else
        QVERIFY(regex.lastMatchSteps() < Limits::RegexMatchSteps);
}

// Lines on which a tool's patterns backtrack (8,000 spaces where a path should be: about a second each
// before) are passed over at the step cap, counted in one log line, and the source is read on to the
// application's line. Their reading costs a fraction of a second more than as many lines of as many
// bytes that no pattern looks at (40 seconds before). A line of 64,000 spaces (36 s before) is over the
// byte cap of a line and never matched.
void TestPinverkSearch::runawayLines_data()
{
    QTest::addColumn<QString>("profiler"); // null: no tool
    QTest::addColumn<QString>("launchServices"); // null: no tool
    QTest::addColumn<QString>("logged");

    const QString none;
    const QString application = QStringLiteral("@/Apps/One/Host.app\n");
    QTest::newRow("profiler, 40 lines of Location: and 8,000 spaces")
        << ("      Location:" + Spaces + "\n").repeated(40) + "      Location: " + application << none
        << "System profiler: 40 lines passed over, matching each took more than 1000000 steps";
    QTest::newRow("launch services, 40 lines of path: and 8,000 spaces in a record")
        << none << "bundle id: 1\n" + ("    path:" + Spaces + "\n").repeated(40) + "    path: " + application
        << "Launch services: 40 lines passed over, matching each took more than 1000000 steps";
    QTest::newRow("launch services, 40 lines of bundle id: and 8,000 spaces before a carriage return")
        << none << ("bundle id:" + Spaces + "a\rb\n").repeated(40) + "bundle id: 1\n    path: " + application
        << "Launch services: 40 lines passed over, matching each took more than 1000000 steps";
    QTest::newRow("profiler, one line of 64,000 spaces")
        << "      Location:" + QString(64000, u' ') + "\n      Location: " + application << none << QString();
}

void TestPinverkSearch::runawayLines()
{
    QFETCH(QString, profiler);
    QFETCH(QString, launchServices);
    QFETCH(QString, logged);
    InstallerFixture fixture;
    fixture.writeApplication(
        QStringLiteral("Apps/One"), QStringLiteral("Host.app"), InstallerFixture::info(HostId, "8.0"));
    fixture.writePackage(rule());
    // The same lines with their white space made visible: no pattern looks at them.
    const auto benign = [](QString output) {
        return output.replace(QStringLiteral("Location:   "), QStringLiteral("Location-xxx"))
            .replace(QStringLiteral("path:   "), QStringLiteral("path-xxx"))
            .replace(QStringLiteral("id:  "), QStringLiteral("id-xx"));
    };
    const auto search = [&](const QString& profilerOutput, const QString& launchServicesOutput) {
        if (!profilerOutput.isNull())
            fixture.writeSystemProfiler(fixture.rooted(profilerOutput));
        if (!launchServicesOutput.isNull())
            fixture.writeLaunchServicesRegister(fixture.rooted(launchServicesOutput));
        const qint64 start = threadProcessorMilliseconds();
        const auto outcome = PinverkSearch(fixture.environment()).run(*Bundle::open(fixture.packageFolder()));
        const qint64 cost = threadProcessorMilliseconds() - start;
        if (candidatesOf(fixture, outcome.candidates) != QStringList { "@/Apps/One|Host.app" })
            return qint64(-1);
        return cost;
    };

    const LogCapture log;
    const qint64 hostile = search(profiler, launchServices);
    QCOMPARE(log.entries(), logged.isEmpty() ? QStringList() : QStringList { logged });
    const qint64 plain = search(benign(profiler), benign(launchServices));
    QVERIFY2(hostile >= 0 && plain >= 0, "the application's line was not found");
    qInfo("%lld ms, as many plain lines %lld ms", hostile, plain);
    QVERIFY2(
        hostile - plain < 3000 * CostAllowance, qPrintable(QStringLiteral("%1 ms").arg(hostile - plain)));
}

// Matches under ICU's unit of 10,000 steps are not counted by its guard, however many lines hold one:
// 450,000 lines of Location: and 125 spaces (63 MB) took 50 s. Reading a source stops at its budget of
// processor time (10 s by default, 1 s here), and the source offers none.
void TestPinverkSearch::readingTimeOfASource()
{
    InstallerFixture fixture;
    const QVariantMap info = InstallerFixture::info(HostId, QStringLiteral("8.0"));
    fixture.writeApplication(QStringLiteral("Apps/One"), QStringLiteral("Host.app"), info);
    fixture.writeApplication(QStringLiteral("Apps/Two"), QStringLiteral("Host.app"), info);
    fixture.writeSystemProfiler(QString());
    const QByteArray flood = ("      Location:" + QByteArray(125, ' ') + '\n').repeated(450000)
        + fixture.rooted("      Location: @/Apps/One/Host.app\n").toUtf8();
    QVERIFY(flood.size() <= Limits::ToolOutputBytes);
    QVERIFY(InstallerFixture::writeFile(fixture.environment().systemProfiler + ".out", flood));
    fixture.writeLaunchServicesRegister(fixture.rooted("bundle id: 1\n    path: @/Apps/Two/Host.app\n"));
    fixture.writePackage(rule());
    const LogCapture log;

    Quarel::InstallerEnvironment environment = fixture.environment();
    environment.sourceReadingTime = std::chrono::seconds(1);
    const qint64 start = threadProcessorMilliseconds();
    const auto outcome = PinverkSearch(environment).run(*Bundle::open(fixture.packageFolder()));
    const qint64 cost = threadProcessorMilliseconds() - start;
    qInfo("%lld ms", cost);
    QCOMPARE(candidatesOf(fixture, outcome.candidates), QStringList { "@/Apps/Two|Host.app" });
    QCOMPARE(log.entries(),
        QStringList { "System profiler: reading it took more than 1000 ms of processor time, none taken" });
    // The reading's 1 s, the tool's output taken in (1.3 s quietly) and the launch-services dump, on a
    // busy machine.
    QVERIFY2(cost < 10000 * CostAllowance, qPrintable(QStringLiteral("%1 ms").arg(cost)));
}

// The walks of the folders the registry names look 16 levels deep and list 20,000 entries in all (the
// README's caps, the last taken and the first refused); a registry whose walks would list more offers
// none. The walk of /usr took 6 s.
void TestPinverkSearch::registryWalks_data()
{
    QTest::addColumn<QString>("bundle"); // below <root>/Walk; null: none
    QTest::addColumn<int>("otherEntries"); // files beside the bundle in <root>/Walk
    QTest::addColumn<QString>("named"); // the folder the registry names
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("logged");

    QString sixteen;
    for (int level = 1; level < 16; ++level)
        sixteen += QStringLiteral("L%1/").arg(level);
    const QStringList fromProfiler { "@/Apps/Three|Host.app" };
    QTest::newRow("the bundle 16 levels below the named folder")
        << sixteen + "Host.app" << 0 << "@/Walk" << QStringList { "@/Walk|" + sixteen + "Host.app" }
        << QString();
    QTest::newRow("17 levels below: not found, the profiler is asked")
        << sixteen + "L16/Host.app" << 0 << "@/Walk" << fromProfiler << QString();
    QTest::newRow("20,000 entries listed, one of them the bundle")
        << "Host.app" << 19999 << "@/Walk" << QStringList { "@/Walk|Host.app" } << QString();
    QTest::newRow("20,001 entries: the profiler is asked")
        << "Host.app" << 20000 << "@/Walk" << fromProfiler
        << "Installer registry file: its folders hold more than 20000 entries, none taken";
    QTest::newRow("/usr") << QString() << 0 << "/usr" << fromProfiler << QString();
}

void TestPinverkSearch::registryWalks()
{
    QFETCH(QString, bundle);
    QFETCH(int, otherEntries);
    QFETCH(QString, named);
    QFETCH(QStringList, expected);
    QFETCH(QString, logged);
    InstallerFixture fixture;
    if (!bundle.isNull())
        QVERIFY(QDir().mkpath(fixture.rooted("@/Walk/" + bundle)));
    for (int i = 0; i < otherEntries; ++i)
        QVERIFY(
            InstallerFixture::writeFile(fixture.rooted(QStringLiteral("@/Walk/f%1").arg(i)), QByteArray()));
    fixture.writeApplication(
        QStringLiteral("Apps/Three"), QStringLiteral("Host.app"), InstallerFixture::info(HostId, "8.0"));
    fixture.writeRegistry(fixture.rooted("Location=" + named + "\n"));
    fixture.writeSystemProfiler(fixture.rooted("      Location: @/Apps/Three/Host.app\n"));
    PinverkSearch::Rule searchRule;
    searchRule.bundleNameRegex = BundleRegex;
    searchRule.registryEntryRegex = RegistryRegex;
    const LogCapture log;

    QList<PinverkCandidate> candidates;
    const qint64 start = threadProcessorMilliseconds();
    const PinverkSearch search(fixture.environment());
    search.searchRegistry(searchRule, candidates);
    if (candidates.isEmpty())
        search.searchSystemProfiler(searchRule, candidates);
    const qint64 cost = threadProcessorMilliseconds() - start;
    QCOMPARE(candidatesOf(fixture, candidates), expected);
    if (named.startsWith(u'@'))
        QCOMPARE(log.entries(), logged.isEmpty() ? QStringList() : QStringList { logged });
    QVERIFY2(cost < 2000 * CostAllowance, qPrintable(QStringLiteral("%1 ms").arg(cost)));
}

// The information dictionaries of the candidates are read in turn, the last candidate's first, within
// 250,000 objects and 8 MiB together (the README's caps, the last taken and the first refused): from
// the first that would pass them, no candidate is kept. 300 candidates whose dictionaries each hold
// 250,000 objects took 42 s; one is read now. A binary list counts its objects as it expands.
void TestPinverkSearch::informationDictionaries_data()
{
    QTest::addColumn<QList<QByteArray>>("infos"); // of Apps/C0, Apps/C1, ... in the profiler's order
    QTest::addColumn<int>("kept"); // the last candidates kept
    QTest::addColumn<QString>("logged");

    constexpr qint64 MiB = 1024 * 1024;
    const QString notChecked
        = QStringLiteral("The information dictionaries of the candidates hold more "
                         "than 8388608 bytes or 250000 objects: %1 candidates not checked");
    QTest::newRow("125,000 and 125,000 objects")
        << QList<QByteArray> { infoOfSize(125000), infoOfSize(125000) } << 2 << QString();
    QTest::newRow("125,001 and 125,000 objects: the first candidate is not checked")
        << QList<QByteArray> { infoOfSize(125001), infoOfSize(125000) } << 1 << notChecked.arg(1);
    QTest::newRow("binary, 125,001 and 125,000 objects: the first candidate is not checked")
        << QList<QByteArray> { binaryInfoOfSize(125001), binaryInfoOfSize(125000) } << 1 << notChecked.arg(1);
    QTest::newRow("binary, 125,000 and 125,000 objects")
        << QList<QByteArray> { binaryInfoOfSize(125000), binaryInfoOfSize(125000) } << 2 << QString();
    QTest::newRow("4 MiB and 4 MiB") << QList<QByteArray> { infoOfSize(8, 4 * MiB), infoOfSize(8, 4 * MiB) }
                                     << 2 << QString();
    QTest::newRow("4 MiB and a byte, and 4 MiB: the first candidate is not checked")
        << QList<QByteArray> { infoOfSize(8, 4 * MiB + 1), infoOfSize(8, 4 * MiB) } << 1 << notChecked.arg(1);
    QTest::newRow("300 candidates of 250,000 objects each")
        << QList<QByteArray>(300, binaryInfoOfSize(250000)) << 1 << notChecked.arg(299);
}

void TestPinverkSearch::informationDictionaries()
{
    QFETCH(QList<QByteArray>, infos);
    QFETCH(int, kept);
    QFETCH(QString, logged);
    InstallerFixture fixture;
    QString profiler;
    QStringList expected;
    for (qsizetype i = 0; i < infos.size(); ++i) {
        const QString folder = QStringLiteral("@/Apps/C%1").arg(i);
        const QString info = fixture.rooted(folder + "/Host.app/Contents/Info.plist");
        // The same dictionary is written once and linked.
        if (i == 0 || infos.at(i) != infos.at(i - 1))
            QVERIFY(InstallerFixture::writeFile(info, infos.at(i)));
        else
            QVERIFY(QDir().mkpath(QFileInfo(info).path())
                && ::link(QFile::encodeName(
                              fixture.rooted(
                                  QStringLiteral("@/Apps/C%1/Host.app/Contents/Info.plist").arg(i - 1)))
                              .constData(),
                       QFile::encodeName(info).constData())
                    == 0);
        profiler += "      Location: " + folder + "/Host.app\n";
        if (i >= infos.size() - kept)
            expected << folder + "|Host.app";
    }
    fixture.writeSystemProfiler(fixture.rooted(profiler));
    fixture.writePackage(rule());
    const LogCapture log;

    const qint64 start = threadProcessorMilliseconds();
    const auto outcome = PinverkSearch(fixture.environment()).run(*Bundle::open(fixture.packageFolder()));
    const qint64 cost = threadProcessorMilliseconds() - start;
    QCOMPARE(candidatesOf(fixture, outcome.candidates), expected);
    QCOMPARE(log.entries(), logged.isEmpty() ? QStringList() : QStringList { logged });
#if defined(__SANITIZE_ADDRESS__)
    // Under the sanitizer alone libplist takes time that grows with the square of an XML list's size
    // (see tst_propertylist): only binary lists are timed there.
    if (infos.first().startsWith("<?xml"))
        return;
#endif
    QVERIFY2(cost < 3000 * CostAllowance, qPrintable(QStringLiteral("%1 ms").arg(cost)));
}

// A cancel ends the search with no candidate: one that came before the search starts, and one that
// comes once the system profiler has ended, while its lines are read (400,000 lines on which the
// pattern backtracks just under ICU's unit of steps, which the reading would take 10 s of processor
// time over before it gave up). The reading looks at the cancellation every 1,024 lines.
void TestPinverkSearch::cancelEndsTheSearch_data()
{
    QTest::addColumn<bool>("beforeStart");
    QTest::newRow("cancelled before the search") << true;
    QTest::newRow("cancelled while the system profiler's lines are read") << false;
}

void TestPinverkSearch::cancelEndsTheSearch()
{
    QFETCH(bool, beforeStart);
    InstallerFixture fixture;
    const QVariantMap info = InstallerFixture::info(HostId, QStringLiteral("8.0"));
    fixture.writeApplication(QStringLiteral("Apps/One"), QStringLiteral("Host.app"), info);
    fixture.writeRegistry(fixture.rooted(QStringLiteral("Location=@/Apps/One\n")));
    const QString ended = fixture.rooted(QStringLiteral("@/profiler-ended"));
    if (!beforeStart) {
        fixture.writeRegistry(QString());
        const QByteArray lines = ("      Location:" + QByteArray(125, ' ') + '\n').repeated(400000)
            + fixture.rooted("      Location: @/Apps/One/Host.app\n").toUtf8();
        QVERIFY(InstallerFixture::writeFile(fixture.rooted("@/profiler-lines"), lines));
        fixture.writeSystemProfilerScript(
            fixture.rooted(QStringLiteral("cat '@/profiler-lines'; touch '%1'").arg(ended)));
    }
    fixture.writeLaunchServicesRegister(
        fixture.rooted(QStringLiteral("bundle id:            1\n    path:          @/Apps/One/Host.app\n")));
    fixture.writePackage(rule());

    Quarel::TaskCancellation cancellation;
    if (beforeStart)
        cancellation.cancel();
    PinverkSearch::Outcome outcome;
    const std::unique_ptr<QThread> search(QThread::create([&] {
        outcome
            = PinverkSearch(fixture.environment(), &cancellation).run(*Bundle::open(fixture.packageFolder()));
    }));
    search->start();
    if (!beforeStart) {
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(ended), 30000);
        cancellation.cancel();
    }
    // Quietly the search ends within milliseconds of the cancel, a tenth of a second on a busy machine;
    // without it, the reading goes on to its 10 s of processor time.
    const bool endedInTime = search->wait(QDeadlineTimer(std::chrono::seconds(2) * int(CostAllowance)));
    if (!endedInTime)
        search->wait();
    QVERIFY2(endedInTime, "the search went on after the cancel");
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
