/*
 * Checks the JSON text that DragDropHelper writes for dragged colours and colour chips, and what
 * it reads back from such text. The writing tests compare whole byte sequences; the reading tests
 * wrap bytes in a QMimeData through payload() and call the extract functions on it. Reading has
 * three cases to keep apart: bytes that do not parse, JSON that is not an object, and an object
 * that may name a chip. initTestCase() has to run first, because chipLookup() finds its chip in
 * the database built there. The last test examines the pixels of the drag image.
 */
#include "database/DBManager.h"
#include "palette/core/DragDropHelper.h"

#include "collectionbuilder/CollectionBuilder.h"
#include "support/LookupFolderScope.h"
#include "support/TestFolder.h"

#include <QImage>
#include <QMimeData>
#include <QTest>

#include <memory>

using Quarel::DBManager;
using Quarel::DragDropHelper;
using Quarel::DB::ColorEntry;
using Quarel::Tools::CollectionBuilder;

namespace {

const QUuid Chips(QStringLiteral("{c0ffee00-1111-4222-8333-444444444444}"));
// chipLookup_data() also uses ChipId + 1, 4712, as an id the collection lacks, so the database
// must not get a row with that id.
constexpr qint64 ChipId = 4711;

ColorEntry chipWithId(qint64 id)
{
    ColorEntry entry;
    entry.id = id;
    return entry;
}

// The caller owns the result. A test may pass payload(...).get() straight into a call, since the
// temporary lives until the end of that full expression, but must not store the bare pointer.
std::unique_ptr<QMimeData> payload(const QByteArray& bytes, const QString& format = DragDropHelper::MimeType)
{
    auto data = std::make_unique<QMimeData>();
    data->setData(format, bytes);
    return data;
}

} // namespace

// Qt Test calls the slot ending in _data first, then runs its partner once per row. QFETCH finds a
// column by its name and type at run time, so both slots must be changed together.
class TestDragDropHelper : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void chipText_data();
    void chipText();
    void colourText_data();
    void colourText();
    void roundTrip_data();
    void roundTrip();
    void dragSource_data();
    void dragSource();
    void unreadablePayloads_data();
    void unreadablePayloads();
    void nonObjectReadsAsEmptyObject_data();
    void nonObjectReadsAsEmptyObject();
    void chipLookup_data();
    void chipLookup();
    void dragImage();

private:
    // Declared before m_lookup and therefore destroyed after it, so the folder still exists when
    // the lookup scope ends.
    TestFolder m_folder;
    LookupFolderScope m_lookup;
};

void TestDragDropHelper::initTestCase()
{
    CollectionBuilder builder(m_folder.databasePath(QStringLiteral("chips.db")));
    builder.addSystemWideCollection();
    builder.addCollection(1, Chips, QStringLiteral("Chips"), 1);
    builder.enableCollection(1);
    CollectionBuilder::Page card;
    card.pageIndex = 3;
    // The id returned here ties the page to the collection and the row to the page, so the page
    // has to be added before both.
    const qint64 cardId = builder.addPage(card);
    builder.mapPage(1, cardId);
    CollectionBuilder::Row row;
    row.id = ChipId;
    row.pageId = cardId;
    row.code = QStringLiteral("RD-7");
    row.red = 200;
    row.green = 30;
    row.blue = 40;
    builder.addRow(row);
    QVERIFY2(builder.isOk(), qPrintable(builder.lastError()));
    // The lookup must point at the folder before DBManager is asked. The answer expected is 1,
    // although a system-wide collection was added besides Chips.
    m_lookup.set(m_folder.root());
    QCOMPARE(DBManager::HasInstalledCollections(), 1);
}

