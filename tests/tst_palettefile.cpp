// Palette files: the writer's exact bytes, the reader's verdicts, and saving that never
// damages an existing file, also where it is written in place (by a child process under a file-size
// limit, and on small file systems mounted for the test). One installed folder.

#include "database/DBManager.h"
#include "inc/OutsideFileLimits.h"
#include "palette/core/PaletteFileReader.h"
#include "palette/core/PaletteFileWriter.h"

#include "collectionbuilder/CollectionBuilder.h"
#include "support/DebugLog.h"
#include "support/LookupFolderScope.h"
#include "support/PickedFiles.h"
#include "support/SmallFileSystem.h"
#include "support/TestFolder.h"
#include "support/UncommittableTarget.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <QElapsedTimer>

#include <csignal>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Quarel;
using Quarel::Tools::CollectionBuilder;
using Outcome = PaletteFileReader::Outcome;

Q_DECLARE_METATYPE(Quarel::PaletteFileReader::Outcome)

namespace {

const QUuid Alpha(QStringLiteral("{a1000000-0000-0000-0000-0000000000a1}"));
const QUuid Beta(QStringLiteral("{b2000000-0000-0000-0000-0000000000b2}"));
const QUuid Gamma(QStringLiteral("{d4000000-0000-0000-0000-0000000000d4}"));
const QUuid NotInstalled(QStringLiteral("{c3000000-0000-0000-0000-0000000000c3}"));
const QByteArray Bom("\xEF\xBB\xBF");

// Alpha ("Alpha & Co", system id "ALPHA-SYS"): card 10 at page index 3 with chips
// 101 (row 1, "A-1", named "Sky") and 102 (row 2, 'B<2>"'), card 11 at page index 4 without
// chips. Beta: card 20 at page index 1 with chip 201 (row 1, "Z-9").
struct ChipSpec
{
    qint64 id;
    qint64 pageId;
    int rowIndex;
    const char* code;
    const char* name;
};
const ChipSpec Chips[] = {
    { 101, 10, 1, "A-1", "Sky" },
    { 102, 10, 2, "B<2>\"", "Quote" },
    { 201, 20, 1, "Z-9", "Sea" },
};

DB::ItemIndex item(const QUuid& collection, qint64 pageId, qint64 rowId)
{
    DB::ItemIndex index;
    index.collection = collection;
    index.pageId = pageId;
    index.rowId = rowId;
    return index;
}

// (row 0, col 5) 102; (row 1, col 0) 101; (row 3, col 2) Beta's 201; left out: a chip that
// is gone (row 2, col 2), a chip named with another card of its collection, which exists but
// does not hold it (row 2, col 3), and with a card of another collection (row 2, col 4).
PaletteGrid fixturePalette()
{
    PaletteGrid grid;
    grid[0][5] = item(Alpha, 10, 102);
    grid[1][0] = item(Alpha, 10, 101);
    grid[2][2] = item(Alpha, 10, 999);
    grid[2][3] = item(Alpha, 11, 101);
    grid[2][4] = item(Alpha, 20, 101);
    grid[3][2] = item(Beta, 20, 201);
    return grid;
}

// Gamma: card 30 at page index 1 with chip 301 (row 1) whose code holds characters XML cannot
// hold; card 31 at page index 2 with 24 chips 3101..3124 (rows 1..24) of LongCodeLength characters.
constexpr qint64 OddChip = 301;
const QString OddCode = QStringLiteral("O\u0001d\u001Fd-1");
constexpr int LongChips = 24;
constexpr int LongCodeLength = 22000;

QString longCode(int row)
{
    return QString(LongCodeLength - 2, QLatin1Char('L'))
        + QStringLiteral("%1").arg(row, 2, 10, QLatin1Char('0'));
}

// Gamma's card 32 at page index 3: chips whose codes alone are about as long as a palette file may
// be (512 KiB) or longer than libxml2 writes a text (10,000,000 bytes), rows 1..3.
struct OverlongChip
{
    qint64 id;
    int codeLength;
};
const OverlongChip OverlongChips[] = { { 3201, 10000001 }, { 3202, 524289 }, { 3203, 524288 } };

// The first `count` long chips, rows outer, columns inner.
PaletteGrid longChipPalette(int count)
{
    PaletteGrid grid;
    for (int i = 0; i < count; ++i)
        grid[i / PaletteColumns][i % PaletteColumns] = item(Gamma, 31, 3101 + i);
    return grid;
}

const QString FixtureDescription = QStringLiteral("Kitchen & <hall> \"\u00e9\"\ttab");

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray paletteXml(const QByteArray& version, const QByteArray& system, const QByteArray& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<velk-palette version=\"" + version + "\" system=\""
        + system + "\">" + body + "</velk-palette>\n";
}

QByteArray entry(const QUuid& collection, int pageIndex, int rowIndex, const QByteArray& code)
{
    return "<entry uuid-of-collection=\"" + collection.toString().toUtf8() + "\" page-index=\""
        + QByteArray::number(pageIndex) + "\" row-index=\"" + QByteArray::number(rowIndex)
        + "\" color-code=\"" + code + "\"/>";
}

QByteArray chip(const QByteArray& attributes, const QByteArray& content)
{
    return "<chip " + attributes + ">" + content + "</chip>";
}

QByteArray chips(const QByteArray& content)
{
    return "<description>Mine</description><chips>" + content + "</chips>";
}

// Found chips as "col,row=rowId" in document order, unresolved ones as "col,row=-", those not looked
// up because a later chip of their cell was found as "col,row=replaced".
QStringList describe(const PaletteFileReader::Result& result)
{
    QStringList found;
    for (const PaletteFileReader::Chip& c : result.chips)
        found << QStringLiteral("%1,%2=%3")
                     .arg(c.cell.x())
                     .arg(c.cell.y())
                     .arg(c.replaced   ? QStringLiteral("replaced")
                             : c.found ? QString::number(c.item.rowId)
                                       : QStringLiteral("-"));
    return found;
}

// Permissions do not bind the superuser: as root, the scope runs with the effective user id of
// "nobody", for whom the fixture's folder and files are opened up as the test needs.
class AsOrdinaryUser
{
public:
    AsOrdinaryUser()
        : m_switched(geteuid() == 0 && seteuid(NobodyId) == 0)
    { }
    ~AsOrdinaryUser()
    {
        if (m_switched)
            seteuid(0);
    }
    AsOrdinaryUser(const AsOrdinaryUser&) = delete;
    AsOrdinaryUser& operator=(const AsOrdinaryUser&) = delete;
    bool isOrdinary() const { return geteuid() != 0; }

private:
    static constexpr uid_t NobodyId = 65534;
    bool m_switched;
};

// A folder in which no file can be created (readable and searchable by everyone), holding one file.
void makeFolderReadOnly(const QString& folder, const QString& file, bool fileWritable)
{
    chmod(QFile::encodeName(file).constData(), fileWritable ? 0666 : 0444);
    chmod(QFile::encodeName(folder).constData(), 0555);
}

void makeFolderWritable(const QString& folder)
{
    chmod(QFile::encodeName(folder).constData(), 0755);
}

// Saves in place: a palette file of `oldSize` bytes in a folder that takes no new file (for the
// user "nobody" when run as root) is saved over by a child process under a file-size limit.
const QString InPlaceName = QStringLiteral("mine.palette");
// Makes the new text about 6 KiB: more than one block of every file system here.
constexpr int InPlaceDescriptionLength = 5600;
// Small file systems for the saves on a full disk: 16 pages of tmpfs, 256 blocks of ext2.
constexpr int TmpfsKibibytes = 64;
constexpr int ExtImageKibibytes = 256;
// The child's start, its save and its end take well under a second; this is a backstop for a hang.
constexpr int ChildMilliseconds = 60000;

QByteArray inPlaceNewBytes()
{
    return PaletteFileWriter::fileBytes(
        XmlPaletteFile, fixturePalette(), QString(InPlaceDescriptionLength, QLatin1Char('d')));
}

// Old bytes that no new text shares: numbered lines, cut to `size`.
QByteArray oldFileBytes(qsizetype size)
{
    QByteArray bytes;
    for (int line = 0; bytes.size() < size; ++line)
        bytes += "old palette line " + QByteArray::number(line) + '\n';
    bytes.truncate(size);
    return bytes;
}

// The old file's size for "longer", "shorter" and "equal", against the new text's size.
qsizetype oldSizeFor(const QString& old, qsizetype newSize)
{
    if (old == QLatin1String("longer"))
        return 2 * newSize;
    if (old == QLatin1String("shorter"))
        return newSize / 2;
    return newSize;
}

// Writes the old file, writable by everyone, into `folder`, which then takes no new file.
bool placeOldFile(const QString& folder, const QByteArray& old)
{
    const QString path = QDir(folder).filePath(InPlaceName);
    if (!writeFile(path, old))
        return false;
    makeFolderReadOnly(folder, path, true);
    return true;
}

struct ChildRun
{
    int exitCode = -1;
    QString standardError;
};

// Runs palette-save-child on the file `path` with `bytes` (kept in `scratch`) and the file-size
// limit `limit` ("none" for none).
ChildRun saveInChild(
    const QString& path, const QByteArray& bytes, const QString& limit, const QString& scratch)
{
    ChildRun run;
    const QString bytesPath = QDir(scratch).filePath(QStringLiteral("new.bytes"));
    if (!writeFile(bytesPath, bytes))
        return run;
    QProcess child;
    child.start(QStringLiteral(PALETTE_SAVE_CHILD_PATH), { path, bytesPath, limit });
    if (child.waitForFinished(ChildMilliseconds) && child.exitStatus() == QProcess::NormalExit)
        run.exitCode = child.exitCode();
    run.standardError = QString::fromLocal8Bit(child.readAllStandardError()).trimmed();
    return run;
}

// The folder's entries besides the file system's own and the filler.
QStringList entriesOf(const QString& folder)
{
    QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    entries.removeAll(QStringLiteral("lost+found"));
    entries.removeAll(QStringLiteral("filler"));
    return entries;
}

} // namespace

class TestPaletteFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void xmlGoldenBytes();
    void emptyPalette();
    void textExportGoldenBytes();
    void textExportWithoutCollectionHasCodeAlone();
    void saveThenLoad();
    void load_data();
    void load();
    void laterChipReplacesEarlier();
    void missingAndUnreadableFiles();
    void outsideFilesAreNotReadWhole_data();
    void outsideFilesAreNotReadWhole();
    void caps_data();
    void caps();
    void noEntityOrNetworkLoading();
    void errorsWritten_data();
    void errorsWritten();
    void failedSaveKeepsOldFile_data();
    void failedSaveKeepsOldFile();
    void saveInReadOnlyFolderWritesInPlace();
    void inPlaceSaveUnderFileSizeLimit_data();
    void inPlaceSaveUnderFileSizeLimit();
    void inPlaceSaveOnFullDisk_data();
    void inPlaceSaveOnFullDisk();
    void unrepresentableCharactersAreLeftOut_data();
    void unrepresentableCharactersAreLeftOut();
    void codeWithUnrepresentableCharactersIsFound();
    void everyFileIsReadAsUtf8_data();
    void everyFileIsReadAsUtf8();
    void saveNeverWritesMoreThanLoadReads_data();
    void saveNeverWritesMoreThanLoadReads();
    void overlongTextFailsTheSave_data();
    void overlongTextFailsTheSave();

private:
    TestFolder m_folder;
    LookupFolderScope m_lookup;
    QTemporaryDir m_files;
};

void TestPaletteFile::initTestCase()
{
    CollectionBuilder builder(m_folder.databasePath(QStringLiteral("a.db")));
    builder.addSystemWideCollection();
    builder.addCollection(1, Alpha, QStringLiteral("Alpha & Co"), 1, QStringLiteral("ALPHA-SYS"));
    builder.enableCollection(1);
    builder.addCollection(2, Beta, QStringLiteral("Beta"), 2, QStringLiteral("BETA-SYS"));
    builder.enableCollection(2);
    for (const auto& [collectionId, pageId, pageIndex] :
        { std::tuple { 1, 10, 3 }, std::tuple { 1, 11, 4 }, std::tuple { 2, 20, 1 } }) {
        CollectionBuilder::Page page;
        page.id = pageId;
        page.pageIndex = pageIndex;
        page.names = QStringList { QStringLiteral("Card %1").arg(pageId) };
        builder.addPage(page);
        builder.mapPage(collectionId, pageId);
    }
    for (const ChipSpec& spec : Chips) {
        CollectionBuilder::Row row;
        row.id = spec.id;
        row.pageId = spec.pageId;
        row.rowIndex = spec.rowIndex;
        row.code = QString::fromUtf8(spec.code);
        row.names = QStringList { QString::fromUtf8(spec.name) };
        row.red = 10;
        builder.addRow(row);
    }
    builder.addCollection(3, Gamma, QStringLiteral("Gamma"), 3, QStringLiteral("GAMMA-3"));
    builder.enableCollection(3);
    for (const auto& [pageId, pageIndex] : { std::pair { 30, 1 }, std::pair { 31, 2 } }) {
        CollectionBuilder::Page page;
        page.id = pageId;
        page.pageIndex = pageIndex;
        page.names = QStringList { QStringLiteral("Card %1").arg(pageId) };
        builder.addPage(page);
        builder.mapPage(3, pageId);
    }
    CollectionBuilder::Row odd;
    odd.id = OddChip;
    odd.pageId = 30;
    odd.rowIndex = 1;
    odd.code = OddCode;
    odd.names = QStringList { QStringLiteral("Odd") };
    builder.addRow(odd);
    for (int i = 0; i < LongChips; ++i) {
        CollectionBuilder::Row row;
        row.id = 3101 + i;
        row.pageId = 31;
        row.rowIndex = 1 + i;
        row.code = longCode(1 + i);
        row.names = QStringList { QStringLiteral("Long %1").arg(1 + i) };
        builder.addRow(row);
    }
    CollectionBuilder::Page overlongCard;
    overlongCard.id = 32;
    overlongCard.pageIndex = 3;
    overlongCard.names = QStringList { QStringLiteral("Card 32") };
    builder.addPage(overlongCard);
    builder.mapPage(3, overlongCard.id);
    for (const OverlongChip& chip : OverlongChips) {
        CollectionBuilder::Row row;
        row.id = chip.id;
        row.pageId = overlongCard.id;
        row.rowIndex = int(chip.id - 3200);
        row.code = QString(chip.codeLength, QLatin1Char('H'));
        row.names = QStringList { QStringLiteral("Overlong %1").arg(row.rowIndex) };
        builder.addRow(row);
    }
    QVERIFY2(builder.isOk(), qPrintable(builder.lastError()));
    m_lookup.set(m_folder.root());
    QCOMPARE(DBManager::HasInstalledCollections(), DBManager::CollectionsInstalled);
}

