// The palette-info tool, run as a user runs it, and beside the picker's own load.

#include "config/CurrentCollection.h"
#include "config/Settings.h"
#include "extension/Global.h"
#include "inc/OutsideFileLimits.h"
#include "palette/MyPaletteWidget.h"
#include "palette/core/PaletteFileReader.h"

#include "collectionbuilder/CollectionBuilder.h"
#include "support/MeasuredRun.h"
#include "support/PickedFiles.h"
#include "support/TestFolder.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace Quarel;
using Quarel::Tools::CollectionBuilder;

namespace {

const QUuid Alpha(QStringLiteral("{a1000000-0000-0000-0000-0000000000a1}"));
const QUuid Beta(QStringLiteral("{b2000000-0000-0000-0000-0000000000b2}"));

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

// The tool reads the user's settings store from the folder given.
Run runTool(const QStringList& arguments, const QString& settingsFolder)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), settingsFolder);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(PALETTE_INFO_PATH), arguments);
    Run run;
    if (!process.waitForFinished(30000))
        return run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

const QByteArray OneChip
    = "<velk-palette version=\"3.0\" system=\"multi-collection\"><description>Hall</description>"
      "<chips><chip row=\"1\" col=\"4\"><entry uuid-of-collection=\"{a1000000-0000-0000-0000-"
      "0000000000a1}\" page-index=\"3\" row-index=\"1\" color-code=\"A-1\"/></chip></chips>"
      "</velk-palette>\n";

// A palette file whose chips element holds `unit` as often as the palette cap leaves room for,
// after `prologue`.
QByteArray upToTheCap(const QByteArray& prologue, const QByteArray& unit,
    const QByteArray& root = "<velk-palette version=\"3.0\" system=\"multi-collection\">")
{
    const QByteArray open = prologue + root + "<description>Hall</description><chips>";
    const QByteArray close = "</chips></velk-palette>\n";
    const qsizetype room = OutsideFileLimits::PaletteFileBytes - open.size() - close.size();
    return open + unit.repeated(room / unit.size()) + close;
}

} // namespace

class TestPaletteInfo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void printsAnAcceptedFile();
    void reportsWhyAFileIsRejected_data();
    void reportsWhyAFileIsRejected();
    void refusesWhatIsNoFile_data();
    void refusesWhatIsNoFile();
    void answersAsThePickerLoads_data();
    void answersAsThePickerLoads();
    void filesUnderTheCapStayCheap_data();
    void filesUnderTheCapStayCheap();
    void usage();

private:
    TestFolder m_folder;
    QTemporaryDir m_files;
    QTemporaryDir m_settings;
    QString m_pipe; // a named pipe without a writer
};

// Alpha: card 10 at page index 3 with chip 101 (row 1, "A-1", named "Sky"); its searches look at
// name slot 0 as well as the code. Beta, listed first, searches codes only.
void TestPaletteInfo::initTestCase()
{
    CollectionBuilder builder(m_folder.databasePath(QStringLiteral("a.db")));
    builder.addSystemWideCollection();
    builder.addCollection(1, Alpha, QStringLiteral("Alpha"), 2, QStringLiteral("ALPHA-SYS"));
    builder.enableCollection(1);
    builder.addSettingValues(1, QStringLiteral("row.name.search.order"), { QStringLiteral("0") });
    builder.addCollection(2, Beta, QStringLiteral("Beta"), 1, QStringLiteral("BETA-SYS"));
    builder.enableCollection(2);
    CollectionBuilder::Page page;
    page.id = 10;
    page.pageIndex = 3;
    builder.addPage(page);
    builder.mapPage(1, 10);
    CollectionBuilder::Row row;
    row.id = 101;
    row.pageId = 10;
    row.rowIndex = 1;
    row.code = QStringLiteral("A-1");
    row.names = QStringList { QStringLiteral("Sky") };
    builder.addRow(row);
    QVERIFY2(builder.isOk(), qPrintable(builder.lastError()));
    m_pipe = m_files.filePath(QStringLiteral("pipe"));
    QVERIFY(makePickedFile(PickedFile::Pipe, m_pipe));
}