// The texts are compared byte for byte, which pins key order, spacing and the spelling
// "collectuionUuid"; the reading test chipLookup() uses that same spelling.
void TestDragDropHelper::chipText_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<QUuid>("collection");
    QTest::addColumn<qint64>("rowId");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("null uuid from a schemes page")
        << 2 << QUuid() << qint64(1234)
        << QByteArray(R"({ "collectuionUuid" : "{00000000-0000-0000-0000-000000000000}", "colorId" : 1234, )"
                      R"("from" : 2 })");
    // 9007199254740993 is 2^53 + 1, which a double cannot hold: an id passed through one would
    // come out as 9007199254740992.
    QTest::newRow("lower-case uuid, 64-bit id")
        << 1 << QUuid(QStringLiteral("{ABCDEF01-2345-6789-ABCD-EF0123456789}")) << qint64(9007199254740993)
        << QByteArray(R"({ "collectuionUuid" : "{abcdef01-2345-6789-abcd-ef0123456789}", )"
                      R"("colorId" : 9007199254740993, "from" : 1 })");
    // The writer does not check the source: -1 goes out as it is, and it is the reader that turns
    // it into 0, as dragSource_data() shows.
    QTest::newRow("negative values written unchanged")
        << -1 << QUuid() << qint64(-5)
        << QByteArray(R"({ "collectuionUuid" : "{00000000-0000-0000-0000-000000000000}", "colorId" : -5, )"
                      R"("from" : -1 })");
}

void TestDragDropHelper::chipText()
{
    QFETCH(int, source);
    QFETCH(QUuid, collection);
    QFETCH(qint64, rowId);
    QFETCH(QByteArray, text);
    QCOMPARE(DragDropHelper::buildColorChipData(source, collection, chipWithId(rowId)).toUtf8(), text);
}

void TestDragDropHelper::colourText_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QString>("name1");
    QTest::addColumn<QString>("name2");
    QTest::addColumn<QByteArray>("text");
    // 4294901760 is 0xFFFF0000: alpha 255 in the top byte, then red, green and blue.
    QTest::newRow("pure red, empty names")
        << QColor(255, 0, 0) << QString() << QString()
        << QByteArray(R"({ "colorName1" : "", "colorName2" : "", "colorRgb" : 4294901760, "from" : 4 })");
    // The alpha of 100 must not reach the text: 4278190080 is 0xFF000000, opaque black.
    QTest::newRow("alpha dropped, black")
        << QColor(0, 0, 0, 100) << "a"
        << "b"
        << QByteArray(R"({ "colorName1" : "a", "colorName2" : "b", "colorRgb" : 4278190080, "from" : 4 })");
    // The expected text is a raw literal, so \t in it is a backslash and a letter, as JSON needs,
    // while the input holds a real tab.
    QTest::newRow("quote, backslash, tab")
        << QColor(1, 2, 3) << QStringLiteral("say \"hi\"") << QStringLiteral("C:\\dir\tx")
        << QByteArray(
               R"({ "colorName1" : "say \"hi\"", "colorName2" : "C:\\dir\tx", "colorRgb" : 4278256131, )"
               R"("from" : 4 })");
    QTest::newRow("named control characters")
        << QColor(255, 255, 255) << QStringLiteral("\b\f\n\r") << QString()
        << QByteArray(R"({ "colorName1" : "\b\f\n\r", "colorName2" : "", "colorRgb" : 4294967295, )"
                      R"("from" : 4 })");
    QTest::newRow("other control characters as \\u00XX")
        << QColor(255, 255, 255) << QString(QChar(0)) + QStringLiteral("a\x1f") << QStringLiteral("\x7f")
        << QByteArray(R"({ "colorName1" : "\u0000a\u001f", "colorName2" : ")"
                      "\x7f"
                      R"(", "colorRgb" : 4294967295, "from" : 4 })");
    QTest::newRow("non-ASCII written as UTF-8")
        << QColor(0, 0, 255) << QStringLiteral("Grün") << QStringLiteral("紅")
        << QByteArray("{ \"colorName1\" : \"Gr\xc3\xbcn\", \"colorName2\" : \"\xe7\xb4\x85\", "
                      "\"colorRgb\" : 4278190335, \"from\" : 4 }");
}

void TestDragDropHelper::colourText()
{
    QFETCH(QColor, colour);
    QFETCH(QString, name1);
    QFETCH(QString, name2);
    QFETCH(QByteArray, text);
    QCOMPARE(DragDropHelper::buildColorData(4, colour, name1, name2).toUtf8(), text);
}