void TestPaletteFile::xmlGoldenBytes()
{
    const QByteArray expected = Bom
        + "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
          "<velk-palette version=\"3.0\" system=\"multi-collection\">\n"
          "\t<description>Kitchen &amp; &lt;hall&gt; \"\xC3\xA9\"\ttab</description>\n"
          "\t<chips>\n"
          "\t\t<chip row=\"0\" col=\"5\">\n"
          "\t\t\t<entry uuid-of-collection=\"{a1000000-0000-0000-0000-0000000000a1}\" page-index=\"3\" "
          "row-index=\"2\" color-code=\"B&lt;2&gt;&quot;\"/>\n"
          "\t\t</chip>\n"
          "\t\t<chip row=\"1\" col=\"0\">\n"
          "\t\t\t<entry uuid-of-collection=\"{a1000000-0000-0000-0000-0000000000a1}\" page-index=\"3\" "
          "row-index=\"1\" color-code=\"A-1\"/>\n"
          "\t\t</chip>\n"
          "\t\t<chip row=\"3\" col=\"2\">\n"
          "\t\t\t<entry uuid-of-collection=\"{b2000000-0000-0000-0000-0000000000b2}\" page-index=\"1\" "
          "row-index=\"1\" color-code=\"Z-9\"/>\n"
          "\t\t</chip>\n"
          "\t</chips>\n"
          "</velk-palette>\n";
    QCOMPARE(PaletteFileWriter::fileBytes(XmlPaletteFile, fixturePalette(), FixtureDescription), expected);
}

void TestPaletteFile::emptyPalette()
{
    const QByteArray expected = Bom
        + "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
          "<velk-palette version=\"3.0\" system=\"multi-collection\">\n"
          "\t<description/>\n"
          "\t<chips>\n"
          "\t</chips>\n"
          "</velk-palette>\n";
    QCOMPARE(PaletteFileWriter::fileBytes(XmlPaletteFile, PaletteGrid(), QString()), expected);

    // A text export of an empty palette writes nothing: an existing file stays as it was.
    const QString path = m_files.filePath(QStringLiteral("existing.txt"));
    QVERIFY(writeFile(path, "earlier export\n"));
    QVERIFY(!PaletteFileWriter::save(TextExport, path, PaletteGrid(), QStringLiteral("ignored")));
    QCOMPARE(readAll(path), QByteArray("earlier export\n"));
    const QString fresh = m_files.filePath(QStringLiteral("fresh.txt"));
    QVERIFY(!PaletteFileWriter::save(TextExport, fresh, PaletteGrid(), QString()));
    QVERIFY(!QFile::exists(fresh));
    QVERIFY(!PaletteFileWriter::save(static_cast<PaletteFileFormat>(2), fresh, fixturePalette(), QString()));
    QVERIFY(!QFile::exists(fresh));
}

void TestPaletteFile::textExportGoldenBytes()
{
    const QString path = m_files.filePath(QStringLiteral("export.txt"));
    QVERIFY(writeFile(path, QByteArray(4096, 'x'))); // a longer old file leaves no tail
    QVERIFY(PaletteFileWriter::save(TextExport, path, fixturePalette(), FixtureDescription));
    QCOMPARE(readAll(path), Bom + "Alpha & Co : B<2>\"\nAlpha & Co : A-1\nBeta : Z-9\n");
}

void TestPaletteFile::textExportWithoutCollectionHasCodeAlone()
{
    PaletteFileWriter::SavedCell cell;
    cell.chip.code = QStringLiteral("LOST-1");
    cell.chip.collectionId = 77; // no installed collection has this id
    QCOMPARE(PaletteFileWriter::textExport({ cell }), QStringLiteral("LOST-1\n"));
}

void TestPaletteFile::saveThenLoad()
{
    const QString path = m_files.filePath(QStringLiteral("round.palette"));
    QVERIFY(PaletteFileWriter::save(XmlPaletteFile, path, fixturePalette(), FixtureDescription));
    const PaletteFileReader::Result result = PaletteFileReader::read(path);
    QCOMPARE(result.outcome, Outcome::Accepted);
    QCOMPARE(result.version, QStringLiteral("3.0"));
    QCOMPARE(result.system, QStringLiteral("multi-collection"));
    QCOMPARE(result.description, FixtureDescription);
    QCOMPARE(describe(result), (QStringList { "5,0=102", "0,1=101", "2,3=201" }));

    PaletteGrid expected;
    expected[0][5] = item(Alpha, 10, 102);
    expected[1][0] = item(Alpha, 10, 101);
    expected[3][2] = item(Beta, 20, 201);
    const PaletteGrid cells = result.cells();
    for (int row = 0; row < PaletteRows; ++row) {
        for (int column = 0; column < PaletteColumns; ++column) {
            QCOMPARE(cells[row][column].toString(), expected[row][column].toString());
        }
    }
    QCOMPARE(result.chips.at(1).entry.code, QStringLiteral("A-1"));
}

