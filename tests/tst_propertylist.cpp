// Property lists from outside: integers as another writer stores them, the caps at their stated
// values, and lists built to exhaust the stack, the memory or the time of the reading thread.

#include "installer/BinaryPropertyList.h"
#include "installer/Bundle.h"
#include "installer/PinverkSearch.h"
#include "installer/Predicate.h"
#include "installer/PropertyList.h"
#include "installer/StringTable.h"

#include "support/CostAllowance.h"
#include "support/InstallerFixture.h"
#include "support/PeakGrowth.h"
#include "support/PickedFiles.h"
#include "support/ThreadProcessorTime.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdlib>
#include <limits>
#include <plist/plist.h>

using Quarel::Bundle;
using Quarel::PinverkSearch;
using Quarel::Predicate;
using Quarel::PropertyList;
using Quarel::StringTable;

namespace {

// What reading a list built to blow up may take: its refusal, not its expansion. Quietly a refusal
// costs at most 0.05 s of processor time; an expansion never ends.
constexpr qint64 RefusalMilliseconds = 1000;
constexpr qint64 RefusalGrowthKilobytes = 16 * 1024;
// What reading the largest lists within the caps may take. Quietly the dearest costs 0.3 s, up to
// five times that on a busy machine; a reader whose every step grows with the count of items, or
// that moves the rest of the text for each reference, takes minutes.
constexpr qint64 ReadingMilliseconds = 5000;
constexpr qint64 ReadingGrowthKilobytes = 64 * 1024;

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

// An XML array holding `count` - 1 empty arrays: `count` containers.
QByteArray flatXml(int count)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><array>"
        + QByteArray("<array/>").repeated(count - 1) + "</array></plist>\n";
}

// An XML list of `count` elements: the plist, an array and `count` - 2 trues.
QByteArray xmlElements(int count)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><array>"
        + QByteArray("<true/>").repeated(count - 2) + "</array></plist>\n";
}

// An XML list of one string, `size` bytes in all.
QByteArray xmlOfSize(qsizetype size)
{
    const QByteArray start("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><string>");
    const QByteArray end("</string></plist>\n");
    return start + QByteArray(size - start.size() - end.size(), 'x') + end;
}

void appendBigEndian(QByteArray& bytes, quint64 value, int size)
{
    for (int shift = (size - 1) * 8; shift >= 0; shift -= 8)
        bytes.append(char((value >> shift) & 0xFF));
}

// A binary list written byte by byte, so that one object can be named from several places (libplist's
// own writer never does that): objects are numbered in the order they are added, and a container
// names its items by number, earlier or later ones alike. Offsets and references take as many bytes as
// asked (4 unless told).
//
//   "bplist00" | objects | offset table | 6 unused, offset size, reference size, object count, top
//   object, start of the offset table (8 bytes each)
class BinaryList
{
public:
    enum Type { Data = 0x4, Ascii = 0x5, Utf16 = 0x6, Array = 0xA, Set = 0xC, Dictionary = 0xD };

    explicit BinaryList(int referenceWidth = Width, int offsetWidth = Width)
        : m_referenceWidth(referenceWidth)
        , m_offsetWidth(offsetWidth)
    { }

    int container(Type type, const QList<int>& items)
    {
        return add(marker(type, items.size()) + references(items));
    }
    int array(const QList<int>& items) { return container(Array, items); }
    // The keys (strings) come first, then the values.
    int dictionary(const QList<int>& keys, const QList<int>& values)
    {
        return add(marker(Dictionary, keys.size()) + references(keys) + references(values));
    }
    int string(const QByteArray& ascii) { return add(marker(Ascii, ascii.size()) + ascii); }
    int boolean(bool value) { return add(QByteArray(1, value ? TrueMarker : FalseMarker)); }
    int data(const QByteArray& bytes) { return add(marker(Data, bytes.size()) + bytes); }
    int utf16(const QString& text)
    {
        QByteArray units;
        for (const QChar c : text)
            appendBigEndian(units, c.unicode(), 2);
        return add(marker(Utf16, text.size()) + units);
    }

    QByteArray bytes(int top = 0) const
    {
        QByteArray result("bplist00");
        QList<quint64> offsets;
        for (const QByteArray& object : m_objects) {
            offsets << quint64(result.size());
            result += object;
        }
        const quint64 tableStart = quint64(result.size());
        for (const quint64 offset : offsets)
            appendBigEndian(result, offset, m_offsetWidth);
        result += QByteArray(6, '\0');
        result += char(m_offsetWidth);
        result += char(m_referenceWidth);
        appendBigEndian(result, quint64(m_objects.size()), 8);
        appendBigEndian(result, quint64(top), 8);
        appendBigEndian(result, tableStart, 8);
        return result;
    }

private:
    static constexpr int Width = 4;
    static constexpr char FalseMarker = 0x08;
    static constexpr char TrueMarker = 0x09;
    static constexpr int IntegerType = 0x1;
    static constexpr int InlineLengths = 15;

