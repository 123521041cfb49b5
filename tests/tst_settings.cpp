/*
 * Checks the Settings getters and setters against real store files in temporary directories. One
 * table, keyCases(), gives each key its group, default, written value and access functions, and
 * the data-driven tests look their row up there by key. The store is tried empty, written by this
 * process, written by a child process and filled with raw text. The child is this same program,
 * started with an argument that main() checks before it runs any tests. The directory QSettings
 * uses is process-wide, so tests switch it before they touch a store; the last used collection is
 * cached beyond such a switch, which makes test order matter.
 */
#include "config/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <functional>
#include <memory>
#include <vector>

using Quarel::Settings;
using Quarel::DB::ItemIndex;

namespace {

const QString HostKey = QStringLiteral("SketchUp");
const QString Organization = QStringLiteral("Velk Ostin");
const QString Application = QStringLiteral("zarnet.sketchup");
// Relative to the configuration directory. QSettings builds this path from the organization and
// application names, so it must stay in step with the two constants above.
const QString StoreFile = Organization + QStringLiteral("/zarnet.sketchup.conf");
const char* const WriterArgument = "--write-every-key";

const QUuid CollectionA(QStringLiteral("{6f1c2a8e-3b4d-4e5f-8a9b-0c1d2e3f4a5b}"));
const QUuid CollectionB(QStringLiteral("{0a1b2c3d-4e5f-4a6b-9c7d-8e9f0a1b2c3d}"));
const QPoint Cell(5, 0); // column 5, row 0: keys "(0,5)..."
constexpr qint64 TrendGroup = -5;
const QString TopLevel;
const QString Palette = QStringLiteral("MyPalette");
const QString GroupA = CollectionA.toString();

// The positive row id matters: clearedCellLeavesNoKey() takes this item and turns it into an empty
// one by changing the row id alone.
ItemIndex filledItem()
{
    ItemIndex item;
    item.collection = CollectionA;
    item.pageId = 12;
    item.rowId = 345;
    return item;
}

// One key of the store: where it lives, what an empty store answers, and what
// is read back after `write`.
struct KeyCase
{
    QString group;
    QString key;
    // Differs from `written` in every row, so a setter that did nothing could not pass unnoticed.
    QVariant absent;
    QVariant written;
    std::function<void()> write;
    // Returns the same kind of value as `absent` and `written` hold; enum getters are cast to int
    // to compare with plain numbers.
    std::function<QVariant()> read;
};

const std::vector<KeyCase>& keyCases()
{
    using S = Settings;
    // Built on the first call and constant from then on, so pointers into it stay valid for the
    // rest of the process. The process id is larger than 32 bits can hold, so a narrowing on the
    // way in or out would show. Keys also serve as test row names and must be unique.
    static const std::vector<KeyCase> cases {
        { TopLevel, "UuidOfLastUsedCollection", QUuid(), CollectionB,
            [] { S::setUuidOfLastUsedCollection(CollectionB); },
            [] { return QVariant(S::uuidOfLastUsedCollection()); } },
        { TopLevel, "HostApplicationPID", qint64(0), qint64(4294967296123LL),
            [] { S::setHostApplicationPid(4294967296123LL); },
            [] { return QVariant(S::hostApplicationPid()); } },
        { Palette, "(0,5).Entry", ItemIndex().toString(), filledItem().toString(),
            [] { S::setMyPaletteEntry(Cell, filledItem()); },
            [] { return QVariant(S::myPaletteEntry(Cell).toString()); } },
        { Palette, "(0,5).Selected", false, true, [] { S::setMyPaletteEntryState(Cell, true); },
            [] { return QVariant(S::myPaletteEntryState(Cell)); } },
        { Palette, "MyPaletteGridVisible", true, false, [] { S::setMyPaletteGridState(false); },
            [] { return QVariant(S::myPaletteGridState()); } },
        { Palette, "MyPaletteDescription", QString(), QStringLiteral("Warm, calm; 50% = fine"),
            [] { S::setMyPaletteDescription(QStringLiteral("Warm, calm; 50% = fine")); },
            [] { return QVariant(S::myPaletteDescription()); } },
        { Palette, "MyPaletteZoomed", QPoint(-1, -1), QPoint(3, 2),
            [] { S::setMyPaletteZoomState(QPoint(3, 2)); },
            [] { return QVariant(S::myPaletteZoomState()); } },
        { Palette, "MyPaletteFullBackgroundColor", 176, 300, [] { S::setMyPaletteFullBackgroundGray(300); },
            [] { return QVariant(S::myPaletteFullBackgroundGray()); } },
        { Palette, "MyPaletteSaveFileFormat", 0, 1, [] { S::setMyPaletteSaveFormat(1); },
            [] { return QVariant(int(S::myPaletteSaveFormat())); } },
        { Palette, "MyPaletteLastSavePath", QString(),
            QStringLiteral("/home/u/My Palettes/spring, 2024.palette"),
            [] { S::setMyPaletteLastPath(QStringLiteral("/home/u/My Palettes/spring, 2024.palette")); },
            [] { return QVariant(S::myPaletteLastPath()); } },
        { GroupA, "SegmentIndex", 1, 7, [] { S::setSegmentIndex(CollectionA, 7); },
            [] { return QVariant(S::segmentIndex(CollectionA)); } },
        { GroupA, "PageIndex", 1, 12, [] { S::setPageIndex(CollectionA, 12); },
            [] { return QVariant(S::pageIndex(CollectionA)); } },
        { GroupA, "RowIndex", 1, 3, [] { S::setRowIndex(CollectionA, 3); },
            [] { return QVariant(S::rowIndex(CollectionA)); } },
        { GroupA, "MoodFilter", 7, 4, [] { S::setMoodFilter(CollectionA, Quarel::MoodRich); },
            [] { return QVariant(int(S::moodFilter(CollectionA))); } },
        { GroupA, "ExteriorColors", false, true, [] { S::setExteriorFilter(CollectionA, true); },
            [] { return QVariant(S::exteriorFilter(CollectionA)); } },
        { GroupA, "ShowMto", false, true, [] { S::setShowMto(CollectionA, true); },
            [] { return QVariant(S::showMto(CollectionA)); } },
        { GroupA, "TabPageIndex", 0, 8, [] { S::setTabPage(CollectionA, Quarel::PageOfTextures); },
            [] { return QVariant(int(S::tabPage(CollectionA))); } },
        { GroupA, "SchemeKind", 0, 5, [] { S::setSchemeKind(CollectionA, Quarel::SchemeDramatic); },
            [] { return QVariant(int(S::schemeKind(CollectionA))); } },
        { GroupA, "SchemeNeutralSubKind", 7, 8,
            [] { S::setSchemeNeutralSubKind(CollectionA, Quarel::SchemeComplementaryNeutral); },
            [] { return QVariant(int(S::schemeNeutralSubKind(CollectionA))); } },
        // Read with an open-by-default flag, so a stored false must win over it.
        { GroupA, "ColorTrendoraGroup_-5_OpenState", true, false,
            [] { S::setTrendoraGroupOpen(CollectionA, TrendGroup, false); },
            [] { return QVariant(S::trendoraGroupOpen(CollectionA, TrendGroup, true)); } },
    };
    return cases;
}

// Returns null for an unknown key. Tests fed by keyTable() cannot meet that, while those with keys
// typed by hand check for it first.
const KeyCase* findCase(const QString& key)
{
    for (const KeyCase& c : keyCases()) {
        if (c.key == key)
            return &c;
    }
    return nullptr;
}

// Writes every key in this process; run as a child process by the test.
int writeEveryKey()
{
    // The child does not go through init(), so it sets the host key itself; with another key it
    // would write a file the parent does not read.
    Settings::setHostApplicationKey(HostKey);
    for (const KeyCase& c : keyCases())
        c.write();
    return 0;
}

// Keys and section names as the INI format escapes them.
QString iniKey(const QString& key)
{
    // Letters, digits, '_', '-' and '.' stay, and the rest become a percent sign and two hex
    // digits: "(0,5).Entry" turns into "%280%2C5%29.Entry".
    QString escaped;
    for (const QChar ch : key) {
        const bool plain = ch.isLetterOrNumber() || ch == QLatin1Char('_') || ch == QLatin1Char('-')
            || ch == QLatin1Char('.');
        // In "%%1" the first percent sign is literal and "%1" is the place arg() fills. toUpper()
        // touches just the escaped piece, so plain letters keep their case.
        escaped += plain ? QString(ch)
                         : QStringLiteral("%%1").arg(ch.unicode(), 2, 16, QLatin1Char('0')).toUpper();
    }
    return escaped;
}

QString iniSection(const QString& group)
{
    // The INI format keeps keys that have no group in the section [General].
    return group.isEmpty() ? QStringLiteral("General") : iniKey(group);
}

// The store is written through a new file renamed over the old one: the same file (inode)
// afterwards means nothing was written.
qint64 fileId(const QString& path)
{
    // The struct keyword is needed because the function stat() hides the type of the same name.
    struct stat status
    {
    };
    // A file that cannot be examined, such as one not there yet, gives -1, which callers rule out
    // before they compare ids.
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? qint64(status.st_ino) : -1;
}

} // namespace