void TestPaletteFile::load_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QStringList>("chips");

    const QByteArray one = chips(chip("row=\"1\" col=\"2\"", entry(Alpha, 3, 1, "A-1")));
    const QStringList found { "2,1=101" };
    QTest::newRow("3.0") << paletteXml("3.0", "multi-collection", one) << Outcome::Accepted << found;
    QTest::newRow("3.00") << paletteXml("3.00", "multi-collection", one) << Outcome::Accepted << found;
    QTest::newRow("3.x counts as 3.0")
        << paletteXml("3.x", "multi-collection", one) << Outcome::Accepted << found;
    QTest::newRow("system in capitals")
        << paletteXml("3.0", "MULTI-COLLECTION", one) << Outcome::Accepted << found;
    QTest::newRow("3.1") << paletteXml("3.1", "multi-collection", one) << Outcome::Rejected << QStringList();
    QTest::newRow("3") << paletteXml("3", "multi-collection", one) << Outcome::Rejected << QStringList();
    QTest::newRow("3.0.1") << paletteXml("3.0.1", "multi-collection", one) << Outcome::Rejected
                           << QStringList();
    QTest::newRow("4.0") << paletteXml("4.0", "multi-collection", one) << Outcome::Rejected << QStringList();
    QTest::newRow("3.0 of one collection")
        << paletteXml("3.0", "ALPHA-SYS", one) << Outcome::Rejected << QStringList();
    QTest::newRow("no version") << QByteArray(
        "<velk-palette system=\"multi-collection\">" + one + "</velk-palette>")
                                << Outcome::Rejected << QStringList();
    QTest::newRow("no system") << QByteArray("<velk-palette version=\"3.0\">" + one + "</velk-palette>")
                               << Outcome::Rejected << QStringList();
    QTest::newRow("other root") << QByteArray("<palette version=\"3.0\" system=\"multi-collection\"/>")
                                << Outcome::Rejected << QStringList();
    QTest::newRow("not well-formed") << QByteArray("<velk-palette version=\"3.0\"") << Outcome::Rejected
                                     << QStringList();
    QTest::newRow("empty file") << QByteArray() << Outcome::Rejected << QStringList();
    QTest::newRow("a text export") << QByteArray(Bom + "Alpha & Co : A-1\n") << Outcome::Rejected
                                   << QStringList();
    // Work in libxml2 that grows faster than the file is bounded (see inc/XmlParser.h).
    QByteArray attributes;
    for (int i = 0; i < 300; ++i)
        attributes += " a" + QByteArray::number(i) + "=\"\"";
    QTest::newRow("a tag of 300 attributes")
        << paletteXml("3.0", "multi-collection", chips(chip("row=\"1\" col=\"2\"" + attributes, "")))
        << Outcome::Rejected << QStringList();
    QByteArray elements;
    for (int i = 0; i < 20000; ++i)
        elements += "<e" + QByteArray::number(i) + "/>";
    QTest::newRow("20,000 distinct element names")
        << paletteXml("3.0", "multi-collection", chips(elements)) << Outcome::Rejected << QStringList();

    QTest::newRow("cells outside the palette are skipped") << paletteXml("3.0", "multi-collection",
        chips(chip("row=\"4\" col=\"0\"", entry(Alpha, 3, 1, "A-1"))
            + chip("row=\"0\" col=\"6\"", entry(Alpha, 3, 1, "A-1"))
            + chip("row=\"-1\" col=\"0\"", entry(Alpha, 3, 1, "A-1"))
            + chip("row=\"3\" col=\"5\"", entry(Alpha, 3, 2, "b&lt;2&gt;&quot;"))))
                                                           << Outcome::Accepted << QStringList { "5,3=102" };
    QTest::newRow("a chip without attributes lands in (0, 0)")
        << paletteXml("3.0", "multi-collection", chips(chip("", entry(Alpha, 3, 1, "A-1"))))
        << Outcome::Accepted << QStringList { "0,0=101" };
    QTest::newRow("codes compare without case, other collections, unknown chips")
        << paletteXml("3.0", "multi-collection",
               chips(chip("row=\"0\" col=\"0\"", entry(Alpha, 3, 1, "a-1"))
                   + chip("row=\"0\" col=\"1\"", entry(Alpha, 3, 1, "A-2"))
                   + chip("row=\"0\" col=\"2\"", entry(Beta, 1, 1, "Z-9"))
                   + chip("row=\"0\" col=\"3\"", entry(NotInstalled, 3, 1, "A-1"))
                   + chip("row=\"0\" col=\"4\"", entry(Alpha, 4, 1, "A-1"))
                   + chip("row=\"0\" col=\"5\"", entry(Alpha, 3, 9, "A-1"))))
        << Outcome::Accepted << QStringList { "0,0=101", "1,0=-", "2,0=201", "3,0=-", "4,0=-", "5,0=-" };
    QTest::newRow("first child must be an entry element") << paletteXml("3.0", "multi-collection",
        chips(chip("row=\"0\" col=\"0\"", "<other/>" + entry(Alpha, 3, 1, "A-1"))
            + chip("row=\"0\" col=\"1\"", "A-1")
            + chip("row=\"0\" col=\"2\"",
                "<ENTRY uuid-of-collection=\"" + Alpha.toString().toUtf8()
                    + "\" page-index=\"3\" row-index=\"1\" color-code=\"A-1\"/>")))
                                                          << Outcome::Accepted << QStringList { "2,0=101" };

    // Version 2.0: one collection by system id, a search phrase per cell.
    const QByteArray phrases
        = chips(chip("row=\"0\" col=\"0\"", "a-1") + chip("row=\"0\" col=\"1\"", "B&lt;2&gt;&quot;")
            + chip("row=\"1\" col=\"1\"", "Card 10") + chip("row=\"2\" col=\"1\"", "nowhere")
            + chip("row=\"3\" col=\"1\"", "Z-9") + chip("row=\"3\" col=\"2\"", ""));
    QTest::newRow("2.0 phrases") << paletteXml("2.0", "alpha-sys", phrases) << Outcome::Accepted
                                 << QStringList { "0,0=101", "1,0=102", "1,1=-", "1,2=-", "1,3=-" };
    QTest::newRow("2.0 of an unknown system")
        << paletteXml("2.0", "GAMMA-SYS", phrases) << Outcome::Rejected << QStringList();
    QTest::newRow("2.0 multi-collection")
        << paletteXml("2.0", "multi-collection", phrases) << Outcome::Rejected << QStringList();
}

void TestPaletteFile::load()
{
    QFETCH(QByteArray, bytes);
    const QString path = m_files.filePath(QStringLiteral("load.palette"));
    QVERIFY(writeFile(path, bytes));
    const PaletteFileReader::Result result = PaletteFileReader::read(path);
    QTEST(result.outcome, "outcome");
    QTEST(describe(result), "chips");
    if (result.outcome == Outcome::Accepted)
        QCOMPARE(result.description, QStringLiteral("Mine"));
    else
        QVERIFY(!result.reason.isEmpty());
}

void TestPaletteFile::laterChipReplacesEarlier()
{
    const PaletteFileReader::Result result
        = PaletteFileReader::readBytes(paletteXml("3.0", "multi-collection",
            chips(chip("row=\"2\" col=\"4\"", entry(Alpha, 3, 1, "A-1"))
                + chip("row=\"2\" col=\"4\"", entry(Beta, 1, 1, "Z-9"))
                + chip("row=\"2\" col=\"4\"", entry(Beta, 1, 1, "unknown")))));
    QCOMPARE(result.outcome, Outcome::Accepted);
    QCOMPARE(result.cells()[2][4].toString(), item(Beta, 20, 201).toString());
    QVERIFY(!result.cells()[0][0].isFilled());
    // The first chip cannot change the palette: it is not looked up.
    QCOMPARE(describe(result), (QStringList { "4,2=replaced", "4,2=201", "4,2=-" }));
}

void TestPaletteFile::missingAndUnreadableFiles()
{
    QCOMPARE(PaletteFileReader::read(m_files.filePath(QStringLiteral("absent.palette"))).outcome,
        Outcome::Missing);
    QCOMPARE(PaletteFileReader::read(m_files.path()).outcome, Outcome::Unreadable); // a folder
    if (geteuid() != 0) {
        const QString locked = m_files.filePath(QStringLiteral("locked.palette"));
        QVERIFY(writeFile(locked, paletteXml("3.0", "multi-collection", chips(QByteArray()))));
        QVERIFY(QFile::setPermissions(locked, QFileDevice::WriteOwner));
        QCOMPARE(PaletteFileReader::read(locked).outcome, Outcome::Unreadable);
    }
}