    int add(const QByteArray& object)
    {
        m_objects << object;
        return int(m_objects.size() - 1);
    }

    // The type and the length: in the marker's low four bits, or in an integer object after it.
    static QByteArray marker(Type type, qsizetype length)
    {
        if (length < InlineLengths)
            return QByteArray(1, char(type << 4 | length));
        const int log2Width = length < 0x100 ? 0 : (length < 0x10000 ? 1 : 2);
        QByteArray result(1, char(type << 4 | 0xF));
        result += char(IntegerType << 4 | log2Width);
        appendBigEndian(result, quint64(length), 1 << log2Width);
        return result;
    }

    QByteArray references(const QList<int>& items) const
    {
        QByteArray result;
        for (const int item : items)
            appendBigEndian(result, quint64(item), m_referenceWidth);
        return result;
    }

    int m_referenceWidth;
    int m_offsetWidth;
    QList<QByteArray> m_objects;
};

// `depth` containers, each holding the next; the innermost is empty.
QByteArray nestedBinary(int depth, BinaryList::Type type = BinaryList::Array)
{
    BinaryList list;
    for (int i = 0; i < depth; ++i)
        list.container(type, i + 1 < depth ? QList<int> { i + 1 } : QList<int> {});
    return list.bytes();
}

// An array holding `count` - 1 distinct items, each an empty array or a true: `count` objects.
enum class Item { EmptyArray, True };
QByteArray distinctItems(int count, Item item)
{
    BinaryList list;
    QList<int> items;
    for (int i = 1; i < count; ++i)
        items << i;
    list.array(items);
    for (int i = 1; i < count; ++i)
        item == Item::EmptyArray ? list.array({}) : list.boolean(true);
    return list.bytes();
}

// An array holding `count` - 1 distinct empty arrays: `count` containers.
QByteArray distinctContainers(int count)
{
    return distinctItems(count, Item::EmptyArray);
}

// A container naming one empty container from `places` places: 1 + `places` containers once read.
QByteArray sharedContainer(int places, BinaryList::Type type = BinaryList::Array)
{
    BinaryList list;
    list.container(type, QList<int>(places, 1));
    list.container(type, {});
    return list.bytes();
}

// `levels` containers deep, through a shared chain of 256 arrays S that the top array names at once
// (257 levels) and again at the end of a chain P of `levels` - 257 arrays:
//   top -> [S1, P1];  S1 -> S2 -> ... -> S256 (empty);  P1 -> P2 -> ... -> Pn -> S1
QByteArray sharedLevels(int levels)
{
    constexpr int Shared = 256;
    const int own = levels - 1 - Shared;
    BinaryList list;
    const int firstShared = 1;
    const int firstOwn = firstShared + Shared;
    list.array({ firstShared, firstOwn });
    for (int i = 0; i < Shared; ++i)
        list.array(i + 1 < Shared ? QList<int> { firstShared + i + 1 } : QList<int> {});
    for (int i = 0; i < own; ++i)
        list.array({ i + 1 < own ? firstOwn + i + 1 : firstShared });
    return list.bytes();
}

// An array naming one data object of 1,048,000 bytes eight times, then a padding data object, so
// that its objects, counted once per place, take `expanded` bytes: the array 1 + 9 × 4, each copy
// 6 + 1,048,000 (marker, 4-byte length), the padding 4 + its length (2-byte length).
QByteArray sharedBytes(qint64 expanded)
{
    constexpr int Copies = 8;
    constexpr qsizetype Shared = 1048000;
    const qsizetype padding = expanded - (1 + (Copies + 1) * 4) - Copies * (6 + Shared) - 4;
    BinaryList list;
    list.array(QList<int>(Copies, 1) << 2);
    list.data(QByteArray(Shared, 'x'));
    list.data(QByteArray(padding, 'y'));
    return list.bytes();
}

// An array naming one true from `places` places: 1 + `places` objects once read.
QByteArray sharedTrue(int places, int referenceWidth = 4)
{
    BinaryList list(referenceWidth);
    list.array(QList<int>(places, 1));
    list.boolean(true);
    return list.bytes();
}

