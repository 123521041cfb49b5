// The README's table of caps against inc/OutsideFileLimits.h: every cap the header names is stated in
// its row of the table, as the header gives it, so that neither can change without the other; every
// statement of the header must read as the declaration of a cap, so that none escapes.

#include "inc/OutsideFileLimits.h"

#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QtTest>

#include <algorithm>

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

// `code` with its comments gone (each a space, a block comment's line breaks kept) and the text of its
// string and character literals blanked to "_", so that no ";", brace or "//" inside one counts.
QString withoutCommentsAndLiterals(const QString& code)
{
    QString result;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QStringView rest = QStringView(code).sliced(i);
        if (rest.startsWith(u"//")) {
            const qsizetype end = code.indexOf(u'\n', i);
            i = (end < 0 ? code.size() : end) - 1;
            result += u' ';
        } else if (rest.startsWith(u"/*")) {
            const qsizetype end = code.indexOf(QStringLiteral("*/"), i + 2);
            const qsizetype stop = end < 0 ? code.size() : end + 2;
            result += u' ' + QString(code.mid(i, stop - i).count(u'\n'), u'\n');
            i = stop - 1;
        } else if (const QChar quote = code.at(i);
                   quote == u'"' || (quote == u'\'' && (i == 0 || !code.at(i - 1).isLetterOrNumber()))) {
            // A "'" after a digit or letter separates digits (1'000).
            qsizetype end = i + 1;
            while (end < code.size() && code.at(end) != quote && code.at(end) != u'\n')
                end += code.at(end) == u'\\' ? 2 : 1;
            end = std::min(end, code.size());
            result += quote + QString(end - i - 1, u'_');
            const bool closed = end < code.size() && code.at(end) == quote;
            if (closed)
                result += quote;
            i = closed ? end : end - 1; // a line break that ends an unclosed literal is kept
        } else {
            result += code.at(i);
        }
    }
    return result;
}

// The statements of a header at namespace scope, each as simplified text with its ";": what is
// left once comments, preprocessor lines other than #define, and lines that only open or close a
// namespace (a lone brace among them) are taken out. Text after the last ";" is a statement too,
// without one.
QStringList namespaceStatements(const QString& header)
{
    static const QRegularExpression namespaceLine(
        QStringLiteral("^(?:(?:inline )?namespace(?: [\\w:]+)? ?\\{?|\\{|\\};?)$"));
    QStringList statements;
    QString pending;
    bool continued = false; // a preprocessor line that ends in "\"
    for (const QString& line : withoutCommentsAndLiterals(header).split(u'\n')) {
        const QString text = line.simplified();
        if (continued || (pending.isEmpty() && text.startsWith(u'#') && !text.startsWith(u"#define"))) {
            continued = text.endsWith(u'\\');
            continue;
        }
        if (pending.isEmpty() && (text.isEmpty() || namespaceLine.match(text).hasMatch()))
            continue;
        pending += u' ' + text;
        for (qsizetype end = pending.indexOf(u';'); end >= 0; end = pending.indexOf(u';')) {
            statements << pending.first(end + 1).simplified();
            pending = pending.sliced(end + 1).simplified();
        }
    }
    if (!pending.isEmpty())
        statements << pending.simplified();
    statements.removeAll(QString());
    return statements;
}

// Whether `initialiser` holds a "," outside all brackets: a second name declared in the statement.
bool declaresMore(QStringView initialiser)
{
    int depth = 0;
    for (const QChar c : initialiser) {
        if (c == u'(' || c == u'{' || c == u'[')
            ++depth;
        else if (c == u')' || c == u'}' || c == u']')
            --depth;
        else if (c == u',' && depth == 0)
            return true;
    }
    return false;
}

// The name `statement` declares as a cap: `[inline] constexpr|const T Name = value` or
// `... Name{value}` (T a type such as qint64, std::chrono::milliseconds or const char*); empty when
// it is none.
QString capName(const QString& statement)
{
    static const QRegularExpression declaration(
        QStringLiteral("^(?:inline )?(?:constexpr|const) [\\w:<>, *&]+?[ *&]+(\\w+) ?(=.+|\\{.*\\});$"));
    const QRegularExpressionMatch match = declaration.match(statement);
    if (!match.hasMatch() || declaresMore(match.capturedView(2)))
        return QString();
    return match.captured(1);
}

struct Declarations
{
    QStringList caps; // the names of the caps, in the header's order
    QStringList unrecognised; // statements that declare no cap as capName() reads one
};