void TestDragDropHelper::roundTrip_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << QColor(10, 20, 30) << QStringLiteral("Ash");
    QTest::newRow("quote, backslash, tab") << QColor(255, 0, 128) << QStringLiteral("a \"b\" \\ c\td");
    QTest::newRow("non-ASCII") << QColor(0, 255, 0) << QStringLiteral("Grün – 緑");
    QTest::newRow("zero and escape characters")
        << QColor(1, 1, 1) << QString(QChar(0)) + QStringLiteral("x\x1b\b\f\n\ry");
    QTest::newRow("translucent reads back opaque") << QColor(9, 8, 7, 100) << QString();
}

void TestDragDropHelper::roundTrip()
{
    QFETCH(QColor, colour);
    QFETCH(QString, name);
    // The second name is the first one doubled, so for a non-empty name a mix-up of the two shows:
    // "Ash" against "AshAsh".
    const auto data = payload(DragDropHelper::buildColorData(4, colour, name, name + name).toUtf8());
    QColor read;
    QString name1, name2;
    QCOMPARE(DragDropHelper::extractColor(data.get(), read), 0);
    QCOMPARE(read, QColor(colour.red(), colour.green(), colour.blue(), 255));
    QCOMPARE(DragDropHelper::extractColorNames(data.get(), name1, name2), 0);
    QCOMPARE(name1, name);
    QCOMPARE(name2, name + name);
    QCOMPARE(DragDropHelper::extractDragSource(data.get()), 4);
}

void TestDragDropHelper::dragSource_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("source");
    // Sources 1 to 4 are the ones the reader accepts; the rows below expect 0 for numbers outside
    // that range, for a number given as text and for a missing key.
    for (int from = 1; from <= 4; ++from)
        QTest::addRow("from %d", from)
            << QByteArray(R"({ "from" : )" + QByteArray::number(from) + " }") << from;
    QTest::newRow("from 0") << QByteArray(R"({ "from" : 0 })") << 0;
    QTest::newRow("from 5") << QByteArray(R"({ "from" : 5 })") << 0;
    QTest::newRow("from -1") << QByteArray(R"({ "from" : -1 })") << 0;
    QTest::newRow("from as text") << QByteArray(R"({ "from" : "2" })") << 0;
    QTest::newRow("no from") << QByteArray(R"({ "colorId" : 3 })") << 0;
    // The length is given because the literal contains a zero byte: 14 bytes of JSON, the zero and
    // 7 more make 22. Without it QByteArray would stop at the zero and the row would test nothing
    // new.
    QTest::newRow("bytes after a zero are not read") << QByteArray("{ \"from\" : 2 }\0garbage", 22) << 2;
}

void TestDragDropHelper::dragSource()
{
    QFETCH(QByteArray, json);
    QFETCH(int, source);
    QCOMPARE(DragDropHelper::extractDragSource(payload(json).get()), source);
}

void TestDragDropHelper::unreadablePayloads_data()
{
    QTest::addColumn<bool>("nullData");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("valid");
    // A payload that would be found under the right format, so in the "other format" row only the
    // format can be the cause of the failure.
    const QByteArray chip = DragDropHelper::buildColorChipData(1, Chips, chipWithId(ChipId)).toUtf8();
    QTest::newRow("no data") << true << QString() << QByteArray() << false;
    QTest::newRow("other format") << false << QStringLiteral("text/plain") << chip << false;
    // From here on valid is true: validDragSource() goes by the format alone, and the bytes are
    // judged only when something is extracted.
    QTest::newRow("empty") << false << QString(DragDropHelper::MimeType) << QByteArray() << true;
    QTest::newRow("not JSON") << false << QString(DragDropHelper::MimeType) << QByteArray("from=1") << true;
    // Reading stops at the first zero byte, so the complete chip text behind it must not be found.
    QTest::newRow("zero first") << false << QString(DragDropHelper::MimeType) << QByteArray(1, '\0') + chip
                                << true;
    QTest::newRow("only white space")
        << false << QString(DragDropHelper::MimeType) << QByteArray(" \n ") << true;
    // Put between brackets, "1, 2" would be a proper JSON array; as it stands it is two values and
    // has to be rejected.
    QTest::newRow("two values") << false << QString(DragDropHelper::MimeType) << QByteArray("1, 2") << true;
    QTest::newRow("a value and a bracket")
        << false << QString(DragDropHelper::MimeType) << QByteArray("5] [6") << true;
}

