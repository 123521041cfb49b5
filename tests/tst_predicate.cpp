/*
 * Runs a table of predicate texts through Predicate and pins which ones hold, which fail to parse,
 * which parse but fail to evaluate, and how deep nesting may go. Qt Test calls each `_data` slot
 * first to fill a table, then calls the slot of the same name once per row. Work goes in two
 * stages: `parse` turns text into a predicate or an error message, and `evaluate` applies that
 * predicate to the dictionary from `object()`. The tests keep those stages apart, so a syntax
 * fault and a type fault are checked in different slots.
 */
#include "installer/Predicate.h"

#include <QtTest>

using Quarel::Predicate;

namespace {

// The dictionary every case is evaluated against.
QVariantMap object()
{
    // Version packs 8 at bit 48 and 3117 at bit 16, giving 2251800017960960, or 0x800000C2D0000,
    // which the 64-bit rows compare against digit for digit. The umlauts in CFBundleName are there
    // for the [d] rows. The tables also rely on what is absent: adding a key called "Missing" or
    // "count" would change the expected results.
    return { { "CFBundleIdentifier", "com.Example.Host" }, { "CFBundleName", QString::fromUtf8("Grün Höst") },
        { "Version", quint64((8ULL << 48) + (3117ULL << 16)) }, { "Count", qint64(3) }, { "Ratio", 0.5 },
        { "Flag", true }, { "Tags", QVariantList { "alpha", "beta" } },
        { "Nested", QVariantMap { { "Key", "value" } } }, { "Empty", "" }, { "Long", QString(8000, u'a') } };
}

} // namespace

class TestPredicate : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test pairs these slots by name, so renaming one without its `_data` partner leaves the
    // test without its rows.
    void evaluate_data();
    void evaluate();
    void syntaxErrors_data();
    void syntaxErrors();
    void evaluationErrors_data();
    void evaluationErrors();
    void nestingCap_data();
    void nestingCap();
};