// Qt Test calls init() before every data row, so a row starts with the host key set and an empty
// store, whatever the row before it did. The in-memory last used collection is not reset by this.
class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanupTestCase();

    void hostApplicationKey_data();
    void hostApplicationKey();
    // Has to stay ahead of the tests that read or set the last used collection: once a uuid is
    // cached, the getter answers with it even for an empty store, and the expected null uuid would
    // not come back.
    void emptyStoreGivesDefaults_data();
    void emptyStoreGivesDefaults();
    void writtenByAnotherProcess_data();
    void writtenByAnotherProcess();
    void writtenInThisProcess_data();
    void writtenInThisProcess();
    void unchangedValueIsNotRewritten_data();
    void unchangedValueIsNotRewritten();
    void writtenOverStoredText_data();
    void writtenOverStoredText();
    void storedText_data();
    void storedText();
    void lastUsedCollection();
    void clearedCellLeavesNoKey_data();
    void clearedCellLeavesNoKey();
    void neutralSubKindStoresSevenOrEight_data();
    void neutralSubKindStoresSevenOrEight();
    void collectionsAreSeparate();

private:
    QString freshStore();
    void writeRawStore(const QString& iniText);
    static QSettings rawStore();
    void keyTable();

    // A QTemporaryDir deletes its directory when destroyed, so all are kept until the run ends.
    // The last element is the store in use after freshStore() or writeRawStore().
    std::vector<std::unique_ptr<QTemporaryDir>> m_dirs;
};