// Things a user can pick in the load dialog that are no palette file: each is "cannot be opened"
// at once, without blocking on a pipe or reading a device without end.
void TestPaletteFile::outsideFilesAreNotReadWhole_data()
{
    QTest::addColumn<PickedFile>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("named pipe without a writer") << PickedFile::Pipe << "not a regular file";
    QTest::newRow("link to /dev/zero") << PickedFile::Zero << "not a regular file";
    QTest::newRow("larger than the cap")
        << PickedFile::Sparse
        << QStringLiteral("larger than %1 bytes").arg(OutsideFileLimits::PaletteFileBytes);
}

void TestPaletteFile::outsideFilesAreNotReadWhole()
{
    QFETCH(PickedFile, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("picked.palette"));
    QVERIFY(makePickedFile(kind, path, paletteXml("3.0", "multi-collection", chips(QByteArray())),
        OutsideFileLimits::PaletteFileBytes + 1));
    QElapsedTimer clock;
    clock.start();
    const PaletteFileReader::Result result = PaletteFileReader::read(path);
    QVERIFY2(clock.elapsed() < 5000, "the read blocked");
    QCOMPARE(result.outcome, Outcome::Unreadable);
    QCOMPARE(result.reason, reason);
}

// The palette caps at their values: the last accepted and the first refused, and no DTD at all.
void TestPaletteFile::caps_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QString>("reason");

    const QByteArray one = chips(chip("row=\"3\" col=\"5\"", entry(Alpha, 3, 1, "A-1")));
    QByteArray atTheCap = paletteXml("3.0", "multi-collection", one);
    atTheCap.replace("Mine", QByteArray(524288 - atTheCap.size() + 4, 'M'));
    QByteArray overTheCap = atTheCap;
    overTheCap.replace("M</description>", "MM</description>");
    QTest::newRow("524,288 bytes") << atTheCap << Outcome::Accepted << QString();
    QTest::newRow("524,289 bytes") << overTheCap << Outcome::Unreadable << "larger than 524288 bytes";
    const QByteArray chip240 = chip("row=\"3\" col=\"5\"", entry(Alpha, 3, 1, "A-1")).repeated(240);
    QTest::newRow("240 chips") << paletteXml("3.0", "multi-collection", chips(chip240)) << Outcome::Accepted
                               << QString();
    QTest::newRow("241 chips") << paletteXml("3.0", "multi-collection", chips(chip240 + chip("", "")))
                               << Outcome::Rejected << "more than 240 chips";
    // Each element of an undeclared prefix is one error.
    QTest::newRow("1,000 parse errors")
        << paletteXml("3.0", "multi-collection", one + QByteArray("<u:a/>").repeated(1000))
        << Outcome::Accepted << QString();
    QTest::newRow("1,001 parse errors")
        << paletteXml("3.0", "multi-collection", one + QByteArray("<u:a/>").repeated(1001))
        << Outcome::Rejected << "more than 1000 errors";
    // Namespace declarations in scope at a tag: its own and its ancestors'.
    const auto declaring = [](int from, int to) {
        QByteArray tag = "<n";
        for (int i = from; i <= to; ++i)
            tag += " xmlns:p" + QByteArray::number(i) + "=\"u\"";
        return tag + ">";
    };
    QTest::newRow("64 namespace declarations in scope")
        << paletteXml("3.0", "multi-collection", one + declaring(1, 64) + "<p1:a/></n>") << Outcome::Accepted
        << QString();
    QTest::newRow("65 namespace declarations in scope")
        << paletteXml("3.0", "multi-collection", one + declaring(1, 65) + "<p1:a/></n>") << Outcome::Rejected
        << "more than 64 namespace declarations in scope";
    QTest::newRow("65 namespace declarations in scope, over two levels")
        << paletteXml("3.0", "multi-collection", one + declaring(1, 32) + declaring(33, 65) + "</n></n>")
        << Outcome::Rejected << "more than 64 namespace declarations in scope";
    const QByteArray doctypes[] = {
        "<!DOCTYPE velk-palette>",
        "<!DOCTYPE velk-palette SYSTEM \"palette.dtd\">",
        "<!DOCTYPE velk-palette [ <!ENTITY e \"Mine\"> ]>",
        "<!DOCTYPE velk-palette [ <!ATTLIST chip row CDATA \"1\"> ]>",
    };
    for (const QByteArray& doctype : doctypes)
        QTest::newRow(doctype.constData())
            << paletteXml("3.0", "multi-collection", one).replace("?>\n", "?>" + doctype) << Outcome::Rejected
            << "has a document type declaration";
}

void TestPaletteFile::caps()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Outcome, outcome);
    QFETCH(QString, reason);
    const QString path = m_files.filePath(QStringLiteral("caps.palette"));
    QVERIFY(writeFile(path, bytes));
    const PaletteFileReader::Result result = PaletteFileReader::read(path);
    QCOMPARE(result.outcome, outcome);
    QCOMPARE(result.reason, reason);
    if (outcome == Outcome::Accepted)
        QCOMPARE(describe(result).last(), QStringLiteral("5,3=101"));
}

// A file of many faults writes its first five to the debug output, then how many more it held
// (a file of more than 1,000 is refused at the 1,001st).
void TestPaletteFile::errorsWritten_data()
{
    QTest::addColumn<int>("elements"); // of an undeclared prefix, each one error
    QTest::addColumn<QString>("last"); // the last debug line

    QTest::newRow("5 errors") << 5 << "XML: Namespace prefix u on a is not defined at line 2";
    QTest::newRow("6 errors") << 6 << "XML: 1 further errors not shown";
    QTest::newRow("a file of 524,288 bytes of them") << 0 << "XML: 996 further errors not shown";
}

void TestPaletteFile::errorsWritten()
{
    QFETCH(int, elements);
    QFETCH(QString, last);

    const QByteArray one = chips(chip("row=\"3\" col=\"5\"", entry(Alpha, 3, 1, "A-1")));
    QByteArray bytes = paletteXml("3.0", "multi-collection", one + QByteArray("<u:a/>").repeated(elements));
    if (elements == 0) {
        const QByteArray filled = QByteArray("<u:a/>").repeated((524288 - bytes.size()) / 6);
        bytes.insert(
            bytes.indexOf("</chips>"), filled + QByteArray(524288 - bytes.size() - filled.size(), ' '));
        QCOMPARE(bytes.size(), 524288);
    }
    DebugLog log;
    const PaletteFileReader::Result result = PaletteFileReader::readBytes(bytes);
    const QStringList messages = log.messages();
    QCOMPARE(messages.size(), elements > 0 && elements <= 5 ? elements : 6);
    QCOMPARE(messages.last(), last);
    QCOMPARE(result.outcome, elements > 0 ? Outcome::Accepted : Outcome::Rejected);
}