void TestPredicate::evaluate_data()
{
    // Column names and types must match the QFETCH lines in `evaluate()`, because they are looked
    // up at run time and not by the compiler.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");

    // A missing key gives false in an ordering or text test and equals nil, with no error, and
    // `Count == '3'` is likewise just false. BETWEEN includes both ends: 3 lies in {1, 3}. LIKE
    // and MATCHES must cover the whole value, so 'com' and 'Example' alone fail. The [c] and [d]
    // options are independent: 'GRUN HOST' needs both to equal "Grün Höst".
    const struct
    {
        // Backslashes are unescaped twice, by C++ and then by the predicate's string literal: four
        // in the source become two in the text and one in the regular expression, so `\\\\.` ends
        // up matching a literal dot.
        const char* text;
        bool expected;
    } cases[] = {
        // comparisons
        { "CFBundleIdentifier == 'com.Example.Host'", true },
        { "CFBundleIdentifier = \"com.example.host\"", false },
        { "CFBundleIdentifier ==[c] 'COM.EXAMPLE.HOST'", true }, { "CFBundleIdentifier != 'x'", true },
        { "CFBundleIdentifier <> 'com.Example.Host'", false }, { "Count > 2", true },
        { "Count >= 3 && Count <= 3", true }, { "Count => 4", false }, { "Count =< 3", true },
        { "Count < 3", false }, { "Count == 3.0", true }, { "Ratio < 1", true }, { "Count > -1", true },
        { "Count == '3'", false }, { "Flag == YES", true }, { "Flag == true AND Flag != NO", true },
        { "Flag == 1", true }, { "Missing == nil", true }, { "Missing == NULL", true },
        { "Count == nil", false }, { "Missing < 5", false }, { "Nested.Key == 'value'", true },
        { "Nested.Missing.Deeper == nil", true }, { "'beta' < 'gamma'", true },
        { "CFBundleName ==[d] 'Grun Host'", true }, { "CFBundleName ==[cd] 'GRUN HOST'", true },
        { "CFBundleName ==[c] 'GRUN HOST'", false },
        // exact 64-bit versions
        { "Version >= 2251800017960960", true }, { "Version > 2251800017960960", false },
        { "Version == 0x80000C2D0000", false }, { "Version == 0x800000C2D0000", true },
        { "Version < 18446744073709551615", true },
        // BETWEEN
        { "Count BETWEEN {1, 3}", true }, { "Count BETWEEN {4, 9}", false },
        { "Version BETWEEN {2251799813685248, 2533274790395904}", true },
        { "CFBundleName BETWEEN[c] {'g', 'h'}", true },
        // IN and CONTAINS
        { "'beta' IN Tags", true }, { "'BETA' IN[c] Tags", true }, { "'gamma' IN Tags", false },
        { "Count IN {1, 2, 3}", true }, { "CFBundleName IN {'a', 'b'}", false },
        { "'Example' IN CFBundleIdentifier", true }, { "Tags CONTAINS 'alpha'", true },
        { "CFBundleIdentifier CONTAINS 'Example'", true },
        { "CFBundleIdentifier CONTAINS[c] 'EXAMPLE'", true }, { "Missing CONTAINS 'x'", false },
        // text operators
        { "CFBundleIdentifier BEGINSWITH 'com.'", true },
        { "CFBundleIdentifier beginswith[c] 'COM.EX'", true }, { "CFBundleIdentifier ENDSWITH 'Host'", true },
        { "CFBundleIdentifier ENDSWITH 'host'", false }, { "CFBundleName BEGINSWITH[d] 'Grun'", true },
        { "Missing BEGINSWITH 'x'", false }, { "CFBundleIdentifier LIKE 'com.*.Host'", true },
        { "CFBundleIdentifier LIKE 'com.?xample.*'", true },
        { "CFBundleIdentifier LIKE 'com.*.host'", false },
        { "CFBundleIdentifier LIKE[c] 'COM.*.HOST'", true }, { "CFBundleIdentifier LIKE '*'", true },
        { "Empty LIKE '*'", true }, { "CFBundleIdentifier LIKE 'com'", false },
        { "CFBundleIdentifier MATCHES 'com\\\\.Example\\\\..+'", true },
        { "CFBundleIdentifier MATCHES 'Example'", false },
        { "CFBundleIdentifier MATCHES[c] 'COM\\\\..*'", true }, { "CFBundleName MATCHES[d] 'Grun.*'", true },
        // logic
        { "NOT Count == 3", false }, { "!(Count == 3) OR Flag == YES", true },
        { "Count == 1 OR Count == 2 OR Count == 3", true },
        { "Count == 3 AND (Flag == NO OR Tags CONTAINS 'beta')", true },
        { "not (count == 3)", true }, // key paths are case-sensitive: "count" is missing
        { "TRUEPREDICATE", true }, { "FALSEPREDICATE OR TRUEPREDICATE", true }, { "SELF.Count == 3", true },
        { "Count == 4 AND Count BEGINSWITH 'x'", false }, // AND stops at the first false
        { "Count == 3 OR Count BEGINSWITH 'x'", true }, // OR stops at the first true
    };
    // The predicate text doubles as the row name, so a failure report shows the expression itself.
    for (const auto& c : cases)
        QTest::newRow(c.text) << QString::fromUtf8(c.text) << c.expected;
}

void TestPredicate::evaluate()
{
    QFETCH(QString, text);
    QFETCH(bool, expected);
    QString error;
    const auto predicate = Predicate::parse(text, &error);
    // QVERIFY2 leaves the function on failure, so the dereference below is reached only with a
    // parsed predicate.
    QVERIFY2(predicate, qPrintable(error));
    const auto result = predicate->evaluate(object(), &error);
    // This checks that evaluation produced an answer at all, not that the answer is true; a row
    // expecting false still has to pass here.
    QVERIFY2(result, qPrintable(error));
    QCOMPARE(*result, expected);
}