QString TestSettings::freshStore()
{
    m_dirs.push_back(std::make_unique<QTemporaryDir>());
    const QString path = m_dirs.back()->path();
    // Affects only QSettings objects constructed afterwards, so it must come before the Settings
    // call or rawStore() under test. A new path also means that nothing QSettings remembers of an
    // earlier file can answer.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, path);
    return path;
}

void TestSettings::writeRawStore(const QString& iniText)
{
    const QString root = freshStore();
    // QFile does not create missing folders, so the organization folder comes first.
    QVERIFY(QDir(root).mkpath(Organization));
    QFile file(root + QLatin1Char('/') + StoreFile);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The file is flushed and closed when it goes out of scope, before the caller lets Settings
    // read it.
    file.write(iniText.toUtf8());
}

QSettings TestSettings::rawStore()
{
    // QSettings cannot be copied; returning the temporary directly builds it in the caller's
    // variable.
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, Organization, Application);
}

// The row carries just the key, because the functions of a KeyCase are no test data type; the test
// finds the rest with findCase().
void TestSettings::keyTable()
{
    QTest::addColumn<QString>("key");
    for (const KeyCase& c : keyCases())
        QTest::newRow(qPrintable(c.key)) << c.key;
}

void TestSettings::init()
{
    // Set again for every row because hostApplicationKey() ends with the key emptied, which would
    // send later writes to another file.
    Settings::setHostApplicationKey(HostKey);
    freshStore();
}

