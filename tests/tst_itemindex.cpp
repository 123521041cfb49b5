/*
 * Pins the text form of an item index: what toString() writes, what the constructor reads back,
 * and what isFilled() makes of the result. QtTest takes the rows of each data-driven test from the
 * slot of the same name ending in "_data". Text of the wrong shape must give the empty index, a
 * null collection with -1 and -1, while a bad piece inside the right shape spoils just its own
 * field.
 */
#include "database/ItemIndex.h"

#include <QTest>

using Quarel::DB::ItemIndex;

class TestItemIndex : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void parse_data();
    void parse();
    void filled_data();
    void filled();
    void emptyText();
};

namespace {
const QUuid SomeUuid(QStringLiteral("{6f1c2a8e-3b4d-4e5f-8a9b-0c1d2e3f4a5b}"));
}

void TestItemIndex::roundTrip_data()
{
    // The rows must fill the columns in this order and with exactly these types, hence the qint64
    // casts: QtTest rejects a plain int here.
    QTest::addColumn<QUuid>("collection");
    QTest::addColumn<qint64>("pageId");
    QTest::addColumn<qint64>("rowId");
    QTest::newRow("chip") << SomeUuid << qint64(12) << qint64(345);
    QTest::newRow("empty") << QUuid() << qint64(-1) << qint64(-1);
    // 9007199254740993 is 2^53 + 1, which a double cannot hold: a detour through floating point
    // would return 9007199254740992 and fail.
    QTest::newRow("large") << SomeUuid << qint64(9007199254740993LL) << qint64(-42);
}

void TestItemIndex::roundTrip()
{
    QFETCH(QUuid, collection);
    QFETCH(qint64, pageId);
    QFETCH(qint64, rowId);
    ItemIndex index;
    index.collection = collection;
    index.pageId = pageId;
    index.rowId = rowId;
    const ItemIndex back(index.toString());
    QCOMPARE(back.collection, collection);
    QCOMPARE(back.pageId, pageId);
    QCOMPARE(back.rowId, rowId);
}

void TestItemIndex::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QUuid>("collection");
    QTest::addColumn<qint64>("pageId");
    QTest::addColumn<qint64>("rowId");
    const QString uuid = SomeUuid.toString();
    QTest::newRow("well formed") << QStringLiteral("ItemIndex(%1,12,345)").arg(uuid) << SomeUuid << qint64(12)
                                 << qint64(345);
    QTest::newRow("empty text") << QString() << QUuid() << qint64(-1) << qint64(-1);
    QTest::newRow("prefix and close only")
        << QStringLiteral("ItemIndex()") << QUuid() << qint64(-1) << qint64(-1);
    QTest::newRow("no closing parenthesis")
        << QStringLiteral("ItemIndex(%1,12,345").arg(uuid) << QUuid() << qint64(-1) << qint64(-1);
    QTest::newRow("lower-case prefix")
        << QStringLiteral("itemindex(%1,12,345)").arg(uuid) << QUuid() << qint64(-1) << qint64(-1);
    QTest::newRow("four pieces") << QStringLiteral("ItemIndex(%1,12,345,6)").arg(uuid) << QUuid()
                                 << qint64(-1) << qint64(-1);
    QTest::newRow("two pieces") << QStringLiteral("ItemIndex(%1,12)").arg(uuid) << QUuid() << qint64(-1)
                                << qint64(-1);
    QTest::newRow("double comma is one separator")
        << QStringLiteral("ItemIndex(%1,,12,345)").arg(uuid) << SomeUuid << qint64(12) << qint64(345);
    QTest::newRow("bad uuid keeps numbers")
        << QStringLiteral("ItemIndex(nonsense,7,9)") << QUuid() << qint64(7) << qint64(9);
    // The piece count is right, so "x" turns into 0 rather than the -1 of an empty index, and the
    // row id 9 survives.
    QTest::newRow("bad page id gives 0")
        << QStringLiteral("ItemIndex(%1,x,9)").arg(uuid) << SomeUuid << qint64(0) << qint64(9);
}

void TestItemIndex::parse()
{
    QFETCH(QString, text);
    QFETCH(QUuid, collection);
    QFETCH(qint64, pageId);
    QFETCH(qint64, rowId);
    const ItemIndex index(text);
    QCOMPARE(index.collection, collection);
    QCOMPARE(index.pageId, pageId);
    QCOMPARE(index.rowId, rowId);
}

void TestItemIndex::filled_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("filled");
    QTest::newRow("row id 9") << QStringLiteral("ItemIndex(nonsense,7,9)") << true;
    // The null collection and page id 7 are the same as in the row before, so the row id alone
    // decides: 9 is filled, 0 is not.
    QTest::newRow("row id 0") << QStringLiteral("ItemIndex(nonsense,7,0)") << false;
    QTest::newRow("row id -1") << ItemIndex().toString() << false;
}

void TestItemIndex::filled()
{
    QFETCH(QString, text);
    QFETCH(bool, filled);
    QCOMPARE(ItemIndex(text).isFilled(), filled);
}

void TestItemIndex::emptyText()
{
    // The round trip would still pass if writer and reader changed together; this literal fixes
    // the written form itself.
    QCOMPARE(
        ItemIndex().toString(), QStringLiteral("ItemIndex({00000000-0000-0000-0000-000000000000},-1,-1)"));
}

QTEST_GUILESS_MAIN(TestItemIndex)
#include "tst_itemindex.moc"