// An array of `count` - 1 distinct trues: `count` objects.
QByteArray distinctTrues(int count)
{
    return distinctItems(count, Item::True);
}

// A dictionary of `keys` distinct keys, each naming one shared true: 1 + 2 × `keys` objects.
QByteArray keysNamingOneTrue(int keys)
{
    BinaryList list;
    const int value = list.boolean(true);
    QList<int> names;
    for (int i = 0; i < keys; ++i)
        names << list.string("k" + QByteArray::number(i));
    const int top = list.dictionary(names, QList<int>(keys, value));
    return list.bytes(top);
}

// `links` arrays, each naming the next twice, and the empty one they all lead to: 2^`links` paths.
QByteArray arrayChain(int links)
{
    BinaryList list;
    for (int i = 0; i < links; ++i)
        list.array({ i + 1, i + 1 });
    list.array({});
    return list.bytes();
}

// The same through dictionaries: each names the next under the keys "a" and "b".
QByteArray dictionaryChain(int links)
{
    BinaryList list;
    const int a = list.string("a");
    const int b = list.string("b");
    const int top = a + 2;
    for (int i = 0; i < links; ++i)
        list.dictionary({ a, b }, { top + i + 1, top + i + 1 });
    list.dictionary({}, {});
    return list.bytes(top);
}

// An array naming one array of 400,000 items from 19,999 places: 20,000 containers once read, but
// eight billion items.
QByteArray wideShared()
{
    constexpr int Places = 19999;
    constexpr int Items = 400000;
    BinaryList list;
    list.array(QList<int>(Places, 1));
    list.array(QList<int>(Items, 2));
    list.string("item");
    return list.bytes();
}

QByteArray selfNamed()
{
    BinaryList list;
    list.array({ 0 });
    return list.bytes();
}

QByteArray namingEachOther()
{
    BinaryList list;
    list.array({ 1 });
    list.array({ 0 });
    return list.bytes();
}

// A dictionary whose key, or value, is UTF-16 text holding U+0000.
QByteArray nulInUtf16(bool inKey)
{
    BinaryList list;
    const int text = list.utf16(QStringLiteral("a%1b").arg(QChar(0)));
    const int plain = list.string("plain");
    list.dictionary({ inKey ? text : plain }, { inKey ? plain : text });
    return list.bytes(plain + 1);
}

QByteArray dictionaryCycle()
{
    BinaryList list;
    const int key = list.string("k");
    list.dictionary({ key }, { key + 2 });
    list.array({ key + 1 });
    return list.bytes(key + 1);
}

// An Info.plist as a common writer stores a small one: offsets of 2 bytes (the objects pass 255
// bytes), references of 1 byte (fewer than 256 objects). 533 bytes in all.
QByteArray infoPlistWithNarrowReferences()
{
    BinaryList list(1, 2);
    const QList<QPair<QByteArray, QByteArray>> entries = {
        { "CFBundleDevelopmentRegion", "en" },
        { "CFBundleExecutable", "Host" },
        { "CFBundleIdentifier", "com.example.host" },
        { "CFBundleInfoDictionaryVersion", "6.0" },
        { "CFBundleName", "Host" },
        { "CFBundlePackageType", "APPL" },
        { "CFBundleShortVersionString", "8.0.3117" },
        { "CFBundleSignature", "????" },
        { "CFBundleVersion", "8.0.3117" },
        { "LSMinimumSystemVersion", "10.13.0" },
        { "NSHumanReadableCopyright", "(c) 2023 Example Ltd." },
        { "NSPrincipalClass", "NSApplication" },
        { "NSHighResolutionCapable", "" },
    };
    QList<int> keys;
    QList<int> values;
    for (const auto& [key, value] : entries) {
        keys << list.string(key);
        values << (value.isEmpty() ? list.boolean(true) : list.string(value));
    }
    const int top = list.dictionary(keys, values);
    return list.bytes(top);
}

// An array of three strings whose offset table takes 8 bytes an offset.
QByteArray wideOffsets()
{
    BinaryList list(1, 8);
    list.array({ 1, 2, 3 });
    list.string("one");
    list.string("two");
    list.utf16(QStringLiteral("drei"));
    return list.bytes();
}

// A dictionary whose key is UTF-16 text without U+0000, as a common writer stores a key that is not
// ASCII.
QByteArray utf16Key(const QString& key)
{
    BinaryList list;
    const int text = list.utf16(key);
    const int value = list.string("value");
    list.dictionary({ text }, { value });
    return list.bytes(value + 1);
}

