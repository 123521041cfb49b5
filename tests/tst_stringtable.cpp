/*
 * Checks how StringTable turns the bytes of a strings table into a hash of keys and texts, and how
 * Bundle looks texts up in such tables. parse() accepts a text form, an XML property list or a
 * binary one, and returns an optional: an empty table is a valid result, while malformed or
 * oversized input gives no table at all. The data functions supply the input and the expected
 * outcome, with the caps tried on both sides of their limit. The last test goes through
 * fromFile(), where a refusal shows as an empty hash, and measures the memory and processor time
 * that it costs.
 */
#include "installer/Bundle.h"
#include "installer/PropertyList.h"
#include "installer/StringTable.h"

#include "support/CostAllowance.h"
#include "support/InstallerFixture.h"
#include "support/PeakGrowth.h"
#include "support/ThreadProcessorTime.h"

#include <QStringEncoder>
#include <QtTest>

using Quarel::Bundle;
using Quarel::StringTable;

using Table = QHash<QString, QString>;
// Lets the table travel through QTest columns and QFETCH. The alias is needed because the comma in
// QHash<QString, QString> would split the macro's argument in two.
Q_DECLARE_METATYPE(Table)

class TestStringTable : public QObject
{
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void malformed_data();
    void malformed();
    void encodings();
    void bundleLookup();
    void entriesCap_data();
    void entriesCap();
    void textCap_data();
    void textCap();
    void floodIsRefusedQuickly();
};

namespace {

// A text table of `count` entries "kN" = "v";.
QByteArray textEntries(int count)
{
    QByteArray data;
    // The keys are all different, so a table that is read holds exactly `count` entries: a count
    // of 2 gives "k0" and "k1".
    for (int i = 0; i < count; ++i)
        data += "\"k" + QByteArray::number(i) + "\" = \"v\";\n";
    return data;
}

} // namespace

void TestStringTable::parse_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<Table>("expected");

    QTest::newRow("pairs and comments")
        << QByteArray("/* Pane */\n\"PaneTitle\" = \"Host folder\";\n// line comment\n"
                      "\"CheckingForApp\"=\"Looking\u2026\" ; /* after */")
        << Table { { "PaneTitle", "Host folder" }, { "CheckingForApp", QString::fromUtf8("Looking\u2026") } };
    QTest::newRow("escapes") << QByteArray(R"("k" = "a\"b\\c\nd\te\U00e9\u2026\101";)")
                             << Table { { "k", QString::fromUtf8("a\"b\\c\nd\te\u00e9\u2026A") } };
    QTest::newRow("unquoted words") << QByteArray("Key = Value_1.2;\nplain = \"quoted\";")
                                    << Table { { "Key", "Value_1.2" }, { "plain", "quoted" } };
    QTest::newRow("key alone stands for itself") << QByteArray("\"Same\";") << Table { { "Same", "Same" } };
    QTest::newRow("last of two wins")
        << QByteArray("\"k\" = \"1\";\n\"k\" = \"2\";") << Table { { "k", "2" } };
    // Nothing but blanks and comments is a valid table without entries, not a failure.
    QTest::newRow("empty") << QByteArray("  /* nothing */ \n") << Table();
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF\"k\" = \"v\";") << Table { { "k", "v" } };
    QTest::newRow("XML property list")
        << Quarel::PropertyList::toXml(QVariantMap { { "PaneTitle", "From XML" } })
        << Table { { "PaneTitle", "From XML" } };
    // The length 95 has to be given, because QByteArray would otherwise stop at the NUL. It counts
    // the whole text with the NUL as one byte, so it must change whenever the text does.
    QTest::newRow("XML property list with a NUL in a string: the text ends there") << QByteArray(
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>k</key><string>a\0b</string></dict>"
        "</plist>",
        95) << Table { { "k", "a" } };
    QTest::newRow("binary property list")
        << Quarel::PropertyList::toBinary(QVariantMap { { "k", "bin" } }) << Table { { "k", "bin" } };
}

