// The README's table of caps against inc/OutsideFileLimits.h: every cap the header names is stated in
// its row of the table, as the header gives it, so that neither can change without the other.

#include "inc/OutsideFileLimits.h"

#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QtTest>

namespace Limits = Quarel::OutsideFileLimits;

namespace {

constexpr qint64 KiB = 1024;
constexpr qint64 MiB = 1024 * 1024;

QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// 20000 as the README writes it: "20,000".
QString number(qint64 value)
{
    QLocale english(QLocale::English);
    english.setNumberOptions(QLocale::DefaultNumberOptions);
    return english.toString(value);
}

// A byte cap as the README writes it: in MiB or KiB when it is a whole number of them.
QString bytes(qint64 value)
{
    if (value % MiB == 0)
        return QStringLiteral("%1 MiB").arg(value / MiB);
    if (value % KiB == 0)
        return QStringLiteral("%1 KiB").arg(value / KiB);
    return number(value) + QStringLiteral(" bytes");
}

// The rows of the README's table of caps, by their first cell.
QHash<QString, QString> capsTable()
{
    QHash<QString, QString> rows;
    const QString readme = readText(QStringLiteral(SOURCE_ROOT "/README.md"));
    const qsizetype start = readme.indexOf(QStringLiteral("| file | cap | further limits |"));
    if (start < 0)
        return rows;
    const QStringList lines = readme.mid(start).split(u'\n');
    for (const QString& line : lines.mid(2)) {
        if (!line.startsWith(u'|'))
            break;
        rows.insert(line.section(u'|', 1, 1).trimmed(), line);
    }
    return rows;
}

// The names of the caps the header declares.
QStringList declaredCaps()
{
    const QString header = readText(QStringLiteral(SOURCE_ROOT "/inc/OutsideFileLimits.h"));
    static const QRegularExpression declaration(QStringLiteral("inline constexpr [\\w:<>]+ (\\w+) ="));
    QStringList names;
    for (auto match = declaration.globalMatch(header); match.hasNext();)
        names << match.next().captured(1);
    return names;
}

const QString PaletteRow = QStringLiteral("palette file (Load, `palette-info`)");
const QString ExchangeRow = QStringLiteral("CxF3 exchange file (device button, `cxf3-names`)");
const QString PropertyListRow = QStringLiteral("installer property lists and string tables");
const QString TextTableRow = QStringLiteral("installer string table in text form (`\"key\" = \"value\";`)");
const QString RegistryRow = QStringLiteral("installer registry file");
const QString ToolRow = QStringLiteral("output of a system tool run by the installer");
const QString PredicateRow = QStringLiteral("predicate text of the installer's rule");
const QString SourceLineRow = QStringLiteral("a line of the registry or of a tool's output");
const QString CandidateInfoRow
    = QStringLiteral("information dictionaries of the installer's candidates, all together");
// Stated in the paragraph after the table.
const QString AfterTable = QString();

} // namespace

class TestOutsideFileLimits : public QObject
{
    Q_OBJECT
private slots:
    void statedInTheReadme_data();
    void statedInTheReadme();
    void everyCapIsStated();
};

// Each cap of the header (the first word of each entry), the row of the table that states it and the
// text that states it there.
struct StatedCap
{
    QString cap;
    QString row; // AfterTable: the README's text after the table
    QString stated;
};

QString seconds(std::chrono::milliseconds time)
{
    return QStringLiteral("%1 s").arg(std::chrono::duration_cast<std::chrono::seconds>(time).count());
}