// An XML list whose one string holds `references` copies of `reference`, wrapped as `reader` needs it
// (a rule, a string table, an application's information dictionary).
QByteArray escapedXml(const QByteArray& reference, int references, bool asRule)
{
    const QByteArray text = reference.repeated(references);
    const QByteArray inner = asRule
        ? "<dict><key>Application Bundle Name Regex</key><string>Host\\.app</string>"
          "<key>Info.plist Predicate</key><string>"
            + text + "</string></dict>"
        : "<string>" + text + "</string>";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>"
        + QByteArray(asRule ? "Application Rule" : "CFBundleName") + "</key>" + inner + "</dict></plist>\n";
}

// The readers of property lists in the installer.
enum class Reader { Data, RuleList, StringTable, InfoDictionary };

// Whether `reader` found anything in `bytes`, written where it reads them.
bool readsSomething(Reader reader, const QByteArray& bytes)
{
    QTemporaryDir dir;
    const QString package = dir.filePath(QStringLiteral("Demo.pkg"));
    switch (reader) {
    case Reader::Data:
        return PropertyList::fromData(bytes).isValid();
    case Reader::StringTable:
        return StringTable::parse(bytes).has_value();
    case Reader::RuleList:
        InstallerFixture::writeFile(
            package + QStringLiteral("/Contents/Resources/InstallScript.plist"), bytes);
        return PinverkSearch::readRule(*Bundle::open(package)).has_value();
    case Reader::InfoDictionary:
        InstallerFixture::writeFile(package + QStringLiteral("/Contents/Info.plist"), bytes);
        return Bundle::open(package)->infoDictionary().has_value();
    }
    return false;
}

// What `reader` cost on `bytes`: empty when it found something (or, `refused`, nothing) within
// `milliseconds` of processor time (other work on the machine does not count) and grew the process
// by less than `kilobytes`, each times the allowance.
QString excessOfReading(
    Reader reader, const QByteArray& bytes, bool refused, qint64 milliseconds, qint64 kilobytes)
{
    const PeakGrowth growth;
    if (!growth.isMeasuring())
        return QStringLiteral("the peak of resident memory cannot be reset");
    const qint64 start = threadProcessorMilliseconds();
    const bool read = readsSomething(reader, bytes);
    const qint64 elapsed = threadProcessorMilliseconds() - start;
    const qint64 grown = growth.kilobytes();
    qInfo("%lld ms of processor time, grew %lld kB", elapsed, grown);
    if (read == refused)
        return read ? QStringLiteral("read") : QStringLiteral("refused");
    if (elapsed > milliseconds * CostAllowance)
        return QStringLiteral("took %1 ms of processor time").arg(elapsed);
    if (grown > kilobytes * CostAllowance)
        return QStringLiteral("grew by %1 kB").arg(grown);
    return QString();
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

Q_DECLARE_METATYPE(Reader)

class TestPropertyList : public QObject
{
    Q_OBJECT
private slots:
    void integersOfAnotherWriter_data();
    void integersOfAnotherWriter();
    void nesting_data();
    void nesting();
    void caps_data();
    void caps();
    void costlyListsAreRefusedQuickly_data();
    void costlyListsAreRefusedQuickly();
    void largestListsAreReadQuickly_data();
    void largestListsAreReadQuickly();
    void outsideFiles_data();
    void outsideFiles();
    void listsOfOtherWriters_data();
    void listsOfOtherWriters();
    void references_data();
    void references();
    void escapedTextIsReadQuickly_data();
    void escapedTextIsReadQuickly();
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
// refused like an unreadable list; ordinary nesting is read. n nested arrays (or binary sets) are n
// levels, whether the innermost holds a string (XML) or nothing (binary): a leaf value is not a level.
void TestPropertyList::nesting_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("depth"); // 0: refused

    QTest::newRow("XML, 512 levels") << nestedXml(512) << 512;
    QTest::newRow("XML, 513 levels") << nestedXml(513) << 0;
    QTest::newRow("XML, 50,000 levels") << nestedXml(50000) << 0;
    QTest::newRow("XML, 300,000 levels") << nestedXml(300000) << 0;
    QTest::newRow("binary, 512 levels") << nestedBinary(512) << 512;
    QTest::newRow("binary, 513 levels") << nestedBinary(513) << 0;
    QTest::newRow("binary, 50,000 levels") << nestedBinary(50000) << 0;
    QTest::newRow("binary, 200,000 levels") << nestedBinary(200000) << 0;
    QTest::newRow("binary sets, 512 levels") << nestedBinary(512, BinaryList::Set) << 512;
    QTest::newRow("binary sets, 513 levels") << nestedBinary(513, BinaryList::Set) << 0;
    QTest::newRow("binary sets, 200,000 levels") << nestedBinary(200000, BinaryList::Set) << 0;
}

void TestPropertyList::nesting()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, depth);
    const QVariant root = PropertyList::fromData(bytes);
    QCOMPARE(root.isValid(), depth > 0);
    QCOMPARE(depthOf(root), depth);
}