void TestSettings::cleanupTestCase()
{
    m_dirs.clear();
}

void TestSettings::hostApplicationKey_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("host key") << QStringList { HostKey } << "zarnet.sketchup.conf";
    QTest::newRow("set twice is rebuilt") << QStringList { HostKey, HostKey } << "zarnet.sketchup.conf";
    QTest::newRow("empty key") << QStringList { QString() } << "zarnet.conf";
    // An emptied key must lead back to the plain file name and not keep the part added before.
    QTest::newRow("emptied after host key") << QStringList { HostKey, QString() } << "zarnet.conf";
}

void TestSettings::hostApplicationKey()
{
    QFETCH(QStringList, keys);
    QFETCH(QString, fileName);
    const QString root = freshStore();
    for (const QString& key : keys)
        Settings::setHostApplicationKey(key);
    // The write is what creates the file. The listing is compared as a whole, so a second file
    // left by an earlier key would fail too.
    Settings::setPageIndex(CollectionA, 2);
    QCOMPARE(QDir(root + QLatin1Char('/') + Organization).entryList(QDir::Files), QStringList { fileName });
}

void TestSettings::emptyStoreGivesDefaults_data()
{
    keyTable();
}

void TestSettings::emptyStoreGivesDefaults()
{
    QFETCH(QString, key);
    // init() has already made a store, but the path is needed below to look for the file.
    const QString root = freshStore();
    const KeyCase* c = findCase(key);
    QCOMPARE(c->read(), c->absent);
    QVERIFY2(!QFile::exists(root + QLatin1Char('/') + StoreFile), "a getter wrote to the store");
}

void TestSettings::writtenByAnotherProcess_data()
{
    keyTable();
}

void TestSettings::writtenByAnotherProcess()
{
    // Static, so the child runs once and the remaining rows read the same store. The flag is set
    // after the last check, so a failed start is tried again by the next row.
    static QTemporaryDir childStore;
    static bool written = false;
    if (!written) {
        QVERIFY(childStore.isValid());
        QProcess writer;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The setPath() call of this process does not reach a child, but QSettings takes its user
        // directory from this variable on Unix.
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), childStore.path());
        writer.setProcessEnvironment(env);
        writer.start(QCoreApplication::applicationFilePath(), { QString::fromLatin1(WriterArgument) });
        QVERIFY(writer.waitForFinished(30000));
        // Checked before the exit code, which means nothing after a crash.
        QCOMPARE(writer.exitStatus(), QProcess::NormalExit);
        QCOMPARE(writer.exitCode(), 0);
        written = true;
    }
    // Needed in every row, as init() has just switched to a new empty directory.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, childStore.path());

    QFETCH(QString, key);
    const KeyCase* c = findCase(key);
    QSettings raw = rawStore();
    raw.beginGroup(c->group);
    QVERIFY2(raw.contains(c->key), "key not stored under its group");
    // A point is stored as "@Point(3 2)" and comes back as a QPoint. Numbers, flags and uuids come
    // back as plain text, which the getters have to convert.
    if (c->written.typeId() != QMetaType::QPoint)
        QCOMPARE(raw.value(c->key).typeId(), QMetaType::QString); // what another process sees
    QCOMPARE(c->read(), c->written);
}

void TestSettings::writtenInThisProcess_data()
{
    keyTable();
}

void TestSettings::writtenInThisProcess()
{
    QFETCH(QString, key);
    const KeyCase* c = findCase(key);
    c->write();
    QCOMPARE(c->read(), c->written);
}