// A failed extraction returns -1 and leaves its output arguments as they were, so each one starts
// with a recognisable value. extractDragSource() has no separate error code and answers 0.
void TestDragDropHelper::unreadablePayloads()
{
    QFETCH(bool, nullData);
    QFETCH(QString, format);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, valid);
    const auto owned = payload(bytes, format);
    const QMimeData* data = nullData ? nullptr : owned.get();

    QCOMPARE(DragDropHelper::validDragSource(data), valid);
    QCOMPARE(DragDropHelper::extractDragSource(data), 0);
    // A random uuid, so that overwriting it, even with a null uuid, is noticed.
    const QUuid untouchedUuid = QUuid::createUuid();
    QUuid uuid = untouchedUuid;
    ColorEntry entry = chipWithId(77);
    QCOMPARE(DragDropHelper::extractColorEntry(data, uuid, entry), -1);
    QCOMPARE(uuid, untouchedUuid);
    QCOMPARE(entry.id, qint64(77));
    QColor colour(Qt::magenta);
    QCOMPARE(DragDropHelper::extractColor(data, colour), -1);
    QCOMPARE(colour, QColor(Qt::magenta));
    QString name1 = QStringLiteral("kept"), name2 = QStringLiteral("kept too");
    QCOMPARE(DragDropHelper::extractColorNames(data, name1, name2), -1);
    QCOMPARE(name1, QStringLiteral("kept"));
    QCOMPARE(name2, QStringLiteral("kept too"));
}

// These bytes are valid JSON, so reading succeeds where unreadablePayloads() expects -1. Each
// value then takes its default: source 0, opaque black, empty names and a null uuid.
void TestDragDropHelper::nonObjectReadsAsEmptyObject_data()
{
    QTest::addColumn<QByteArray>("json");
    // The object inside the array has usable fields; a reader that looked into the first element
    // would report source 2 and red.
    QTest::newRow("array") << QByteArray(
        R"([ { "from" : 2, "colorRgb" : 4294901760, "colorName1" : "x" } ])");
    QTest::newRow("number") << QByteArray("5");
    QTest::newRow("null") << QByteArray("null");
    QTest::newRow("true") << QByteArray("true");
    QTest::newRow("text") << QByteArray(R"( "from" )");
}

void TestDragDropHelper::nonObjectReadsAsEmptyObject()
{
    QFETCH(QByteArray, json);
    const auto data = payload(json);
    QCOMPARE(DragDropHelper::extractDragSource(data.get()), 0);
    QColor colour(Qt::magenta);
    QCOMPARE(DragDropHelper::extractColor(data.get(), colour), 0);
    QCOMPARE(colour, QColor(0, 0, 0, 255));
    QString name1 = QStringLiteral("x"), name2 = QStringLiteral("y");
    QCOMPARE(DragDropHelper::extractColorNames(data.get(), name1, name2), 0);
    QCOMPARE(name1, QString());
    QCOMPARE(name2, QString());
    // Starts as the installed collection, so the null check below proves that the uuid was
    // overwritten.
    QUuid uuid = Chips;
    ColorEntry entry;
    QCOMPARE(DragDropHelper::extractColorEntry(data.get(), uuid, entry), DBManager::NullCollection);
    QVERIFY(uuid.isNull());
}