// The README's caps, the last value read and the first refused. In a binary list an object counts once
// for every place that names it, as a reader that builds the tree holds it; an object that contains
// itself is refused, and so is a key that libplist would abort on.
void TestPropertyList::caps_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("read");

    QTest::newRow("XML, 20000 containers") << flatXml(20000) << true;
    QTest::newRow("XML, 20001 containers") << flatXml(20001) << false;
    QTest::newRow("binary, 20000 containers") << distinctContainers(20000) << true;
    QTest::newRow("binary, 20001 containers") << distinctContainers(20001) << false;
    QTest::newRow("binary, 20000 containers, one named 19999 times") << sharedContainer(19999) << true;
    QTest::newRow("binary, 20001 containers, one named 20000 times") << sharedContainer(20000) << false;
    QTest::newRow("binary sets, 20000 containers, one named 19999 times")
        << sharedContainer(19999, BinaryList::Set) << true;
    QTest::newRow("binary sets, 20001 containers, one named 20000 times")
        << sharedContainer(20000, BinaryList::Set) << false;
    QTest::newRow("binary, 512 levels through a shared chain") << sharedLevels(512) << true;
    QTest::newRow("binary, 513 levels through a shared chain") << sharedLevels(513) << false;
    QTest::newRow("binary, 8388608 bytes through shared data") << sharedBytes(8388608) << true;
    QTest::newRow("binary, 8388609 bytes through shared data") << sharedBytes(8388609) << false;
    QTest::newRow("binary, 250000 objects, one named 249999 times") << sharedTrue(249999) << true;
    QTest::newRow("binary, 250001 objects, one named 250000 times") << sharedTrue(250000) << false;
    QTest::newRow("binary, 250000 distinct objects") << distinctTrues(250000) << true;
    QTest::newRow("binary, 250001 distinct objects") << distinctTrues(250001) << false;
    QTest::newRow("binary, 249999 objects, a dictionary of 124999 keys") << keysNamingOneTrue(124999) << true;
    QTest::newRow("binary, 250001 objects, a dictionary of 125000 keys")
        << keysNamingOneTrue(125000) << false;
    QTest::newRow("XML, 250000 elements") << xmlElements(250000) << true;
    QTest::newRow("XML, 250001 elements") << xmlElements(250001) << false;
    QTest::newRow("file of 8388608 bytes") << xmlOfSize(8388608) << true;
    QTest::newRow("file of 8388609 bytes") << xmlOfSize(8388609) << false;
    QTest::newRow("array naming itself") << selfNamed() << false;
    QTest::newRow("two arrays naming each other") << namingEachOther() << false;
    QTest::newRow("dictionary inside itself") << dictionaryCycle() << false;
    QTest::newRow("UTF-16 key holding U+0000") << nulInUtf16(true) << false;
    QTest::newRow("UTF-16 value holding U+0000") << nulInUtf16(false) << true;
}

void TestPropertyList::caps()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, read);
    QCOMPARE(PropertyList::fromData(bytes).isValid(), read);
    // A binary list is judged before libplist builds anything.
    if (bytes.startsWith("bplist00"))
        QCOMPARE(Quarel::BinaryPropertyList::expandsWithin(bytes, { 20000, 512, 8388608, 250000 }), read);
}

// A few hundred bytes that name objects twice over stand for 2^40 of them, and a byte that names a
// shared object costs a reader that builds the tree some 130; every reader of property lists refuses
// them at once instead of building them, and so with XML lists of many small elements.
void TestPropertyList::costlyListsAreRefusedQuickly_data()
{
    QTest::addColumn<Reader>("reader");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("40 arrays naming the next twice") << Reader::Data << arrayChain(40);
    QTest::newRow("40 dictionaries naming the next twice") << Reader::Data << dictionaryChain(40);
    QTest::newRow("an array of 400,000 items named 19,999 times") << Reader::Data << wideShared();
    QTest::newRow("an array naming one true 4,194,301 times, 1-byte references")
        << Reader::Data << sharedTrue(4194301, 1);
    QTest::newRow("XML, 1,190,000 trues") << Reader::Data << xmlElements(1190002);
    QTest::newRow("rule list") << Reader::RuleList << dictionaryChain(40);
    QTest::newRow("string table") << Reader::StringTable << dictionaryChain(40);
    QTest::newRow("Info.plist") << Reader::InfoDictionary << dictionaryChain(40);
}