// External entities are neither loaded nor expanded, and no DTD is fetched: the document type
// declaration is refused where it starts.
void TestPaletteFile::noEntityOrNetworkLoading()
{
    const QString secret = m_files.filePath(QStringLiteral("secret.txt"));
    QVERIFY(writeFile(secret, "SECRET"));
    const QByteArray bytes
        = "<?xml version=\"1.0\"?>\n<!DOCTYPE velk-palette SYSTEM \"http://127.0.0.1:9/palette.dtd\" "
          "[<!ENTITY leak SYSTEM \"file://"
        + secret.toUtf8()
        + "\">]>\n<velk-palette version=\"3.0\" system=\"multi-collection\"><description>&leak;</description>"
          "<chips/></velk-palette>";
    const PaletteFileReader::Result result = PaletteFileReader::readBytes(bytes);
    QCOMPARE(result.outcome, Outcome::Rejected);
    QCOMPARE(result.reason, QStringLiteral("has a document type declaration"));
    QVERIFY2(!result.description.contains(QLatin1String("SECRET")), qPrintable(result.description));
}

void TestPaletteFile::failedSaveKeepsOldFile_data()
{
    QTest::addColumn<QString>("failure");
    QTest::newRow("folder missing") << "missing";
    QTest::newRow("parent is a file") << "file";
    QTest::newRow("read-only folder and file") << "read-only";
    QTest::newRow("file size limit (disk full)") << "size-limit";
    QTest::newRow("rename onto a folder") << "commit";
}

void TestPaletteFile::failedSaveKeepsOldFile()
{
    QFETCH(QString, failure);
    QTemporaryDir dir;
    const QByteArray old = "old palette\n";
    QString path = dir.filePath(QStringLiteral("mine.palette"));
    QVERIFY(writeFile(path, old));

    bool saved = true;
    if (failure == "missing") {
        const QString gone = dir.filePath(QStringLiteral("gone/mine.palette"));
        saved = PaletteFileWriter::save(XmlPaletteFile, gone, fixturePalette(), FixtureDescription);
        QVERIFY(!QFileInfo::exists(gone));
    } else if (failure == "file") {
        path = dir.filePath(QStringLiteral("mine.palette/inner.palette"));
        saved = PaletteFileWriter::save(XmlPaletteFile, path, fixturePalette(), FixtureDescription);
        path = dir.filePath(QStringLiteral("mine.palette"));
    } else if (failure == "read-only") {
        makeFolderReadOnly(dir.path(), path, false);
        {
            const AsOrdinaryUser user;
            QVERIFY(user.isOrdinary());
            saved = PaletteFileWriter::save(XmlPaletteFile, path, fixturePalette(), FixtureDescription);
        }
        makeFolderWritable(dir.path());
    } else if (failure == "commit") {
        // Written to its temporary file, then refused by the final rename.
        const QDir chain(dir.filePath(QStringLiteral("chain")));
        QVERIFY(chain.mkpath(QStringLiteral(".")));
        const QString target = makeUncommittableTarget(chain.path());
        QVERIFY(!target.isEmpty());
        saved = PaletteFileWriter::save(XmlPaletteFile, target, fixturePalette(), FixtureDescription);
        QVERIFY(QFileInfo(chain.filePath(QStringLiteral("target"))).isDir());
        // No temporary file is left beside the links and the folder.
        QCOMPARE(chain.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size(),
            UncommittableLinks + 1);
    } else {
        // Writing past 64 bytes fails with EFBIG, as on a full disk.
        rlimit original {};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &original), 0);
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = original;
        small.rlim_cur = 64;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        saved = PaletteFileWriter::save(XmlPaletteFile, path, fixturePalette(), FixtureDescription);
        setrlimit(RLIMIT_FSIZE, &original);
        std::signal(SIGXFSZ, previousHandler);
    }
    QVERIFY(!saved);
    QCOMPARE(readAll(path), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList { "mine.palette" });
}

// A writable palette file in a folder that takes no new file: the temporary file of a safe save
// cannot be made beside it, so the file is written in place, and completely.
void TestPaletteFile::saveInReadOnlyFolderWritesInPlace()
{
    const QByteArray expected
        = PaletteFileWriter::fileBytes(XmlPaletteFile, fixturePalette(), FixtureDescription);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mine.palette"));
    QVERIFY(writeFile(path, QByteArray(8192, 'o'))); // longer than the new content: no old tail stays
    makeFolderReadOnly(dir.path(), path, true);
    bool saved = false;
    {
        const AsOrdinaryUser user;
        QVERIFY(user.isOrdinary());
        saved = PaletteFileWriter::save(XmlPaletteFile, path, fixturePalette(), FixtureDescription);
    }
    makeFolderWritable(dir.path());
    QVERIFY(saved);
    QCOMPARE(readAll(path), expected);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList { "mine.palette" });
}

void TestPaletteFile::inPlaceSaveUnderFileSizeLimit_data()
{
    QTest::addColumn<bool>("onExt2");
    QTest::addColumn<QString>("old");
    QTest::addColumn<QString>("limit");
    QTest::addColumn<bool>("saved");
    // The limit against the new text's size N: writing fails at its first byte (0), part-way
    // (3N/4: past the old end of a shorter old file), at its last byte (N - 1), or not at all (N).
    const struct
    {
        const char* name;
        const char* limit;
        bool saved;
    } limits[] = {
        { "fails before the first byte", "0", false },
        { "fails part-way", "3/4", false },
        { "fails at the last byte", "-1", false },
        { "just fits", "all", true },
    };
    // The local disk reserves room (fallocate); ext2 does not, so the new text past a shorter old
    // file's end is written first.
    for (const bool onExt2 : { false, true }) {
        for (const char* old : { "longer", "shorter", "equal" }) {
            for (const auto& limit : limits) {
                QTest::addRow("%s, old file %s, %s", onExt2 ? "ext2" : "local disk", old, limit.name)
                    << onExt2 << QString::fromLatin1(old) << QString::fromLatin1(limit.limit) << limit.saved;
            }
        }
    }
}

// A save in place that fails part-way keeps the old file byte for byte and is reported as not
// saved; one that fits holds the new text alone, a shorter one cut to its size.
void TestPaletteFile::inPlaceSaveUnderFileSizeLimit()
{
    QFETCH(bool, onExt2);
    QFETCH(QString, old);
    QFETCH(QString, limit);
    QFETCH(bool, saved);
    const QByteArray newBytes = inPlaceNewBytes();
    const qsizetype size = newBytes.size();
    QString bytesLimit = QString::number(size);
    if (limit == QLatin1String("0"))
        bytesLimit = QStringLiteral("0");
    else if (limit == QLatin1String("3/4"))
        bytesLimit = QString::number(size * 3 / 4);
    else if (limit == QLatin1String("-1"))
        bytesLimit = QString::number(size - 1);

    QTemporaryDir dir;
    QString folder = dir.path();
    std::unique_ptr<SmallFileSystem> ext2;
    if (onExt2) {
        chmod(QFile::encodeName(dir.path()).constData(), 0755);
        folder = dir.filePath(QStringLiteral("mnt"));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("mnt")));
        ext2 = std::make_unique<SmallFileSystem>(SmallFileSystem::Ext2, folder, ExtImageKibibytes);
        if (!ext2->isMounted())
            QSKIP(qPrintable(ext2->reason()));
        if (ext2->reservesRoom())
            QSKIP("this kernel's ext2 reserves room: the rows would repeat the local disk's");
    }
    const QByteArray oldBytes = oldFileBytes(oldSizeFor(old, size));
    QVERIFY(placeOldFile(folder, oldBytes));
    const QString path = QDir(folder).filePath(InPlaceName);
    const ChildRun run = saveInChild(path, newBytes, bytesLimit, m_files.path());
    makeFolderWritable(folder);
    QVERIFY2(run.exitCode == (saved ? 0 : 1), qPrintable(run.standardError));
    QCOMPARE(readAll(path), saved ? newBytes : oldBytes);
    QCOMPARE(entriesOf(folder), QStringList { InPlaceName });
}