void TestSettings::unchangedValueIsNotRewritten_data()
{
    QTest::addColumn<QString>("key");
    for (const KeyCase& c : keyCases()) {
        // Palette keys get no row, so this test makes no statement about how often their setters
        // write.
        if (c.group != Palette)
            QTest::newRow(qPrintable(c.key)) << c.key;
    }
}

// Checked for a value written in this process and for the same value read as text from a file
// written before.
void TestSettings::unchangedValueIsNotRewritten()
{
    QFETCH(QString, key);
    const KeyCase* c = findCase(key);
    const QString written = freshStore() + QLatin1Char('/') + StoreFile;
    c->write();
    // Taken after the first write, since the file does not exist before it.
    const qint64 first = fileId(written);
    QVERIFY(first >= 0);
    c->write();
    QCOMPARE(fileId(written), first);

    // In the new directory QSettings has to parse the file, so the setter now compares its value
    // with text, such as 12 with "12". QFile::copy() needs the folder to exist.
    const QString copied = freshStore() + QLatin1Char('/') + StoreFile;
    QVERIFY(QDir().mkpath(QFileInfo(copied).path()));
    QVERIFY(QFile::copy(written, copied));
    // The copy is a different file with its own inode, so the id is taken anew.
    const qint64 copy = fileId(copied);
    c->write();
    QCOMPARE(fileId(copied), copy);
    QCOMPARE(c->read(), c->written);
}

void TestSettings::writtenOverStoredText_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("rewritten");
    QTest::newRow("page 5, 12 written") << "PageIndex"
                                        << "5" << true;
    QTest::newRow("page 12, 12 written") << "PageIndex"
                                         << "12" << false;
    QTest::newRow("mood 7, 4 written") << "MoodFilter"
                                       << "7" << true;
    QTest::newRow("pid one less") << "HostApplicationPID"
                                  << "4294967296122" << true;
    QTest::newRow("pid the same") << "HostApplicationPID"
                                  << "4294967296123" << false;
    QTest::newRow("exterior false, true written") << "ExteriorColors"
                                                  << "false" << true;
    QTest::newRow("exterior true, true written") << "ExteriorColors"
                                                 << "true" << false;
    QTest::newRow("gray 176, 300 written") << "MyPaletteFullBackgroundColor"
                                           << "176" << true;
    // The uuid may already be cached when this row runs, so the setter has to compare with the
    // store: a cached CollectionB must not keep it from replacing CollectionA in the file.
    QTest::newRow("another collection") << "UuidOfLastUsedCollection" << CollectionA.toString() << true;
    QTest::newRow("the same collection") << "UuidOfLastUsedCollection" << CollectionB.toString() << false;
}

// A value another process stored reads back as text, where this process compares an int or a bool
// (the uuid is text on both sides): a changed value is written over it, the same value is not
// written again.
void TestSettings::writtenOverStoredText()
{
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(bool, rewritten);
    const KeyCase* c = findCase(key);
    QVERIFY(c);
    // For PageIndex with text 5 this gives the section "[%7B6f1c...%7D]" and the line
    // "PageIndex=5".
    writeRawStore(QStringLiteral("[%1]\n%2=%3\n").arg(iniSection(c->group), iniKey(c->key), text));
    const QString file = m_dirs.back()->filePath(StoreFile);
    const qint64 before = fileId(file);
    QVERIFY(before >= 0);
    c->write();
    QCOMPARE(fileId(file) != before, rewritten);
    QSettings raw = rawStore();
    raw.beginGroup(c->group);
    // Compared as text, because the stored value is an int after a rewrite in this process but
    // still a string if the file was left alone.
    QCOMPARE(raw.value(c->key).toString(), c->written.toString());
}