void TestPropertyList::costlyListsAreRefusedQuickly()
{
    QFETCH(Reader, reader);
    QFETCH(QByteArray, bytes);
    const QString excess = excessOfReading(reader, bytes, true, RefusalMilliseconds, RefusalGrowthKilobytes);
    QVERIFY2(excess.isEmpty(), qPrintable(excess));
}

// The largest lists within the caps are read in a fraction of a second and grow the process by a small
// multiple of their size (1 to 2 MB here): no step of the reading takes longer with every item. A
// string table that holds an array is read as a whole before it is refused.
void TestPropertyList::largestListsAreReadQuickly_data()
{
    QTest::addColumn<Reader>("reader");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("read");

    QVariantList integers;
    for (int i = 0; i < 200000; ++i)
        integers << qint64(i);
    QVariantMap texts;
    for (int i = 0; i < 50000; ++i)
        texts.insert(QStringLiteral("Key%1").arg(i), QStringLiteral("Text number %1").arg(i));
    const QByteArray binaryIntegers = PropertyList::toBinary(integers);

    QTest::newRow("binary array of 200,000 integers") << Reader::Data << binaryIntegers << true;
    QTest::newRow("string table, an array of 200,000 integers")
        << Reader::StringTable << binaryIntegers << false;
    QTest::newRow("binary string table of 50,000 texts")
        << Reader::StringTable << PropertyList::toBinary(texts) << true;
    QTest::newRow("binary, 250,000 objects, one true named 249,999 times")
        << Reader::Data << sharedTrue(249999) << true;
    QTest::newRow("binary, 250,000 distinct objects") << Reader::Data << distinctTrues(250000) << true;
    QTest::newRow("XML, 250,000 elements") << Reader::Data << xmlElements(250000) << true;
}

void TestPropertyList::largestListsAreReadQuickly()
{
    QFETCH(Reader, reader);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, read);
    qint64 milliseconds = ReadingMilliseconds;
    qint64 kilobytes = ReadingGrowthKilobytes;
#if defined(__SANITIZE_ADDRESS__)
    // libplist grows its XML parse buffer a little at a time. glibc's realloc moves a large block by
    // remapping its pages; AddressSanitizer's copies it and keeps the old one in its quarantine: under
    // the sanitizer alone a large XML list takes time that grows with the square of its size (some
    // 30 s here) and memory to match (190 MB). The other builds bound both.
    if (bytes.startsWith("<?xml"))
        milliseconds = kilobytes = std::numeric_limits<qint64>::max() / 4;
#endif
    const QString excess = excessOfReading(reader, bytes, !read, milliseconds, kilobytes);
    QVERIFY2(excess.isEmpty(), qPrintable(excess));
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
    QVERIFY(makePickedFile(kind, path, fixture(QStringLiteral("integers.plist")), 8388609));
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!PropertyList::fromFile(path).isValid());
    QVERIFY2(clock.elapsed() < 5000, "the read blocked");
}

// Binary lists as other writers lay them out: narrow references beside wider offsets, 8-byte
// offsets, a key that is not ASCII (UTF-16 without U+0000).
void TestPropertyList::listsOfOtherWriters_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("value");

    QTest::newRow("Info.plist, 2-byte offsets, 1-byte references")
        << infoPlistWithNarrowReferences() << "CFBundleShortVersionString" << QVariant("8.0.3117");
    QTest::newRow("8-byte offsets") << wideOffsets() << QString()
                                    << QVariant(QStringList { "one", "two", "drei" });
    QTest::newRow("UTF-16 key \"Größe\"")
        << utf16Key(QStringLiteral("Größe")) << "Größe" << QVariant("value");
}

void TestPropertyList::listsOfOtherWriters()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    if (QTest::currentDataTag() == QByteArray("Info.plist, 2-byte offsets, 1-byte references")) {
        QCOMPARE(bytes.size(), 533);
        QCOMPARE(bytes.at(bytes.size() - 26), char(2)); // offset size
        QCOMPARE(bytes.at(bytes.size() - 25), char(1)); // reference size
    }
    QVERIFY(Quarel::BinaryPropertyList::expandsWithin(bytes, { 20000, 512, 8388608, 250000 }));
    const QVariant root = PropertyList::fromData(bytes);
    if (key.isNull())
        QCOMPARE(root.toStringList(), value.toStringList());
    else
        QCOMPARE(root.toMap().value(key), value);
}