void TestStringTable::parse()
{
    QFETCH(QByteArray, data);
    QFETCH(Table, expected);
    const auto table = StringTable::parse(data);
    QVERIFY(table);
    QCOMPARE(*table, expected);
}

void TestStringTable::malformed_data()
{
    QTest::addColumn<QByteArray>("data");
    // In order: no final semicolon, no value, no equals sign, an unclosed quote, an unclosed
    // comment, no key, \U without digits, an empty statement, and two values. In the fourth, the
    // key closes at the second quote, so it reads as `open = ` followed by a stray v.
    for (const char* text : { "\"k\" = \"v\"", "\"k\" = ;", "\"k\" \"v\";", "\"open = \"v\";", "/* open",
             "= \"v\";", "\"k\" = \"v\\U\";", "\"k\" = \"v\";;", "\"k\" = \"v\" \"w\";" })
        QTest::newRow(text) << QByteArray(text);
    // One value that is a number is enough to refuse the dictionary.
    QTest::newRow("property list that is not a dictionary of texts")
        << Quarel::PropertyList::toXml(QVariantMap { { "k", 5 } });
    QTest::newRow("broken XML") << QByteArray("<?xml version=\"1.0\"?><plist><dict><key>k");
}

void TestStringTable::malformed()
{
    QFETCH(QByteArray, data);
    QVERIFY(!StringTable::parse(data));
}

void TestStringTable::encodings()
{
    const QString text = QString::fromUtf8("\"Title\" = \"Grün \u2026\";");
    for (const auto encoding : { QStringConverter::Utf16LE, QStringConverter::Utf16BE }) {
        // The byte-order mark is all that tells the parser which of the two orders it has. The
        // encoder is made anew in each pass because it writes the mark just once, at the start of
        // its output.
        QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
        const QByteArray data = encoder.encode(text);
        const auto table = StringTable::parse(data);
        QVERIFY(table);
        QCOMPARE(table->value("Title"), QString::fromUtf8("Grün \u2026"));
    }
}

void TestStringTable::bundleLookup()
{
    InstallerFixture fixture;
    fixture.writePackage(QVariant(), { { "PaneTitle", "Host folder" } });
    const auto bundle = Bundle::open(fixture.packageFolder());
    QVERIFY(bundle);
    // The three lookups show the order of preference: the table's text, then the second argument
    // when the key is absent, then the key itself when that argument is null.
    QCOMPARE(bundle->localizedString("PaneTitle", "PANETITLE", "InstallerStrings"), QString("Host folder"));
    QCOMPARE(bundle->localizedString("CheckingForApp", "CHECKINGFORAPP", "InstallerStrings"),
        QString("CHECKINGFORAPP"));
    QCOMPARE(bundle->localizedString("Missing", QString(), "NoSuchTable"), QString("Missing"));

    // A localised table is found when the unlocalised folder has none.
    InstallerFixture::writeFile(
        fixture.packageFolder() + "/Contents/Resources/en.lproj/Other.strings", "\"k\" = \"english\";");
    QCOMPARE(bundle->localizedString("k", "K", "Other"), QString("english"));

    QVERIFY(!Bundle::open(fixture.root() + "/missing"));
    // An existing path isn't enough: a bundle has to be a folder, and this is a plain file.
    QVERIFY(!Bundle::open(fixture.packageFolder() + "/Contents/Resources/InstallerStrings.strings"));
}

// The README's cap on a text table's entries, the last read and the first refused; a key given twice
// counts twice (the table is bounded by what it reads, not by what it keeps).
void TestStringTable::entriesCap_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("read");
    QTest::newRow("20000 entries") << textEntries(20000) << true;
    QTest::newRow("20001 entries") << textEntries(20001) << false;
    QTest::newRow("20001 entries, one key given twice") << textEntries(20000) + "\"k0\";" << false;
}

void TestStringTable::entriesCap()
{
    QFETCH(QByteArray, data);
    QFETCH(bool, read);
    const auto table = StringTable::parse(data);
    QCOMPARE(table.has_value(), read);
    // The size equals the cap because the keys of textEntries() don't repeat.
    if (read)
        QCOMPARE(table->size(), 20000);
}