void TestSettings::storedText_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("expected");

    // The column holds a QVariant, and the data stream needs exactly that type; the lambda's
    // parameter turns each int, bool or string into one. The last used collection has no row,
    // since a cached uuid would answer instead of the text.
    const auto row = [](const char* name, const QString& key, const QString& text, const QVariant& expected) {
        QTest::newRow(name) << key << text << expected;
    };
    const QString entryText = filledItem().toString();

    row("pid 64-bit", "HostApplicationPID", "4294967296123", qint64(4294967296123LL));
    row("pid no number", "HostApplicationPID", "abc", qint64(0));

    row("entry quoted", "(0,5).Entry", '"' + entryText + '"', entryText);
    row("entry unquoted", "(0,5).Entry", entryText, entryText);
    row("entry no address", "(0,5).Entry", "nonsense", ItemIndex().toString());
    row("selected true", "(0,5).Selected", "true", true);
    row("selected false", "(0,5).Selected", "false", false);
    row("selected no flag", "(0,5).Selected", "abc", false);
    row("grid false", "MyPaletteGridVisible", "false", false);
    row("grid 0", "MyPaletteGridVisible", "0", false);
    row("grid true", "MyPaletteGridVisible", "true", true);
    // Unreadable is not the same as missing: this key gives true when absent, but false for text
    // that is no flag.
    row("grid no flag", "MyPaletteGridVisible", "abc", false);
    row("description with comma", "MyPaletteDescription", "\"a, b\"", QStringLiteral("a, b"));
    row("zoomed point", "MyPaletteZoomed", "@Point(3 2)", QPoint(3, 2));
    // Gives the point (0, 0), while a missing key gives (-1, -1).
    row("zoomed no point", "MyPaletteZoomed", "abc", QPoint());
    // The gray value is passed on without a limit, so 300 stays 300.
    row("gray 300 unchanged", "MyPaletteFullBackgroundColor", "300", 300);
    row("gray no number", "MyPaletteFullBackgroundColor", "abc", 0);
    row("format 1", "MyPaletteSaveFileFormat", "1", 1);
    // A format outside the known ones falls back to 0 and is not passed on as it stands.
    row("format 2", "MyPaletteSaveFileFormat", "2", 0);
    row("format no number", "MyPaletteSaveFileFormat", "abc", 0);
    row("path", "MyPaletteLastSavePath", "/tmp/x.palette", QStringLiteral("/tmp/x.palette"));

    row("segment", "SegmentIndex", "9", 9);
    row("segment negative", "SegmentIndex", "-3", -3);
    // Again 0 for unreadable text, where a missing index gives 1. Negative numbers pass unchanged.
    row("segment no number", "SegmentIndex", "abc", 0);
    // QSettings reads an unquoted comma as a list separator. The plain index getters take the
    // first element, 1, and for a point its x.
    row("segment list", "SegmentIndex", "1, 2", 1);
    row("segment point", "SegmentIndex", "@Point(1 2)", 1);
    row("page no number", "PageIndex", "abc", 0);
    row("page list", "PageIndex", "1, 2", 1);
    row("row no number", "RowIndex", "abc", 0);
    row("row", "RowIndex", "4", 4);
    // Values outside 1..7 fall back to 7, the default; a list does so too instead of giving its
    // first element.
    row("mood 0", "MoodFilter", "0", 7);
    row("mood 8", "MoodFilter", "8", 7);
    row("mood 7", "MoodFilter", "7", 7);
    row("mood 3", "MoodFilter", "3", 3);
    row("mood no number", "MoodFilter", "abc", 7);
    row("mood list", "MoodFilter", "1, 2", 7);
    row("exterior true", "ExteriorColors", "true", true);
    row("exterior TRUE", "ExteriorColors", "TRUE", true);
    row("exterior false", "ExteriorColors", "false", false);
    // Accepted for true are "true" in either case and "1"; other words, "yes" among them, count as
    // false.
    row("exterior 1", "ExteriorColors", "1", true);
    row("exterior 0", "ExteriorColors", "0", false);
    row("exterior no flag", "ExteriorColors", "yes", false);
    row("exterior list", "ExteriorColors", "1, 2", false);
    row("mto true", "ShowMto", "true", true);
    row("mto 0", "ShowMto", "0", false);
    // Page 3 is rejected although 2 and 8 are accepted, so the check is not a simple range.
    row("tab 3", "TabPageIndex", "3", 0);
    row("tab 2", "TabPageIndex", "2", 2);
    row("tab 8", "TabPageIndex", "8", 8);
    row("tab no number", "TabPageIndex", "abc", 0);
    // One past the highest accepted kind, 8, gives the default 0.
    row("scheme 9", "SchemeKind", "9", 0);
    row("scheme 8", "SchemeKind", "8", 8);
    row("scheme 1", "SchemeKind", "1", 1);
    row("scheme no number", "SchemeKind", "abc", 0);
    // Only 7 and 8 are accepted here, although 3 would be a legal SchemeKind; the rest becomes 7.
    row("neutral 3", "SchemeNeutralSubKind", "3", 7);
    row("neutral 8", "SchemeNeutralSubKind", "8", 8);
    row("neutral no number", "SchemeNeutralSubKind", "abc", 7);
    row("neutral list", "SchemeNeutralSubKind", "1, 2", 7);
    row("trend false", "ColorTrendoraGroup_-5_OpenState", "false", false);
    row("trend 1", "ColorTrendoraGroup_-5_OpenState", "1", true);
    row("trend no flag", "ColorTrendoraGroup_-5_OpenState", "abc", false);
    // A list gives the caller's default, true here, while the single word "abc" above is taken as
    // false.
    row("trend list gives default", "ColorTrendoraGroup_-5_OpenState", "1, 2", true);
}