// Text in strings and keys reads as libplist reads it, references and all, and each row is read by
// libplist alone too: the same value, or the same refusal. Other elements' text is left to libplist as
// it stands.
void TestPropertyList::references_data()
{
    QTest::addColumn<QByteArray>("element");
    QTest::addColumn<QVariant>("value"); // null: the list is refused

    QTest::newRow("predefined entities")
        << QByteArray("<string>a&amp;b&lt;&gt;&quot;&apos;</string>") << QVariant("a&b<>\"'");
    QTest::newRow("character references") << QByteArray("<string>&#65;&#x42;&#X43;&#00068;&#x1F600;</string>")
                                          << QVariant(QStringLiteral("ABCD\U0001F600"));
    QTest::newRow("decoded text holding ]]>")
        << QByteArray("<string>]]&gt;]]&gt;</string>") << QVariant("]]>]]>");
    QTest::newRow("beside CDATA and a comment")
        << QByteArray("<string>a<![CDATA[&x]]>&amp;<!-- &c; -->b</string>") << QVariant("a&x&b");
    QTest::newRow("in a key") << QByteArray("<dict><key>k&amp;y</key><true/></dict>")
                              << QVariant(QVariantMap { { "k&y", true } });
    QTest::newRow("string with an attribute")
        << QByteArray("<string id=\"1\">&lt;</string>") << QVariant("<");
    QTest::newRow("in an integer, as libplist reads it")
        << QByteArray("<integer>&#49;2</integer>") << QVariant(qint64(0));
    QTest::newRow("unknown entity") << QByteArray("<string>&foo;</string>") << QVariant();
    QTest::newRow("entity in capitals") << QByteArray("<string>&AMP;</string>") << QVariant();
    QTest::newRow("no semicolon") << QByteArray("<string>&amp</string>") << QVariant();
    QTest::newRow("no digits") << QByteArray("<string>&#x;</string>") << QVariant();
    // Each length of UTF-8: two and three bytes, and the last code point in four.
    QTest::newRow("U+00E9, U+07FF, U+0800, U+20AC, U+FFFD")
        << QByteArray("<string>&#xE9;&#x7FF;&#x800;&#8364;&#xFFFD;</string>")
        << QVariant(QStringLiteral("\u00E9\u07FF\u0800\u20AC\uFFFD"));
    QTest::newRow("U+10FFFF") << QByteArray("<string>&#x10FFFF;&#1114111;</string>")
                              << QVariant(QStringLiteral("\U0010FFFF\U0010FFFF"));
    QTest::newRow("U+0000") << QByteArray("<string>&#0;</string>") << QVariant();
    QTest::newRow("past U+10FFFF") << QByteArray("<string>&#x110000;</string>") << QVariant();
    QTest::newRow("bare ampersand") << QByteArray("<string>a & b</string>") << QVariant();
    // A name is read by its start.
    QTest::newRow("&ampx; and &gtx;") << QByteArray("<string>&ampx;&gtx;</string>") << QVariant("&>");
    QTest::newRow("&aposx;, &quotient;, &ltgt;")
        << QByteArray("<string>&aposx;&quotient;&ltgt;</string>") << QVariant("'\"<");
    QTest::newRow("empty name") << QByteArray("<string>a&;</string>") << QVariant();
    // An ampersand that ends a stretch of text stands for itself.
    QTest::newRow("a&") << QByteArray("<string>a&</string>") << QVariant("a&");
    QTest::newRow("&amp;&") << QByteArray("<string>&amp;&</string>") << QVariant("&&");
    QTest::newRow("& before a comment")
        << QByteArray("<string>a&<!-- x -->&amp;</string>") << QVariant("a&&");
    QTest::newRow("& before the last byte") << QByteArray("<string>&a</string>") << QVariant();
    // Numbers as strtoull reads them, in names of at most eight bytes.
    QTest::newRow("&#+65;") << QByteArray("<string>&#+65;</string>") << QVariant("A");
    QTest::newRow("&# 65;") << QByteArray("<string>&# 65;</string>") << QVariant("A");
    QTest::newRow("&#x0x41;") << QByteArray("<string>&#x0x41;</string>") << QVariant("A");
    QTest::newRow("&#X+41; and a tab before 66")
        << QByteArray("<string>&#X+41;&#\t66;</string>") << QVariant("AB");
    QTest::newRow("&#0000065;, eight bytes") << QByteArray("<string>&#0000065;</string>") << QVariant("A");
    QTest::newRow("&#00000065;, nine bytes") << QByteArray("<string>&#00000065;</string>") << QVariant();
    QTest::newRow("&#-65;") << QByteArray("<string>&#-65;</string>") << QVariant();
    QTest::newRow("&#65 ;") << QByteArray("<string>&#65 ;</string>") << QVariant();
    QTest::newRow("&#x0x;") << QByteArray("<string>&#x0x;</string>") << QVariant();
    // Markup as libplist walks it.
    QTest::newRow("quoted > in a string's attribute")
        << QByteArray("<string a=\"x>&foo;\">b&amp;</string>") << QVariant("b&");
    QTest::newRow("string tag in a document type's internal subset")
        << QByteArray("<!DOCTYPE p [<!ENTITY e \"x>\"> <string>&foo; ]><string>&amp;</string>")
        << QVariant("&");
    QTest::newRow("quoted ?> in a processing instruction")
        << QByteArray("<?pi a=\"?><string>&foo;\"?><string>&lt;</string>") << QVariant("<");
    QTest::newRow("a second root value is not read")
        << QByteArray("<string>a</string><string>&foo;</string>") << QVariant("a");
    QTest::newRow("nothing after the root array is read")
        << QByteArray("<array><string>&amp;</string></array><string>&foo;</string>")
        << QVariant(QVariantList { "&" });
    QTest::newRow("text after a NUL is not decoded")
        << QByteArrayLiteral("<string>a&amp;\0&foo;</string>") << QVariant("a&");
    QTest::newRow("& just before a NUL") << QByteArrayLiteral("<string>a&\0</string>") << QVariant();
}