void TestPredicate::syntaxErrors_data()
{
    QTest::addColumn<QString>("text");
    // These rows must fail from the text alone, before any value is looked up: missing operands,
    // unclosed quotes, brackets or braces, unknown options, a BETWEEN list of three, leftover text
    // after a complete comparison.
    for (const char* text : { "", "   ", "Count ==", "== 3", "Count 3", "Count == 3 AND", "(Count == 3",
             "Count == 3)", "Count === 3", "Count == 'open", "Count BETWEEN {1, 2, 3}", "Count ==[x] 3",
             "Count ==[c 3", "Tags CONTAINS {", "Count == 3 Flag == YES", "ANY Tags == 'a'", "a. == 1",
             "Count # 3", "Count == -'x'", "AND == 3" })
        QTest::newRow(text) << QString::fromUtf8(text);
    QTest::newRow("nested too deeply") << QString(200, u'(') + "Count == 3" + QString(200, u')');
    // A run of `!` opens nothing that needs closing, so it checks that prefix operators count
    // towards the depth too.
    QTest::newRow("negations too deep") << QString(500, u'!') + "Count == 3";
}

void TestPredicate::syntaxErrors()
{
    QFETCH(QString, text);
    QString error;
    QVERIFY(!Predicate::parse(text, &error));
    // A failed parse must also explain itself; the wording is left open here.
    QVERIFY(!error.isEmpty());
}

void TestPredicate::evaluationErrors_data()
{
    QTest::addColumn<QString>("text");
    // Each row is well-formed, so the failure comes from the operand values, such as text ordered
    // against a number. The unbalanced '(' is an ordinary string to the parser and fails only once
    // it is used as a pattern.
    for (const char* text :
        { "Version BEGINSWITH '8'", "CFBundleIdentifier < 5", "Tags > 'a'", "Count CONTAINS 3", "Count IN 5",
            "'x' IN Count", "Count BETWEEN Tags", "CFBundleIdentifier MATCHES '('", "Flag LIKE 'x'",
            // A pattern that backtracks on the value past the step cap of a match (minutes before).
            "Long MATCHES '(a|aa)*b'" })
        QTest::newRow(text) << QString::fromUtf8(text);
}

void TestPredicate::evaluationErrors()
{
    QFETCH(QString, text);
    QString error;
    const auto predicate = Predicate::parse(text, &error);
    // Parsing has to succeed first; otherwise a syntax error could pass for the evaluation error
    // under test.
    QVERIFY2(predicate, qPrintable(error));
    QVERIFY(!predicate->evaluate(object(), &error));
    QVERIFY(!error.isEmpty());
}

// The README's cap of 64 levels, the last read and the first refused: the predicate itself is a level,
// and so is each parenthesis, NOT or list around or inside it, and a comparison's operand (a comparison
// inside 62 parentheses is 64 levels deep).
void TestPredicate::nestingCap_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("read");
    // Two of the levels are the predicate itself and the comparison's operand, hence `levels - 2`:
    // 64 gives 62 pairs of parentheses.
    const auto parenthesised
        = [](int levels) { return QString(levels - 2, u'(') + "Count == 3" + QString(levels - 2, u')'); };
    const auto negated = [](int levels) { return QString(levels - 2, u'!') + "Count == 3"; };
    // Here the nesting sits inside the operand: the predicate, 62 lists and the innermost 3 make
    // 64. The text is only parsed, so it need not make sense as a comparison.
    const auto listed = [](int levels) {
        return "Count IN " + QString(levels - 2, u'{') + "3" + QString(levels - 2, u'}');
    };
    QTest::newRow("64 levels of parentheses") << parenthesised(64) << true;
    QTest::newRow("65 levels of parentheses") << parenthesised(65) << false;
    QTest::newRow("64 levels of NOT") << negated(64) << true;
    QTest::newRow("65 levels of NOT") << negated(65) << false;
    QTest::newRow("64 levels of lists") << listed(64) << true;
    QTest::newRow("65 levels of lists") << listed(65) << false;
}

void TestPredicate::nestingCap()
{
    QFETCH(QString, text);
    QFETCH(bool, read);
    QString error;
    QCOMPARE(Predicate::parse(text, &error).has_value(), read);
    // Checking the message shows that 65 levels are refused for their depth and not for some other
    // syntax error.
    QCOMPARE(error.contains(QStringLiteral("nested too deeply")), !read);
}

// No GUI application is created, so the tests run without a display. The moc output is included
// below because the Q_OBJECT class is declared in a source file, not a header.
QTEST_GUILESS_MAIN(TestPredicate)
#include "tst_predicate.moc"