void TestPaletteInfo::printsAnAcceptedFile()
{
    const QString path = m_files.filePath(QStringLiteral("mine.palette"));
    QVERIFY(writeFile(path,
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<velk-palette version=\"3.0\" system=\"multi-collection\"><description>Hall</description>"
        "<chips><chip row=\"1\" col=\"4\"><entry uuid-of-collection=\"{a1000000-0000-0000-0000-"
        "0000000000a1}\" page-index=\"3\" row-index=\"1\" color-code=\"a-1\"/></chip>"
        "<chip row=\"2\" col=\"0\"><entry uuid-of-collection=\"{a1000000-0000-0000-0000-"
        "0000000000a1}\" page-index=\"3\" row-index=\"2\" color-code=\"A-2\"/></chip></chips>"
        "</velk-palette>\n"));
    const Run run = runTool({ QStringLiteral("--data"), m_folder.root(), path }, m_settings.path());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out,
        QStringLiteral("version: 3.0\n"
                       "system: multi-collection\n"
                       "description: Hall\n"
                       "chips:\n"
                       "  row 1, column 4: Alpha : A-1 - Sky "
                       "(ItemIndex({a1000000-0000-0000-0000-0000000000a1},10,101))\n"
                       "  row 2, column 0: not found (A-2)\n"));
}

void TestPaletteInfo::reportsWhyAFileIsRejected_data()
{
    QTest::addColumn<QByteArray>("bytes"); // null: no file
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << QByteArray() << "no such file";
    QTest::newRow("not XML") << QByteArray("Alpha : A-1\n") << "not well-formed XML";
    QTest::newRow("version") << QByteArray("<velk-palette version=\"3.1\" system=\"multi-collection\"/>")
                             << "version 3.1 is not read";
    QTest::newRow("unknown system") << QByteArray("<velk-palette version=\"2.0\" system=\"OTHER\"/>")
                                    << "no installed collection has system id OTHER";
}

void TestPaletteInfo::reportsWhyAFileIsRejected()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    const QString path = m_files.filePath(QStringLiteral("%1.palette").arg(QTest::currentDataTag()));
    if (!bytes.isNull())
        QVERIFY(writeFile(path, bytes));
    const Run run = runTool({ QStringLiteral("--data"), m_folder.root(), path }, m_settings.path());
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.out.isEmpty());
    // Parse errors may come first, on the debug output.
    QVERIFY2(
        run.err.endsWith(QStringLiteral("palette-info: %1: %2\n").arg(path, reason)), qPrintable(run.err));
}

// A pipe or a device picked by mistake: a reason at once, not a wait or a read without end.
void TestPaletteInfo::refusesWhatIsNoFile_data()
{
    QTest::addColumn<PickedFile>("kind");
    QTest::newRow("named pipe") << PickedFile::Pipe;
    QTest::newRow("link to /dev/zero") << PickedFile::Zero;
}

void TestPaletteInfo::refusesWhatIsNoFile()
{
    QFETCH(PickedFile, kind);
    const QString path = m_files.filePath(QStringLiteral("picked-%1.palette").arg(int(kind)));
    QVERIFY(makePickedFile(kind, path));
    const Run run = runTool({ QStringLiteral("--data"), m_folder.root(), path }, m_settings.path());
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err, QStringLiteral("palette-info: %1: not a regular file\n").arg(path));
}

// A version-2.0 file of Alpha names one chip by its name, one by its code and one not at all. The
// picker searches with the name orders of the collection it shows: when that is Alpha, the name is
// found; when it is Beta, only the code. The tool answers cell by cell as the picker loads.
void TestPaletteInfo::answersAsThePickerLoads_data()
{
    QTest::addColumn<QUuid>("shown");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("picker shows Alpha") << Alpha << QStringList { "0,0", "1,0" };
    QTest::newRow("picker shows Beta") << Beta << QStringList { "1,0" };
}