void TestPropertyList::references()
{
    QFETCH(QByteArray, element);
    QFETCH(QVariant, value);
    const QByteArray xml
        = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + element + "</plist>\n";
    const QVariant root = PropertyList::fromData(xml);
    QCOMPARE(root.isValid(), value.isValid());
    if (value.isValid())
        QCOMPARE(root, value);

    // libplist alone, its tree handed over in binary form (which holds no references).
    plist_t plain = nullptr;
    plist_from_memory(xml.constData(), uint32_t(xml.size()), &plain);
    QVariant plainValue;
    if (plain) {
        char* bytes = nullptr;
        uint32_t length = 0;
        plist_to_bin(plain, &bytes, &length);
        plainValue = PropertyList::fromData(QByteArray(bytes, qsizetype(length)));
        std::free(bytes);
        plist_free(plain);
        QVERIFY(plainValue.isValid());
    }
    QCOMPARE(root, plainValue);
}

// An XML list of 8 MB whose one string holds 1.6 million references: libplist alone moves the rest
// of the text for each one (minutes). Every reader takes it in a fraction of a second; a string table
// refuses it then, for a text longer than a pane shows.
void TestPropertyList::escapedTextIsReadQuickly_data()
{
    QTest::addColumn<Reader>("reader");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("read");

    constexpr int References = 1600000;
    QTest::newRow("Info.plist, 1.6 million &amp;")
        << Reader::InfoDictionary << escapedXml("&amp;", References, false) << true;
    QTest::newRow("rule list, 1.6 million &amp;")
        << Reader::RuleList << escapedXml("&amp;", References, true) << true;
    QTest::newRow("string table, 1.6 million &amp;")
        << Reader::StringTable << escapedXml("&amp;", References, false) << false;
    QTest::newRow("Info.plist, 1.3 million &#38;")
        << Reader::InfoDictionary << escapedXml("&#38;", 1300000, false) << true;
}

void TestPropertyList::escapedTextIsReadQuickly()
{
    QFETCH(Reader, reader);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, read);
    QVERIFY(bytes.size() <= 8388608);
    qint64 milliseconds = ReadingMilliseconds;
    qint64 kilobytes = ReadingGrowthKilobytes;
#if defined(__SANITIZE_ADDRESS__)
    // As for the largest XML lists: libplist's parse buffer grows by copies under the sanitizer.
    milliseconds = kilobytes = std::numeric_limits<qint64>::max() / 4;
#endif
    const QString excess = excessOfReading(reader, bytes, !read, milliseconds, kilobytes);
    QVERIFY2(excess.isEmpty(), qPrintable(excess));
}

QTEST_GUILESS_MAIN(TestPropertyList)
#include "tst_propertylist.moc"