// Values as another process or a hand-edited file leaves them: plain text.
void TestSettings::storedText()
{
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(QVariant, expected);
    const KeyCase* c = findCase(key);
    QVERIFY(c);
    writeRawStore(QStringLiteral("[%1]\n%2=%3\n").arg(iniSection(c->group), iniKey(c->key), text));
    QCOMPARE(c->read(), expected);
}

// The in-memory copy lives for the whole process, so this runs in its own.
void TestSettings::lastUsedCollection()
{
    // init() has just provided an empty store, so a uuid that is not null can only come from
    // memory.
    if (!Settings::uuidOfLastUsedCollection().isNull())
        QSKIP("the last used collection is already cached in this process; run this function alone");
    QVERIFY(!Settings::hasUuidOfLastUsedCollection());

    writeRawStore(QStringLiteral("[General]\nUuidOfLastUsedCollection=nonsense\n"));
    QVERIFY(Settings::hasUuidOfLastUsedCollection());
    // The key exists but its text is no uuid. The null result must not be cached, or the stores
    // written below would not be seen.
    QVERIFY(Settings::uuidOfLastUsedCollection().isNull());

    // Asking whether the key exists leaves the cache alone.
    writeRawStore(QStringLiteral("[General]\nUuidOfLastUsedCollection=%1\n").arg(CollectionB.toString()));
    QVERIFY(Settings::hasUuidOfLastUsedCollection());
    writeRawStore(QStringLiteral("[General]\nUuidOfLastUsedCollection=%1\n").arg(CollectionA.toString()));
    // The first read that finds a uuid, and so the one that fills the cache. Getting CollectionA
    // shows that the check above did not cache CollectionB.
    QCOMPARE(Settings::uuidOfLastUsedCollection(), CollectionA);

    // Cached: another value in the store is not seen, nor is a changed host key.
    writeRawStore(QStringLiteral("[General]\nUuidOfLastUsedCollection=%1\n").arg(CollectionB.toString()));
    QCOMPARE(Settings::uuidOfLastUsedCollection(), CollectionA);
    Settings::setHostApplicationKey(QStringLiteral("Other"));
    QCOMPARE(Settings::uuidOfLastUsedCollection(), CollectionA);
    // Restored before the next write, so that it goes to the file rawStore() opens.
    Settings::setHostApplicationKey(HostKey);

    Settings::setUuidOfLastUsedCollection(CollectionB);
    // The setter has to replace the cached uuid as well as the stored one, or this would still be
    // CollectionA.
    QCOMPARE(Settings::uuidOfLastUsedCollection(), CollectionB);
    QCOMPARE(rawStore().value("UuidOfLastUsedCollection"), QVariant(CollectionB.toString()));

    // A null uuid is stored and cached as null, so the store is read again.
    Settings::setUuidOfLastUsedCollection(QUuid());
    QCOMPARE(rawStore().value("UuidOfLastUsedCollection"), QVariant(QUuid().toString()));
    QVERIFY(Settings::uuidOfLastUsedCollection().isNull());
    writeRawStore(QStringLiteral("[General]\nUuidOfLastUsedCollection=%1\n").arg(CollectionA.toString()));
    QCOMPARE(Settings::uuidOfLastUsedCollection(), CollectionA);
}