Declarations declarations(const QString& header)
{
    Declarations result;
    for (const QString& statement : namespaceStatements(header)) {
        const QString name = capName(statement);
        if (name.isEmpty())
            result.unrecognised << statement;
        else
            result.caps << name;
    }
    return result;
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
    void everyDeclarationIsRead_data();
    void everyDeclarationIsRead();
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

// The reading of the header's declarations, on headers of one or a few lines: every form a cap may be
// declared in gives its name; anything else at namespace scope is unrecognised, so that no cap escapes.
void TestOutsideFileLimits::everyDeclarationIsRead_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<QStringList>("caps");
    QTest::addColumn<QStringList>("unrecognised");

    const QStringList none;
    QTest::newRow("inline constexpr")
        << "inline constexpr qint64 A = 8 * 1024;" << QStringList { "A" } << none;
    QTest::newRow("constexpr, braces") << "constexpr int B{3};" << QStringList { "B" } << none;
    QTest::newRow("const, braces after a space") << "const int C {3};" << QStringList { "C" } << none;
    QTest::newRow("inline const, template type")
        << "inline const std::chrono::duration<int, std::milli> D{5};" << QStringList { "D" } << none;
    QTest::newRow("qualified type")
        << "inline constexpr std::chrono::milliseconds E = std::chrono::seconds(120);" << QStringList { "E" }
        << none;
    QTest::newRow("pointer, literal holding an escaped quote, ; and //")
        << "inline constexpr const char* F = \"a\\\";b // c\";" << QStringList { "F" } << none;
    QTest::newRow("digit separators") << "constexpr qint64 G = 1'000'000;" << QStringList { "G" } << none;
    const QString inNamespace = "#pragma once\n"
                                "#include <QtGlobal>\n"
                                "namespace Quarel::Limits {\n"
                                "// constexpr int Commented = 1;\n"
                                "/* const int\n"
                                "   Block = 2; */\n"
                                "inline constexpr qint64 H\n"
                                "    = 1024;\n"
                                "constexpr int I{\n"
                                "    3\n"
                                "};\n"
                                "} // namespace Quarel::Limits\n";
    QTest::newRow("over several lines, in a namespace") << inNamespace << QStringList { "H", "I" } << none;
    QTest::newRow("two names in one declaration")
        << "constexpr int J = 1, K = 2;" << none << QStringList { "constexpr int J = 1, K = 2;" };
    QTest::newRow("two names, braces")
        << "constexpr int J{1}, K{2};" << none << QStringList { "constexpr int J{1}, K{2};" };
    QTest::newRow("a macro") << "#define L 3" << none << QStringList { "#define L 3" };
    QTest::newRow("no constexpr or const")
        << "inline qint64 M = 4;" << none << QStringList { "inline qint64 M = 4;" };
    QTest::newRow("no value") << "extern const int N;" << none << QStringList { "extern const int N;" };
    QTest::newRow("no semicolon") << "constexpr int O = 5" << none << QStringList { "constexpr int O = 5" };
    QTest::newRow("a line that is no C++") << "constexpr int P = 6;\nthe caps are these;"
                                           << QStringList { "P" } << QStringList { "the caps are these;" };
}

void TestOutsideFileLimits::everyDeclarationIsRead()
{
    QFETCH(QString, header);
    QFETCH(QStringList, caps);
    QFETCH(QStringList, unrecognised);
    const Declarations read = declarations(header);
    QCOMPARE(read.caps, caps);
    QCOMPARE(read.unrecognised, unrecognised);
}

// Every statement of the header declares a cap, and a cap added to the header needs its entry in
// statedCaps() and its row in the README. XmlNameBytes is the XML readers' own bound on a parse, which
// the README states as "about ten thousand" names.
void TestOutsideFileLimits::everyCapIsStated()
{
    const Declarations read = declarations(readText(QStringLiteral(SOURCE_ROOT "/inc/OutsideFileLimits.h")));
    for (const QString& statement : read.unrecognised)
        QFAIL(qPrintable("unrecognised declaration: " + statement));
    QVERIFY(read.caps.size() > 10);
    QStringList listed;
    for (const StatedCap& cap : statedCaps())
        listed << cap.cap;
    for (const QString& name : read.caps) {
        QVERIFY2(name == QLatin1String("XmlNameBytes") || listed.contains(name),
            qPrintable(
                name + " is not stated: give it a row in the README's table of caps and in statedCaps()"));
    }
}

QTEST_GUILESS_MAIN(TestOutsideFileLimits)
#include "tst_outsidefilelimits.moc"