void TestDragDropHelper::chipLookup_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("result");
    QTest::addColumn<QUuid>("uuid");
    QTest::addColumn<QString>("code");
    QTest::newRow("chip found") << DragDropHelper::buildColorChipData(1, Chips, chipWithId(ChipId)).toUtf8()
                                << 0 << Chips << QStringLiteral("RD-7");
    // The uuid is handed back although the chip is missing, which tells this -1 from the -1 for an
    // unreadable payload.
    QTest::newRow("chip not in the collection")
        << DragDropHelper::buildColorChipData(2, Chips, chipWithId(ChipId + 1)).toUtf8() << -1 << Chips
        << QString();
    // The chip id is one that exists in Chips, so a lookup that ignored the uuid would wrongly
    // succeed.
    QTest::newRow("collection not installed")
        << DragDropHelper::buildColorChipData(
               2, QUuid(QStringLiteral("{0000aaaa-1111-4222-8333-444444444444}")), chipWithId(ChipId))
               .toUtf8()
        << int(DBManager::NotInstalled) << QUuid(QStringLiteral("{0000aaaa-1111-4222-8333-444444444444}"))
        << QString();
    QTest::newRow("a colour payload names no chip")
        << DragDropHelper::buildColorData(4, Qt::red, "a", "b").toUtf8() << int(DBManager::NullCollection)
        << QUuid() << QString();
    // Id 4711 exists, but text that does not parse gives a null uuid, and the lookup ends there.
    QTest::newRow("uuid text that is no uuid")
        << QByteArray(R"({ "collectuionUuid" : "red", "colorId" : 4711 })") << int(DBManager::NullCollection)
        << QUuid() << QString();
}

void TestDragDropHelper::chipLookup()
{
    QFETCH(QByteArray, json);
    QFETCH(int, result);
    QFETCH(QUuid, uuid);
    QFETCH(QString, code);
    QUuid read = QUuid::createUuid();
    ColorEntry entry = chipWithId(99);
    // Once the payload is readable, the entry is reset even if the lookup fails: the failing rows
    // expect an empty code, not "stale".
    entry.code = QStringLiteral("stale");
    QCOMPARE(DragDropHelper::extractColorEntry(payload(json).get(), read, entry), result);
    QCOMPARE(read, uuid);
    QCOMPARE(entry.code, code);
    if (result == 0) {
        QCOMPARE(entry.id, ChipId);
        QCOMPARE(QColor(entry.red, entry.green, entry.blue), QColor(200, 30, 40));
    }
}

void TestDragDropHelper::dragImage()
{
    const QColor colour(0, 128, 255);
    const QImage image = DragDropHelper::buildDragPixmap(colour, QStringLiteral("WWWW"))
                             .toImage()
                             .convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image.size(), QSize(128, 64));
    // The gradient runs from the top-left corner (opaque) to the bottom edge (alpha 160).
    const QColor topLeft = image.pixelColor(0, 0);
    QVERIFY(topLeft.alpha() >= 253);
    QVERIFY(qAbs(topLeft.red() - colour.red()) <= 2 && qAbs(topLeft.green() - colour.green()) <= 2
        && qAbs(topLeft.blue() - colour.blue()) <= 2);
    QVERIFY(qAbs(image.pixelColor(16, 63).alpha() - 160) <= 2);
    // 208 is about halfway between 255 and 160. A fade running evenly straight down would give
    // about 193 at row 41, outside the tolerance, so this pixel also checks the slant of the
    // gradient.
    QVERIFY(qAbs(image.pixelColor(0, 41).alpha() - 208) <= 4);
    // The label sits at the top right: dark pixels there, none at the bottom left.
    const auto darkPixels = [&image](const QRect& area) {
        // The fill colour has a grey value of 103, far above the limit of 40. The alpha test keeps
        // transparent pixels, which may be stored as black, out of the count.
        int count = 0;
        // bottom() and right() are the last row and column inside the rectangle, hence <=:
        // QRect(64, 2, 62, 20) covers rows 2 to 21.
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                count += qGray(image.pixel(x, y)) < 40 && qAlpha(image.pixel(x, y)) > 150;
        return count;
    };
    // More than 10 of 1240 pixels is enough, so the check does not depend on the exact shapes of
    // the font.
    QVERIFY(darkPixels(QRect(64, 2, 62, 20)) > 10);
    QCOMPARE(darkPixels(QRect(2, 30, 60, 32)), 0);
}

// The Q_OBJECT class is defined in a .cpp, so its moc output is included below, after the class it
// refers to.
QTEST_MAIN(TestDragDropHelper)
#include "tst_dragdrophelper.moc"