void TestPaletteFile::inPlaceSaveOnFullDisk_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("old");
    QTest::addColumn<QString>("room");
    QTest::addColumn<bool>("saved");
    // The room left free against the blocks the new text needs beyond the old file's.
    for (const auto kind : { SmallFileSystem::Tmpfs, SmallFileSystem::Ext2 }) {
        const char* name = kind == SmallFileSystem::Tmpfs ? "tmpfs" : "ext2";
        QTest::addRow("%s, old file shorter, no room", name) << int(kind) << "shorter"
                                                             << "none" << false;
        QTest::addRow("%s, old file shorter, one block short", name) << int(kind) << "shorter"
                                                                     << "one block short" << false;
        QTest::addRow("%s, old file shorter, just enough room", name) << int(kind) << "shorter"
                                                                      << "enough" << true;
        QTest::addRow("%s, old file equal, no room", name) << int(kind) << "equal"
                                                           << "none" << true;
        QTest::addRow("%s, old file longer, no room", name) << int(kind) << "longer"
                                                            << "none" << true;
    }
}

// On a full disk, a save in place that needs more room than is free keeps the old file byte for
// byte; one that needs no more than the old file's room, or just the free room, is saved.
void TestPaletteFile::inPlaceSaveOnFullDisk()
{
    QFETCH(int, kind);
    QFETCH(QString, old);
    QFETCH(QString, room);
    QFETCH(bool, saved);
    const QByteArray newBytes = inPlaceNewBytes();
    const QByteArray oldBytes = oldFileBytes(oldSizeFor(old, newBytes.size()));

    QTemporaryDir dir;
    chmod(QFile::encodeName(dir.path()).constData(), 0755);
    const QString folder = dir.filePath(QStringLiteral("mnt"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("mnt")));
    const auto fileSystem = SmallFileSystem::Kind(kind);
    SmallFileSystem disk(
        fileSystem, folder, fileSystem == SmallFileSystem::Tmpfs ? TmpfsKibibytes : ExtImageKibibytes);
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.reason()));
    if (fileSystem == SmallFileSystem::Ext2 && disk.reservesRoom())
        QSKIP("this kernel's ext2 reserves room: the row would repeat the tmpfs row");

    const auto blocks
        = [&disk](qsizetype bytes) { return (bytes + disk.blockSize() - 1) / disk.blockSize(); };
    const qint64 needed = qMax<qint64>(0, blocks(newBytes.size()) - blocks(oldBytes.size()));
    qint64 free = 0;
    if (room == QLatin1String("one block short"))
        free = qMax<qint64>(0, needed - 1);
    else if (room == QLatin1String("enough"))
        free = needed;
    QVERIFY(placeOldFile(folder, oldBytes));
    QVERIFY2(disk.fill(free), qPrintable(QStringLiteral("%1 blocks free").arg(disk.freeBlocks())));

    const QString path = QDir(folder).filePath(InPlaceName);
    const ChildRun run = saveInChild(path, newBytes, QStringLiteral("none"), m_files.path());
    makeFolderWritable(folder);
    QVERIFY2(run.exitCode == (saved ? 0 : 1), qPrintable(run.standardError));
    QCOMPARE(readAll(path), saved ? newBytes : oldBytes);
    QCOMPARE(entriesOf(folder), QStringList { InPlaceName });
}

void TestPaletteFile::unrepresentableCharactersAreLeftOut_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("readBack");
    const QString hallway = QStringLiteral("Hallway");
    const auto with = [](QChar c) { return QStringLiteral("Hall") + c + QStringLiteral("way"); };
    QTest::newRow("U+0001") << with(QChar(0x0001)) << hallway;
    QTest::newRow("U+001F") << with(QChar(0x001F)) << hallway;
    QTest::newRow("U+FFFE") << with(QChar(0xFFFE)) << hallway;
    QTest::newRow("U+FFFF") << with(QChar(0xFFFF)) << hallway;
    QTest::newRow("lone high surrogate") << with(QChar(0xD83D)) << hallway;
    QTest::newRow("lone low surrogate") << with(QChar(0xDE00)) << hallway;
    QTest::newRow("high surrogate at the end") << hallway + QChar(0xD83D) << hallway;
    QTest::newRow("only such characters") << QString(QChar(0x0001)) + QChar(0xFFFE) << QString();
    // Kept: the surrogate pair of U+1F600, U+FFFD, U+007F, tab, line feed and carriage return.
    const QString kept = QStringLiteral("a\U0001F600b\uFFFD\u007F\t\n\rc");
    QTest::newRow("characters XML holds") << kept << kept;
}

// A description XML cannot hold whole is saved without those characters, and the file loads back
// with every chip.
void TestPaletteFile::unrepresentableCharactersAreLeftOut()
{
    QFETCH(QString, description);
    QFETCH(QString, readBack);
    const QString path = m_files.filePath(QStringLiteral("odd-description.palette"));
    QVERIFY(PaletteFileWriter::save(XmlPaletteFile, path, fixturePalette(), description));
    const PaletteFileReader::Result result = PaletteFileReader::read(path);
    QCOMPARE(result.outcome, Outcome::Accepted);
    QCOMPARE(result.description, readBack);
    QCOMPARE(describe(result), (QStringList { "5,0=102", "0,1=101", "2,3=201" }));
}

// A chip whose code holds characters XML cannot hold is written without them and found again.
void TestPaletteFile::codeWithUnrepresentableCharactersIsFound()
{
    PaletteGrid grid = fixturePalette();
    grid[0][0] = item(Gamma, 30, OddChip);
    const QString path = m_files.filePath(QStringLiteral("odd-code.palette"));
    QVERIFY(PaletteFileWriter::save(XmlPaletteFile, path, grid, FixtureDescription));
    const QByteArray written = readAll(path);
    QVERIFY2(written.contains("color-code=\"Odd-1\""), written.constData());
    const PaletteFileReader::Result result = PaletteFileReader::read(path);
    QCOMPARE(result.outcome, Outcome::Accepted);
    QCOMPARE(describe(result), (QStringList { "0,0=301", "5,0=102", "0,1=101", "2,3=201" }));
    QCOMPARE(result.chips.at(0).entry.code, OddCode);
}

