// Property lists from outside: integers as another writer stores them, and lists built to exhaust
// the stack or block the reading thread.

#include "installer/Predicate.h"
#include "installer/PropertyList.h"

#include "support/PickedFiles.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>

using Quarel::Predicate;
using Quarel::PropertyList;

namespace {

QByteArray fixture(const QString& name)
{
    QFile file(QStringLiteral(PLIST_FIXTURES "/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An XML list of `depth` arrays, each holding the next; the innermost holds one string.
QByteArray nestedXml(int depth)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">"
        + QByteArray("<array>").repeated(depth) + "<string>inner</string>"
        + QByteArray("</array>").repeated(depth) + "</plist>\n";
}

void appendBigEndian(QByteArray& bytes, quint64 value, int size)
{
    for (int shift = (size - 1) * 8; shift >= 0; shift -= 8)
        bytes.append(char((value >> shift) & 0xFF));
}

// A binary list of `depth` arrays, each holding the next, written byte by byte: object i is an array
// of one reference to object i + 1, the last one an empty array.
QByteArray nestedBinary(int depth)
{
    constexpr int ReferenceSize = 4;
    constexpr int OffsetSize = 4;
    QByteArray bytes("bplist00");
    QVector<quint64> offsets;
    for (int i = 0; i < depth; ++i) {
        offsets << quint64(bytes.size());
        if (i == depth - 1) {
            bytes.append(char(0xA0));
        } else {
            bytes.append(char(0xA1));
            appendBigEndian(bytes, quint64(i + 1), ReferenceSize);
        }
    }
    const quint64 tableStart = quint64(bytes.size());
    for (const quint64 offset : offsets)
        appendBigEndian(bytes, offset, OffsetSize);
    bytes.append(QByteArray(6, '\0'));
    bytes.append(char(OffsetSize));
    bytes.append(char(ReferenceSize));
    appendBigEndian(bytes, quint64(offsets.size()), 8);
    appendBigEndian(bytes, 0, 8);
    appendBigEndian(bytes, tableStart, 8);
    return bytes;
}

// The type and the value: QVariant compares -5 and 2^64 - 5 as equal.
QString typed(const QVariant& value)
{
    return QStringLiteral("%1 %2").arg(QLatin1String(value.typeName()), value.toString());
}

int depthOf(const QVariant& value)
{
    int depth = 0;
    for (QVariant inner = value; inner.typeId() == QMetaType::QVariantList; inner = inner.toList().value(0))
        ++depth;
    return depth;
}

} // namespace

class TestPropertyList : public QObject
{
    Q_OBJECT
private slots:
    void integersOfAnotherWriter_data();
    void integersOfAnotherWriter();
    void nesting_data();
    void nesting();
    void outsideFiles_data();
    void outsideFiles();
};

// Written by Python's plistlib (tests/data/plist/make-fixtures.py), not by this program.
void TestPropertyList::integersOfAnotherWriter_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("XML") << "integers.plist";
    QTest::newRow("binary") << "integers.bplist";
}

void TestPropertyList::integersOfAnotherWriter()
{
    QFETCH(QString, file);
    const QVariantMap map = PropertyList::fromData(fixture(file)).toMap();
    QCOMPARE(map.size(), 6);
    QCOMPARE(typed(map.value("Negative")), QStringLiteral("qlonglong -5"));
    QCOMPARE(typed(map.value("Smallest")), QStringLiteral("qlonglong -9223372036854775808"));
    QCOMPARE(typed(map.value("Largest")), QStringLiteral("qlonglong 9223372036854775807"));
    QCOMPARE(typed(map.value("AboveSigned")), QStringLiteral("qulonglong 9223372036854775808"));
    QCOMPARE(typed(map.value("LargestUnsigned")), QStringLiteral("qulonglong 18446744073709551615"));
    QCOMPARE(typed(map.value("Zero")), QStringLiteral("qlonglong 0"));

    const auto predicate = Predicate::parse(QStringLiteral(
        "Negative == -5 AND Negative < Zero AND Smallest < Negative AND LargestUnsigned > Largest"));
    QVERIFY(predicate.has_value());
    QCOMPARE(predicate->evaluate(map), std::optional<bool>(true));
}

// Nesting that would exhaust the stack (libplist's own reading and freeing, or the conversion) is
// refused like an unreadable list; ordinary nesting is read. n nested arrays are n levels, whether the
// innermost holds a string (XML) or nothing (binary): a leaf value is not a level.
void TestPropertyList::nesting_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("depth"); // 0: refused

    QTest::newRow("XML, 512 levels") << nestedXml(PropertyList::MaxNesting) << PropertyList::MaxNesting;
    QTest::newRow("XML, 513 levels") << nestedXml(PropertyList::MaxNesting + 1) << 0;
    QTest::newRow("XML, 50,000 levels") << nestedXml(50000) << 0;
    QTest::newRow("XML, 300,000 levels") << nestedXml(300000) << 0;
    QTest::newRow("binary, 512 levels") << nestedBinary(PropertyList::MaxNesting) << PropertyList::MaxNesting;
    QTest::newRow("binary, 513 levels") << nestedBinary(PropertyList::MaxNesting + 1) << 0;
    QTest::newRow("binary, 50,000 levels") << nestedBinary(50000) << 0;
    QTest::newRow("binary, 200,000 levels") << nestedBinary(200000) << 0;
}

void TestPropertyList::nesting()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, depth);
    const QVariant root = PropertyList::fromData(bytes);
    QCOMPARE(root.isValid(), depth > 0);
    QCOMPARE(depthOf(root), depth);
}

void TestPropertyList::outsideFiles_data()
{
    QTest::addColumn<PickedFile>("kind");
    QTest::newRow("named pipe without a writer") << PickedFile::Pipe;
    QTest::newRow("link to /dev/zero") << PickedFile::Zero;
    QTest::newRow("larger than the cap") << PickedFile::Sparse;
}

void TestPropertyList::outsideFiles()
{
    QFETCH(PickedFile, kind);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Info.plist"));
    QVERIFY(
        makePickedFile(kind, path, fixture(QStringLiteral("integers.plist")), PropertyList::MaxFileSize + 1));
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!PropertyList::fromFile(path).isValid());
    QVERIFY2(clock.elapsed() < 5000, "the read blocked");
}

QTEST_GUILESS_MAIN(TestPropertyList)
#include "tst_propertylist.moc"