void TestPaletteInfo::answersAsThePickerLoads()
{
    QFETCH(QUuid, shown);
    QFETCH(QStringList, found);
    const QString path = m_files.filePath(QStringLiteral("phrases.palette"));
    QVERIFY(writeFile(path,
        "<velk-palette version=\"2.0\" system=\"ALPHA-SYS\"><description>Old</description><chips>"
        "<chip row=\"0\" col=\"0\">sky</chip><chip row=\"1\" col=\"0\">a-1</chip>"
        "<chip row=\"2\" col=\"0\">Nothing</chip></chips></velk-palette>"));

    // The picker in this process, started on the same data and settings, then switched to `shown`.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
    Settings::setHostApplicationKey(Global::HostApplicationKey);
    QCOMPARE(Global::InitializePrerequisites(QString(), m_folder.root()), 0);
    CurrentCollection::makeCurrent(shown);
    MyPaletteWidget picker(nullptr);
    picker.loadPaletteFrom(XmlPaletteFile, path);
    QStringList filled;
    for (int row = 0; row < picker.myPaletteRowCount(); ++row) {
        for (int column = 0; column < picker.myPaletteColumnCount(); ++column) {
            if (!picker.myPaletteColorCodeAtCoord(QPoint(column, row)).isEmpty())
                filled << QStringLiteral("%1,%2").arg(row).arg(column);
        }
    }
    QCOMPARE(filled, found);

    const Run run = runTool({ QStringLiteral("--data"), m_folder.root(), path }, m_settings.path());
    QCOMPARE(run.exitCode, 0);
    QStringList foundByTool;
    const QRegularExpression line(
        QStringLiteral("^  row (\\d+), column (\\d+): Alpha : A-1"), QRegularExpression::MultilineOption);
    for (auto match = line.globalMatch(run.out); match.hasNext();) {
        const QRegularExpressionMatch next = match.next();
        foundByTool << next.captured(1) + QLatin1Char(',') + next.captured(2);
    }
    QCOMPARE(foundByTool, found);
}

// Files under the palette cap that libxml2 would build into a tree far larger than the file, or
// that would make the reader look up chip after chip, read by palette-info in a process of its own:
// each is read or refused with its reason, at a cost near that of an ordinary palette of its size.
// Quietly each costs under 0.1 s of processor time; unguarded, entities and defaults expand to
// gigabytes and a lookup per chip takes minutes. The bound: ten times the ordinary palette plus a
// second, and 64 MB above a palette of one chip; a run past 10 s of processor time is ended.
const MeasuredRun::Bound CheapBound { 10, 1.0, 64 };