void TestPaletteFile::everyFileIsReadAsUtf8_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QString>("description");
    const auto declared = [](const QByteArray& encoding, const QByteArray& description) {
        return "<?xml version=\"1.0\" encoding=\"" + encoding
            + "\"?>\n<velk-palette version=\"3.0\" system=\"multi-collection\"><description>" + description
            + "</description><chips/></velk-palette>\n";
    };
    const auto utf16 = [&](bool bigEndian) {
        QByteArray bytes = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
        for (const char c : declared("UTF-16", "Hall")) {
            bytes += bigEndian ? QByteArray(1, '\0') + c : QByteArray(1, c) + '\0';
        }
        return bytes;
    };
    QTest::newRow("Latin-1, a letter beyond ASCII")
        << declared("ISO-8859-1", "Gr\xFCn") << Outcome::Rejected << QString();
    QTest::newRow("Latin-1, ASCII only") << declared("ISO-8859-1", "Hall") << Outcome::Accepted << "Hall";
    QTest::newRow("UTF-16 little-endian") << utf16(false) << Outcome::Rejected << QString();
    QTest::newRow("UTF-16 big-endian") << utf16(true) << Outcome::Rejected << QString();
    QTest::newRow("declared UTF-7, read as UTF-8")
        << declared("UTF-7", "Gr\xC3\xBCn+AOk-") << Outcome::Accepted << QStringLiteral("Gr\u00FCn+AOk-");
    // libxml2 refuses an encoding it does not know, even when told to read UTF-8.
    QTest::newRow("declared encoding unknown to libxml2")
        << declared("x-no-such-encoding", "Hall") << Outcome::Rejected << QString();
}

// The declaration's encoding is not followed (one libxml2 knows): every file is read as UTF-8.
void TestPaletteFile::everyFileIsReadAsUtf8()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Outcome, outcome);
    QFETCH(QString, description);
    const PaletteFileReader::Result result = PaletteFileReader::readBytes(bytes);
    QCOMPARE(result.outcome, outcome);
    if (outcome == Outcome::Rejected)
        QCOMPARE(result.reason, QStringLiteral("not well-formed XML"));
    else
        QCOMPARE(result.description, description);
}

void TestPaletteFile::saveNeverWritesMoreThanLoadReads_data()
{
    QTest::addColumn<int>("chips");
    QTest::addColumn<int>("fileBytes"); // filled up to this size by the description; 0: no description
    QTest::addColumn<bool>("saved");
    QTest::newRow("23 long codes, 524,288 bytes") << 23 << 524288 << true;
    QTest::newRow("23 long codes, 524,289 bytes") << 23 << 524289 << false;
    QTest::newRow("24 long codes, no description") << 24 << 0 << false;
}

// Long codes can make a file larger than Load reads (512 KiB): such a save is refused, with a
// reason, and the old file stays; a file at the cap is written and loads back whole.
void TestPaletteFile::saveNeverWritesMoreThanLoadReads()
{
    QFETCH(int, chips);
    QFETCH(int, fileBytes);
    QFETCH(bool, saved);
    const PaletteGrid grid = longChipPalette(chips);
    QString description;
    if (fileBytes > 0) {
        // The file with a description of one character, less that character.
        const qsizetype bare
            = PaletteFileWriter::fileBytes(XmlPaletteFile, grid, QStringLiteral("d")).size() - 1;
        QVERIFY(bare < fileBytes);
        description = QString(fileBytes - bare, QLatin1Char('d'));
        QCOMPARE(
            PaletteFileWriter::fileBytes(XmlPaletteFile, grid, description).size(), qsizetype(fileBytes));
    } else {
        QVERIFY(PaletteFileWriter::fileBytes(XmlPaletteFile, grid, description).size()
            > OutsideFileLimits::PaletteFileBytes);
    }

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.palette"));
    const QByteArray old = "old palette\n";
    QVERIFY(writeFile(path, old));
    QString reason;
    QCOMPARE(PaletteFileWriter::save(XmlPaletteFile, path, grid, description, &reason), saved);
    if (!saved) {
        QVERIFY2(reason.contains(QLatin1String("more than the 524288")), qPrintable(reason));
        QCOMPARE(readAll(path), old);
        QCOMPARE(
            QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList { "long.palette" });
        return;
    }
    QCOMPARE(QFileInfo(path).size(), qint64(fileBytes));
    const PaletteFileReader::Result result = PaletteFileReader::read(path);
    QCOMPARE(result.outcome, Outcome::Accepted);
    QCOMPARE(result.description, description);
    QCOMPARE(result.chips.size(), qsizetype(chips));
    for (const PaletteFileReader::Chip& chip : result.chips)
        QVERIFY(chip.found);
}

void TestPaletteFile::overlongTextFailsTheSave_data()
{
    QTest::addColumn<qint64>("chipAtFirstCell"); // one of OverlongChips, before the fixture's chips; 0: none
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("reason"); // how the reason starts
    const QString tooLong = QStringLiteral("%1 takes %2 bytes, more than the 524288 a palette file may");
    const QString code = QStringLiteral("the colour code at row 0, column 0");
    const QString description = QStringLiteral("the description");
    const QString file = QStringLiteral("the file would take ");
    QTest::newRow("code of 10,000,001 characters")
        << qint64(3201) << FixtureDescription << tooLong.arg(code).arg(10000001);
    QTest::newRow("code of 524,289 bytes")
        << qint64(3202) << FixtureDescription << tooLong.arg(code).arg(524289);
    QTest::newRow("code of 524,288 bytes") << qint64(3203) << FixtureDescription << file;
    QTest::newRow("description of 10,000,001 characters")
        << qint64(0) << QString(10000001, QLatin1Char('d')) << tooLong.arg(description).arg(10000001);
    // Measured in UTF-8: 174,763 characters of 3 bytes each.
    QTest::newRow("description of 524,289 bytes")
        << qint64(0) << QString(174763, QChar(0x20AC)) << tooLong.arg(description).arg(524289);
    QTest::newRow("description of 524,288 bytes") << qint64(0) << QString(262144, QChar(0xE9)) << file;
}

// A description or a colour code longer than a palette file may be fails the save, and the old file
// stays. Past 10,000,000 bytes libxml2 drops the text and the rest of the document while its writer
// reports success, so the file must not be written from what it built.
void TestPaletteFile::overlongTextFailsTheSave()
{
    QFETCH(qint64, chipAtFirstCell);
    QFETCH(QString, description);
    QFETCH(QString, reason);
    PaletteGrid grid = fixturePalette();
    if (chipAtFirstCell != 0)
        grid[0][0] = item(Gamma, 32, chipAtFirstCell);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("overlong.palette"));
    const QByteArray old = "old palette\n";
    QVERIFY(writeFile(path, old));
    QString why;
    if (PaletteFileWriter::save(XmlPaletteFile, path, grid, description, &why)) {
        const PaletteFileReader::Result result = PaletteFileReader::read(path);
        QFAIL(qPrintable(QStringLiteral("saved: %1 bytes, read back with %2 of %3 chips")
                             .arg(QFileInfo(path).size())
                             .arg(result.chips.size())
                             .arg(chipAtFirstCell != 0 ? 4 : 3)));
    }
    QVERIFY2(why.startsWith(reason), qPrintable(why));
    QCOMPARE(readAll(path), old);
    QCOMPARE(
        QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList { "overlong.palette" });
}

QTEST_GUILESS_MAIN(TestPaletteFile)
#include "tst_palettefile.moc"