// The README's cap on the characters of one text, in either form of table, the last read and the first
// refused: a character beyond the BMP counts once. The pane lays out and paints its texts whole (2 MB
// of words took 15 s).
void TestStringTable::textCap_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("read");
    const QString astral = QString::fromUcs4(U"\U0001F600");
    QTest::newRow("1,024 characters") << QString(1024, u'w') << true;
    QTest::newRow("1,025 characters") << QString(1025, u'w') << false;
    // Each such character takes two UTF-16 units, so this text has 1000 + 48 = 1048 units but 1024
    // characters. A cap on QString::size() would wrongly refuse it.
    QTest::newRow("1,024 characters, 24 beyond the BMP") << QString(1000, u'w') + astral.repeated(24) << true;
    QTest::newRow("1,025 characters, 25 beyond the BMP")
        << QString(1000, u'w') + astral.repeated(25) << false;
    QTest::newRow("2 MB of words") << QStringLiteral("lorem ipsum ").repeated(170000) << false;
}

void TestStringTable::textCap()
{
    QFETCH(QString, text);
    QFETCH(bool, read);
    // The text goes in without escaping, which works because none of the rows contains a quote or
    // a backslash.
    const QByteArray pair = "\"Short\" = \"text\";\n\"Long\" = \"" + text.toUtf8() + "\";\n";
    const QVariantMap map { { QStringLiteral("Short"), QStringLiteral("text") },
        { QStringLiteral("Long"), text } };
    for (const QByteArray& data :
        { pair, Quarel::PropertyList::toXml(map), Quarel::PropertyList::toBinary(map) }) {
        const auto table = StringTable::parse(data);
        // One text over the cap costs the whole table, the harmless "Short" entry included.
        QCOMPARE(table.has_value(), read);
        if (read)
            QCOMPARE(table->value(QStringLiteral("Long")), text);
    }
}

// A text table of 8 MB holding a million entries would cost some 140 bytes an entry: refused, the
// process grown by little more than the decoded text (16 MB). The growth is the measure; processor
// time only guards against a hang: quietly 0.14 s, 0.4 s on a busy machine, bound at 2 s.
void TestStringTable::floodIsRefusedQuickly()
{
    constexpr qint64 FloodRefusalMilliseconds = 2000;
    QByteArray data;
    // Entries use the short form, a key standing for itself, and base 36 keeps them to six bytes
    // at most: 8 MB holds about 1.4 million. The margin of 16 bytes keeps the last entry from
    // passing 8 MB.
    for (int i = 0; data.size() < 8 * 1024 * 1024 - 16; ++i)
        data += "k" + QByteArray::number(i, 36) + ";";
    QVERIFY(data.count(';') > 1000000);
    InstallerFixture fixture;
    const QString path = fixture.root() + "/InstallerStrings.strings";
    QVERIFY(InstallerFixture::writeFile(path, data));

    // Made after the data is built and written, so that the 8 MB held by this test don't count as
    // growth.
    const PeakGrowth growth;
    QVERIFY(growth.isMeasuring());
    const qint64 start = threadProcessorMilliseconds();
    const QHash<QString, QString> table = StringTable::fromFile(path);
    const qint64 elapsed = threadProcessorMilliseconds() - start;
    const qint64 grownKilobytes = growth.kilobytes();
    qInfo("a million entries: %lld ms, grew %lld kB", elapsed, grownKilobytes);
    QVERIFY(table.isEmpty());
    QVERIFY2(
        elapsed < FloodRefusalMilliseconds * CostAllowance, qPrintable(QStringLiteral("%1 ms").arg(elapsed)));
    // 40 MB leaves room for the decoded 16 MB and the 8 MB read from the file, but lies far below
    // what storing the entries would take.
    QVERIFY2(
        grownKilobytes < 40 * 1024 * CostAllowance, qPrintable(QStringLiteral("%1 kB").arg(grownKilobytes)));
}

QTEST_GUILESS_MAIN(TestStringTable)
#include "tst_stringtable.moc"