void TestPaletteInfo::filesUnderTheCapStayCheap_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason"); // empty: accepted

    const QString doctype = QStringLiteral("has a document type declaration");
    QTest::newRow("references to a one-letter entity")
        << upToTheCap("<!DOCTYPE velk-palette [ <!ENTITY a \"a\"> ]>", "&a;") << doctype;
    QByteArray defaults = "<!DOCTYPE velk-palette [ <!ATTLIST a";
    for (int i = 1; i <= 1000; ++i)
        defaults += " d" + QByteArray::number(i) + " CDATA 'x'";
    QTest::newRow("1,000 attribute defaults for every tag")
        << upToTheCap(defaults + "> ]>", "<a/>") << doctype;
    const QByteArray pipe = QFile::encodeName(m_pipe);
    QTest::newRow("external entity and subset on a named pipe, never opened") << upToTheCap(
        "<!DOCTYPE velk-palette SYSTEM \"file://" + pipe + "\" [ <!ENTITY ext SYSTEM \"file://" + pipe
            + "\"> ]>",
        "&ext;") << doctype;
    QTest::newRow("empty elements") << upToTheCap(QByteArray(), "<a/>") << QString();
    QTest::newRow("text between empty elements") << upToTheCap(QByteArray(), "<a/>x") << QString();
    QByteArray tag = "<a";
    for (int i = 1; i <= 250; ++i)
        tag += " a" + QByteArray::number(i) + "=''";
    QTest::newRow("tags of 250 attributes") << upToTheCap(QByteArray(), tag + "/>") << QString();
    QTest::newRow("elements nested 250 deep")
        << upToTheCap(QByteArray(), QByteArray("<a>").repeated(250) + QByteArray("</a>").repeated(250))
        << QString();
    // The same prefixes declared again on each level, all but the first: a prefix of the first level is
    // looked up through every declaration above it (3 to 5 s before).
    const auto levels = [](int count, int prefixes) {
        QByteArray nested = "<velk-palette version=\"3.0\" system=\"multi-collection\">";
        for (int level = 0; level < count; ++level) {
            nested += "<n";
            for (int i = level == 0 ? 0 : 1; i < prefixes; ++i)
                nested += " xmlns:p" + QByteArray::number(i) + "=\"u" + QByteArray::number(i) + "\"";
            nested += ">";
        }
        return nested;
    };
    const QString namespaces = QStringLiteral("more than 64 namespace declarations in scope");
    QTest::newRow("64 levels of 256 namespace declarations, then prefixed elements")
        << upToTheCap(QByteArray(), "<p0:a/>", levels(64, 256)) << namespaces;
    QTest::newRow("128 levels of 128 namespace declarations, then prefixed elements")
        << upToTheCap(QByteArray(), "<p0:a/>", levels(128, 128)) << namespaces;
    QTest::newRow("64 levels of 256 namespace declarations, then prefixed attributes")
        << upToTheCap(QByteArray(), "<a p0:b=\"\"/>", levels(64, 256)) << namespaces;
    QTest::newRow("version-2.0 chips found nowhere") << upToTheCap(QByteArray(),
        "<chip row=\"0\" col=\"0\">nowhere</chip>", "<velk-palette version=\"2.0\" system=\"ALPHA-SYS\">")
                                                     << QStringLiteral("more than 240 chips");
}

void TestPaletteInfo::filesUnderTheCapStayCheap()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QVERIFY(bytes.size() <= OutsideFileLimits::PaletteFileBytes);
    QTemporaryDir folder;
    const QString small = folder.filePath(QStringLiteral("small.palette"));
    const QString ordinary = folder.filePath(QStringLiteral("ordinary.palette"));
    const QString path = folder.filePath(QStringLiteral("hostile.palette"));
    QVERIFY(writeFile(small, OneChip));
    QVERIFY(writeFile(ordinary, upToTheCap(QByteArray(), "<note>" + QByteArray(60, 'n') + "</note>")));
    QVERIFY(writeFile(path, bytes));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_settings.path());
    const auto measure = [&](const QString& file) {
        return MeasuredRun::of(QStringLiteral(PALETTE_INFO_PATH),
            { QStringLiteral("--data"), m_folder.root(), file }, environment);
    };
    const CostComparison comparison = CostComparison::of(measure, small, ordinary, path, CheapBound);
    qInfo("%s", qPrintable(comparison.costs));
    QCOMPARE(comparison.smallest.exitCode, 0);
    QCOMPARE(comparison.ordinary.exitCode, 0);
    QVERIFY2(comparison.excess.isEmpty(), qPrintable(comparison.excess));
    const MeasuredRun& run = comparison.hostile;
    QCOMPARE(run.exitCode, reason.isEmpty() ? 0 : 1);
    if (!reason.isEmpty())
        QVERIFY2(
            run.err.endsWith(QStringLiteral("%1: %2\n").arg(path, reason).toUtf8()), run.err.constData());
}

void TestPaletteInfo::usage()
{
    const Run run = runTool({}, m_settings.path());
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.err.contains(QLatin1String("file")));
}

QTEST_MAIN(TestPaletteInfo)
#include "tst_paletteinfo.moc"