void TestSettings::clearedCellLeavesNoKey_data()
{
    QTest::addColumn<qint64>("rowId");
    QTest::newRow("row id 0") << qint64(0);
    QTest::newRow("row id -1") << qint64(-1);
}

void TestSettings::clearedCellLeavesNoKey()
{
    QFETCH(qint64, rowId);
    // Both keys are written first, so the test shows that clearing removes them and not merely
    // that nothing gets written.
    Settings::setMyPaletteEntry(Cell, filledItem());
    Settings::setMyPaletteEntryState(Cell, true);
    ItemIndex cleared = filledItem();
    // Collection and page stay filled; a row id of 0 or -1 alone makes the cell count as empty.
    cleared.rowId = rowId;
    Settings::setMyPaletteEntry(Cell, cleared);
    Settings::setMyPaletteEntryState(Cell, false);

    QSettings raw = rawStore();
    raw.beginGroup(Palette);
    // The whole group is compared, so a key left behind with an empty or false value would fail.
    QCOMPARE(raw.childKeys(), QStringList());
    QCOMPARE(Settings::myPaletteEntry(Cell).toString(), ItemIndex().toString());
    QCOMPARE(Settings::myPaletteEntryState(Cell), false);
}

void TestSettings::neutralSubKindStoresSevenOrEight_data()
{
    QTest::addColumn<int>("given");
    QTest::addColumn<int>("stored");
    QTest::newRow("neutral 6") << 6 << 7;
    QTest::newRow("harmonic 1") << 1 << 7;
    QTest::newRow("tonal 7") << 7 << 7;
    QTest::newRow("complementary 8") << 8 << 8;
}

void TestSettings::neutralSubKindStoresSevenOrEight()
{
    QFETCH(int, given);
    QFETCH(int, stored);
    // The cast lets the table hold plain numbers, among them kinds such as 1 and 6 that the setter
    // has to turn into 7.
    Settings::setSchemeNeutralSubKind(CollectionA, static_cast<Quarel::SchemeKind>(given));
    QSettings raw = rawStore();
    raw.beginGroup(GroupA);
    // Read from the raw store, because the getter also maps other values to 7 and would hide a
    // wrong number in the file.
    QCOMPARE(raw.value("SchemeNeutralSubKind").toInt(), stored);
}

void TestSettings::collectionsAreSeparate()
{
    Settings::setPageIndex(CollectionA, 12);
    // Still the default: the page written for CollectionA must not show under another uuid.
    QCOMPARE(Settings::pageIndex(CollectionB), 1);
    Settings::setPageIndex(CollectionB, 4);
    QCOMPARE(Settings::pageIndex(CollectionA), 12);
    QCOMPARE(Settings::pageIndex(CollectionB), 4);
    // Groups come back sorted, so CollectionB, "{0a...", precedes CollectionA, "{6f...", though it
    // was written later. The extra parentheses keep the comma in the list from splitting the
    // macro's arguments.
    QCOMPARE(rawStore().childGroups(), (QStringList { CollectionB.toString(), CollectionA.toString() }));
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Decided before qExec() sees the arguments, since Qt Test does not know this one and the
    // child must not run the tests itself.
    if (argc > 1 && qstrcmp(argv[1], WriterArgument) == 0)
        return writeEveryKey();
    TestSettings test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_settings.moc"