QList<StatedCap> statedCaps()
{
    return {
        { "PaletteFileBytes", PaletteRow, "| " + bytes(Limits::PaletteFileBytes) + " |" },
        { "PaletteChips", PaletteRow, number(Limits::PaletteChips) + " chips" },
        { "PaletteErrors", PaletteRow, number(Limits::PaletteErrors) + " parse errors" },
        { "PaletteNamespacesInScope", PaletteRow,
            number(Limits::PaletteNamespacesInScope) + " namespace declarations in scope" },
        { "ExchangeFileBytes", ExchangeRow, "| " + bytes(Limits::ExchangeFileBytes) + " |" },
        { "ExchangeNames", ExchangeRow, number(Limits::ExchangeNames) + " names" },
        { "ExchangeAttributeDefaults", ExchangeRow,
            number(Limits::ExchangeAttributeDefaults) + " attribute defaults" },
        { "ExchangeNamespacesInScope", ExchangeRow,
            number(Limits::ExchangeNamespacesInScope) + " namespace declarations in scope" },
        { "ExchangeErrors", ExchangeRow, number(Limits::ExchangeErrors) + " parse errors" },
        { "ExchangeParameterEntityBytes", ExchangeRow,
            number(Limits::ExchangeParameterEntityBytes) + " bytes of parameter-entity text" },
        { "ExchangeEntityLevels", ExchangeRow,
            number(Limits::ExchangeEntityLevels) + " levels of entity nesting" },
        { "ExchangeNameCharacters", ExchangeRow,
            "names of more than " + number(Limits::ExchangeNameCharacters) + " characters" },
        { "XmlErrorsShown", AfterTable, "The first " + number(Limits::XmlErrorsShown) + " parse errors" },
        { "XmlAttributesPerTag", AfterTable,
            "more than " + number(Limits::XmlAttributesPerTag) + " attributes" },
        { "PropertyListBytes", PropertyListRow, "| " + bytes(Limits::PropertyListBytes) + " |" },
        { "PropertyListContainers", PropertyListRow,
            number(Limits::PropertyListContainers) + " arrays, sets and dictionaries" },
        { "PropertyListObjects", PropertyListRow, number(Limits::PropertyListObjects) + " objects" },
        { "PropertyListLevels", PropertyListRow, number(Limits::PropertyListLevels) + " levels" },
        { "StringTableBytes", PropertyListRow, "| " + bytes(Limits::StringTableBytes) + " |" },
        { "StringTableBytes", TextTableRow, "| " + bytes(Limits::StringTableBytes) + " |" },
        { "StringTableEntries", TextTableRow, number(Limits::StringTableEntries) + " entries" },
        { "StringTableTextCharacters", TextTableRow,
            "texts of at most " + number(Limits::StringTableTextCharacters) + " characters" },
        { "StringTableTextCharacters", PropertyListRow,
            "texts of at most " + number(Limits::StringTableTextCharacters) + " characters" },
        { "PredicateNesting", PredicateRow, number(Limits::PredicateNesting) + " levels" },
        { "RegistryBytes", RegistryRow, "| " + bytes(Limits::RegistryBytes) + " |" },
        { "RegistryLines", RegistryRow, number(Limits::RegistryLines) + " lines" },
        { "CandidateFolders", RegistryRow, number(Limits::CandidateFolders) + " folders" },
        { "RegistryWalkDepth", RegistryRow, number(Limits::RegistryWalkDepth) + " levels deep" },
        { "RegistryWalkEntries", RegistryRow, number(Limits::RegistryWalkEntries) + " entries in all" },
        { "ToolOutputBytes", ToolRow, "| " + bytes(Limits::ToolOutputBytes) + " |" },
        { "ToolTime", ToolRow, seconds(Limits::ToolTime) },
        { "ToolOutputLines", ToolRow, number(Limits::ToolOutputLines) + " lines" },
        { "CandidateFolders", ToolRow, number(Limits::CandidateFolders) + " candidates" },
        { "SourceLineBytes", SourceLineRow, "| " + bytes(Limits::SourceLineBytes) + " |" },
        { "RegexMatchSteps", SourceLineRow, number(Limits::RegexMatchSteps) + " steps of matching a line" },
        { "SourceReadingTime", SourceLineRow,
            seconds(Limits::SourceReadingTime) + " of processor time to read one source" },
        { "CandidateInfoBytes", CandidateInfoRow, "| " + bytes(Limits::CandidateInfoBytes) + " |" },
        { "CandidateInfoObjects", CandidateInfoRow, number(Limits::CandidateInfoObjects) + " objects" },
    };
}

void TestOutsideFileLimits::statedInTheReadme_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("stated");
    for (const StatedCap& cap : statedCaps())
        QTest::addRow(
            "%s, %s", qPrintable(cap.cap), qPrintable(cap.row.isEmpty() ? "after the table" : cap.row))
            << cap.row << cap.stated;
}

void TestOutsideFileLimits::statedInTheReadme()
{
    QFETCH(QString, row);
    QFETCH(QString, stated);
    const QHash<QString, QString> table = capsTable();
    QVERIFY2(!table.isEmpty(), "the README has no table of caps");
    if (row == AfterTable) {
        QVERIFY(readText(QStringLiteral(SOURCE_ROOT "/README.md")).simplified().contains(stated));
        return;
    }
    QVERIFY2(table.contains(row), qPrintable("the table has no row \"" + row + "\""));
    QVERIFY2(table.value(row).contains(stated),
        qPrintable("\"" + stated + "\" is not in the row: " + table.value(row)));
}

// A cap added to the header needs its entry in statedCaps() and its row in the README. XmlNameBytes
// is the XML readers' own bound on a parse, which the README states as "about ten thousand" names.
void TestOutsideFileLimits::everyCapIsStated()
{
    const QStringList names = declaredCaps();
    QVERIFY(names.size() > 10);
    QStringList listed;
    for (const StatedCap& cap : statedCaps())
        listed << cap.cap;
    for (const QString& name : names) {
        QVERIFY2(name == QLatin1String("XmlNameBytes") || listed.contains(name),
            qPrintable(
                name + " is not stated: give it a row in the README's table of caps and in statedCaps()"));
    }
}

QTEST_GUILESS_MAIN(TestOutsideFileLimits)
#include "tst_outsidefilelimits.moc"
