// The registry is process-wide and only grows: CTest runs each test function
// of this file in its own process.

#include "database/Collection.h"
#include "database/DBManager.h"
#include "database/DBStructure.h"

#include "collectionbuilder/CollectionBuilder.h"
#include "support/LookupFolderScope.h"
#include "support/TestFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

using Quarel::DBManager;
using Quarel::DBStructure;
using Quarel::Tools::CollectionBuilder;

namespace {

const QUuid UuidA(QStringLiteral("{0a0a0a0a-0000-0000-0000-00000000000a}"));
const QUuid UuidB(QStringLiteral("{0b0b0b0b-0000-0000-0000-00000000000b}"));
const QUuid UuidC(QStringLiteral("{0c0c0c0c-0000-0000-0000-00000000000c}"));
const QUuid UuidD(QStringLiteral("{0d0d0d0d-0000-0000-0000-00000000000d}"));
const QUuid UuidE(QStringLiteral("{0e0e0e0e-0000-0000-0000-00000000000e}"));
const QUuid UuidF(QStringLiteral("{0f0f0f0f-0000-0000-0000-00000000000f}"));
// Rich in letters, so its upper-case text clearly differs from the lower-case form
// QUuid::toString() gives; discoveryRules stores it that way.
const QUuid UuidX(QStringLiteral("{abcdef01-2345-6789-abcd-ef0123456789}"));

// One row for writeDatabase. The id is unique only within its file, so tests reuse 1 in several
// files; order is the rank in the installed list. The default systemId allows the short form { 1,
// UuidA, 1 }.
struct Entry
{
    qint64 id;
    QUuid uuid;
    int order;
    QString systemId = QString();
};

// A database file holding the collections, each enabled, after the system-wide one when asked.
void writeDatabase(const QString& path, const QList<Entry>& entries, bool withSystemWide = false)
{
    CollectionBuilder builder(path);
    if (withSystemWide)
        builder.addSystemWideCollection();
    for (const Entry& entry : entries) {
        builder.addCollection(
            entry.id, entry.uuid, QStringLiteral("Collection %1").arg(entry.id), entry.order, entry.systemId);
        builder.enableCollection(entry.id);
    }
    QVERIFY2(builder.isOk(), qPrintable(builder.lastError()));
}

// Truncate lets this also spoil an existing database, as unopenableFiles does. The text reaches
// the disk when the QFile closes at the end of the function.
void writeJunk(const QString& path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("this is not a database, just some text that fills more than the header of one");
}

// Reads the registry directly, so it starts no discovery. A set is returned because the tests
// compare membership here; order is checked through GetInstalledCollectionUuidsInOrder.
QSet<QUuid> registeredUuids()
{
    const QList<QUuid> keys = DBManager::s_installed_collections.keys();
    return QSet<QUuid>(keys.cbegin(), keys.cend());
}

// For a uuid that is not registered, value() gives a default entry and so an empty path, without
// adding anything to the registry.
QString pathOf(const QUuid& uuid)
{
    return DBManager::s_installed_collections.value(uuid).pathAndSystemId.first;
}

// Includes hidden files and folders, so that any stray file left beside the databases shows up in
// a before-and-after comparison.
QStringList folderEntries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

// The functions build their files first, set the lookup folder and then call DBManager, since a
// discovery sees only what is on disk at that moment. The folder is declared before the lookup
// scope, so the scope is destroyed first. Expectations on the registry and on open connections
// assume that both were empty at the start.
class TestCollectionRegistry : public QObject
{
    Q_OBJECT

private slots:
    void nullUuid();
    void notInstalledRediscovers();
    void discoveryRules();
    void orderTiesAndDuplicates();
    void onlySystemWideCollection();
    void noDatabases();
    void sharedConnectionNamedByExactPath();
    void unopenableFiles();
    void collectionRecord();
    void emptyLookupFolderUsesCurrentFolder();
};

// A null uuid is refused before the registry is consulted: the lookup folder holds a usable
// database, yet the registry is still empty at the end. The id lookup reports -1 here where the
// other calls report -2.
void TestCollectionRegistry::nullUuid()
{
    TestFolder folder;
    writeDatabase(folder.databasePath(QStringLiteral("a.db")), { { 1, UuidA, 1 } }, true);
    const LookupFolderScope lookup(folder.root());

    QCOMPARE(DBManager::EnsureCollectionLoaded(QUuid()), DBManager::NullCollection);
    // Starts out non-null so that the reset of the out-parameter can be seen.
    auto record = QSharedPointer<Quarel::DB::Collection>::create(QSqlRecord());
    QCOMPARE(DBManager::GetCollectionByUuid(QUuid(), record), -2);
    QVERIFY(record.isNull());
    QSqlDatabase database;
    QCOMPARE(DBManager::GetCollectionDatabase(QUuid(), database), -2);
    QVERIFY(!database.isValid());
    QCOMPARE(DBManager::GetCollectionIdByUuid(QUuid()), -1);
    // Answered without a discovery.
    QVERIFY(DBManager::s_installed_collections.isEmpty());
}

// Only the exact value "1" enables a collection. "0", "2", "01", NULL and a missing setting all
// leave it out, while the setting's name matches in any case. The system-wide collection is
// registered without such a setting.
void TestCollectionRegistry::notInstalledRediscovers()
{
    TestFolder folder;
    {
        CollectionBuilder builder(folder.databasePath(QStringLiteral("a.db")));
        builder.addSystemWideCollection();
        const QList<QPair<QUuid, QVariant>> enabledValues {
            { UuidA, QStringLiteral("1") },
            { UuidB, QStringLiteral("0") },
            { UuidC, QStringLiteral("2") },
            { UuidD, QStringLiteral("01") },
            { UuidE, QVariant() },
        };
        qint64 id = 1;
        // Ids and orders run from 1 to 5 with the values; UuidX then takes 6 and gets no setting
        // at all.
        for (const auto& [uuid, value] : enabledValues) {
            builder.addCollection(id, uuid, QStringLiteral("c"), int(id));
            builder.addSetting(id, QStringLiteral("Collection.ENABLED"), value);
            ++id;
        }
        builder.addCollection(id, UuidX, QStringLiteral("no setting"), int(id));
        QVERIFY(builder.isOk());
    }
    const LookupFolderScope lookup(folder.root());

    QCOMPARE(DBManager::HasInstalledCollections(), DBManager::CollectionsInstalled);
    QCOMPARE(registeredUuids(), (QSet<QUuid> { DBStructure::SystemWideCollectionUuid, UuidA }));
    for (const QUuid& uuid : { UuidB, UuidC, UuidD, UuidE, UuidX })
        QCOMPARE(DBManager::EnsureCollectionLoaded(uuid), DBManager::NotInstalled);

    // A file added later is found by the next call for a uuid not yet registered.
    writeDatabase(folder.databasePath(QStringLiteral("b.db")), { { 1, UuidF, 1 } });
    QCOMPARE(DBManager::EnsureCollectionLoaded(UuidF), DBManager::Success);
    QCOMPARE(registeredUuids(), (QSet<QUuid> { DBStructure::SystemWideCollectionUuid, UuidA, UuidF }));
    // Both have order 1, so the one discovered first leads. The system-wide collection is
    // registered but not part of this list.
    QCOMPARE(DBManager::GetInstalledCollectionUuidsInOrder(), (QList<QUuid> { UuidA, UuidF }));
}

// Settles which files count: names ending in .db in any case, directly in the resources folder.
// Hidden files, other suffixes, folders and their content, files that are no database and files
// without a SETTING table contribute nothing, and they do not stop the remaining files from being
// read.
void TestCollectionRegistry::discoveryRules()
{
    TestFolder folder;
    writeDatabase(folder.databasePath(QStringLiteral("a.db")), { { 1, UuidA, 1 } }, true);
    writeDatabase(folder.databasePath(QStringLiteral(".hidden.db")), { { 1, UuidC, 3 } });
    writeDatabase(folder.databasePath(QStringLiteral("other.sqlite")), { { 1, UuidD, 4 } });
    QVERIFY(QDir(folder.resources()).mkdir(QStringLiteral("folder.db")));
    // UuidE is stored here and in nosetting.db. Neither place may register it, so its absence
    // below covers both rules.
    writeDatabase(folder.databasePath(QStringLiteral("folder.db/inner.db")), { { 1, UuidE, 5 } });
    writeJunk(folder.databasePath(QStringLiteral("junk.db")));
    {
        CollectionBuilder builder(folder.databasePath(QStringLiteral("B.DB")));
        builder.addCollectionWithUuidText(1, UuidX.toString().toUpper(), QStringLiteral("upper"), 2);
        builder.enableCollection(1);
        // Registered, though no statement that compares the braced form finds it.
        builder.addCollectionWithUuidText(2, UuidB.toString(QUuid::WithoutBraces), QStringLiteral("bare"), 6);
        builder.enableCollection(2);
        // An ORDER that is no number counts as 0.
        builder.addCollectionWithUuidText(3, UuidF.toString(), QStringLiteral("odd order"), 0);
        // Done as an update because addCollection takes the order as a number. ORDER is an SQL
        // keyword and needs the quotes.
        builder.exec(QStringLiteral("UPDATE COLLECTION SET \"ORDER\" = 'late' WHERE ID = 3"));
        builder.enableCollection(3);
        QVERIFY2(builder.isOk(), qPrintable(builder.lastError()));
    }
    {
        CollectionBuilder builder(folder.databasePath(QStringLiteral("nosetting.db")));
        builder.addSystemWideCollection();
        builder.addCollection(1, UuidE, QStringLiteral("no setting table"), 7);
        builder.exec(QStringLiteral("DROP VIEW CAPSURE_COLLECTION_IDS_BY_PRIORITY"));
        builder.exec(QStringLiteral("DROP TABLE SETTING"));
        QVERIFY2(builder.isOk(), qPrintable(builder.lastError()));
    }
    // Taken before the first discovery, so the comparison at the end covers both the discovery and
    // the reads.
    const QStringList entriesBefore = folderEntries(folder.resources());
    const LookupFolderScope lookup(folder.root());

    QCOMPARE(DBManager::HasInstalledCollections(), 1);
    QCOMPARE(registeredUuids(),
        (QSet<QUuid> { DBStructure::SystemWideCollectionUuid, UuidA, UuidX, UuidB, UuidF }));
    QCOMPARE(pathOf(UuidX), folder.databasePath(QStringLiteral("B.DB")));
    QCOMPARE(DBManager::s_installed_collections.value(UuidF).order, 0);
    // Sorted by order: UuidF 0, UuidA 1, UuidX 2, UuidB 6.
    QCOMPARE(DBManager::GetInstalledCollectionUuidsInOrder(), (QList<QUuid> { UuidF, UuidA, UuidX, UuidB }));
    // Discovery leaves no connection behind.
    QVERIFY(QSqlDatabase::connectionNames().isEmpty());

    // A uuid stored in upper case is found by its own statements.
    QSharedPointer<Quarel::DB::Collection> record;
    QCOMPARE(DBManager::GetCollectionByUuid(UuidX, record), 0);
    QCOMPARE(record->uuid, UuidX);
    QCOMPARE(record->name, QStringLiteral("upper"));
    // The registry knows this uuid, but its row holds the text without braces, so the statement
    // finds no row: -1, not the -4 of a collection that is not installed.
    QCOMPARE(DBManager::GetCollectionByUuid(UuidB, record), -1);
    QVERIFY(record.isNull());

    // UuidX and UuidB are both in B.DB, so only that file was opened; a.db was discovered but has
    // no connection.
    QCOMPARE(QSqlDatabase::connectionNames(), QStringList { folder.databasePath(QStringLiteral("B.DB")) });
    QCOMPARE(folderEntries(folder.resources()), entriesBefore);
}

// Covers two files that share a uuid, orders and ids. The first occurrence of a uuid wins as a
// whole: UuidX keeps path, id 2, order 1 and system id from a.db, and the entry in b.db with order
// 9 is ignored.
void TestCollectionRegistry::orderTiesAndDuplicates()
{
    TestFolder folder;
    writeDatabase(folder.databasePath(QStringLiteral("a.db")),
        { { 1, UuidA, 5, QStringLiteral("ALPHA") }, { 2, UuidX, 1, QStringLiteral("FIRST") } }, true);
    writeDatabase(folder.databasePath(QStringLiteral("b.db")),
        { { 1, UuidB, 5 }, { 3, UuidC, 1 }, { 4, UuidX, 9, QStringLiteral("SECOND") } });
    const LookupFolderScope lookup(folder.root());

    // Equal orders are all listed, in discovery order.
    QCOMPARE(DBManager::GetInstalledCollectionUuidsInOrder(), (QList<QUuid> { UuidX, UuidC, UuidA, UuidB }));
    QCOMPARE(pathOf(UuidX), folder.databasePath(QStringLiteral("a.db")));
    QCOMPARE(DBManager::GetCollectionIdByUuid(UuidX), 2);

    // The first file still serves a duplicate after a later discovery finds it earlier in name order.
    writeDatabase(folder.databasePath(QStringLiteral("0.db")), { { 7, UuidX, 0 }, { 8, UuidD, 2 } });
    // UuidD is not registered yet, so this call starts the new discovery. It enters with order 2,
    // between UuidC with 1 and UuidA with 5, and UuidX does not take over the order 0 from 0.db.
    QCOMPARE(DBManager::EnsureCollectionLoaded(UuidD), 0);
    QCOMPARE(pathOf(UuidX), folder.databasePath(QStringLiteral("a.db")));
    QCOMPARE(DBManager::GetInstalledCollectionUuidsInOrder(),
        (QList<QUuid> { UuidX, UuidC, UuidD, UuidA, UuidB }));

    // Equal database ids in two files: the one discovered first answers.
    QCOMPARE(DBManager::GetCollectionUuidById(1), UuidA);
    QCOMPARE(DBManager::GetCollectionUuidById(0), DBStructure::SystemWideCollectionUuid);
    QCOMPARE(DBManager::GetCollectionUuidById(3), UuidC);
    QCOMPARE(DBManager::GetCollectionUuidById(99), QUuid());

    // Preset to a uuid that is in none of the files, so a call that fails to write its result is
    // noticed.
    QUuid found = UuidF;
    QCOMPARE(DBManager::GetCollectionUuidBySystemId(QStringLiteral("first"), found), 0);
    QCOMPARE(found, UuidX);
    QCOMPARE(DBManager::GetCollectionUuidBySystemId(QStringLiteral("Alpha"), found), 0);
    QCOMPARE(found, UuidA);
    // This system id belongs to the ignored duplicate of UuidX. The lookup fails and leaves the
    // out-parameter as it was, still UuidA from the call before.
    QCOMPARE(DBManager::GetCollectionUuidBySystemId(QStringLiteral("SECOND"), found), -1);
    QCOMPARE(found, UuidA);
}

// A "0" in collection.enabled does not switch the system-wide collection off. It counts as
// installed and can be loaded, although the ordered list stays empty.
void TestCollectionRegistry::onlySystemWideCollection()
{
    TestFolder folder;
    {
        CollectionBuilder builder(folder.databasePath(QStringLiteral("system.db")));
        builder.addSystemWideCollection();
        builder.addSetting(0, QStringLiteral("collection.enabled"), QStringLiteral("0"));
        QVERIFY(builder.isOk());
    }
    const LookupFolderScope lookup(folder.root());

    QCOMPARE(DBManager::HasInstalledCollections(), 1);
    QVERIFY(DBManager::GetInstalledCollectionUuidsInOrder().isEmpty());
    QCOMPARE(DBManager::EnsureCollectionLoaded(DBStructure::SystemWideCollectionUuid), 0);
}

void TestCollectionRegistry::noDatabases()
{
    TestFolder folder;
    // A bare temporary folder without the resources subfolder that TestFolder provides; a missing
    // subfolder is answered like one without databases.
    QTemporaryDir withoutResources;
    LookupFolderScope lookup(withoutResources.path());
    QCOMPARE(DBManager::HasInstalledCollections(), DBManager::NoCollectionsInstalled);

    lookup.set(folder.root());
    QVERIFY(QDir(folder.resources()).mkdir(QStringLiteral("empty.db")));
    // The only entry is a folder named like a database, which does not count. The earlier empty
    // result is not kept: the lookup runs again on later calls and finds a.db once it exists.
    QCOMPARE(DBManager::HasInstalledCollections(), 2);
    QVERIFY(DBManager::GetInstalledCollectionUuidsInOrder().isEmpty());
    QCOMPARE(DBManager::EnsureCollectionLoaded(UuidA), -4);

    // A lookup folder given with a trailing separator.
    writeDatabase(folder.databasePath(QStringLiteral("a.db")), { { 1, UuidA, 1 } });
    lookup.set(folder.root() + QLatin1Char('/'));
    QCOMPARE(DBManager::HasInstalledCollections(), 1);
    // The separator must not be doubled in the stored path, since the path also serves as the
    // connection name.
    QCOMPARE(pathOf(UuidA), folder.databasePath(QStringLiteral("a.db")));
}

void TestCollectionRegistry::sharedConnectionNamedByExactPath()
{
    TestFolder folder;
    const QString shared = folder.databasePath(QStringLiteral("Shared.db"));
    writeDatabase(shared, { { 1, UuidA, 1 }, { 2, UuidB, 2 } }, true);
    // Two files whose names differ only in case are two databases.
    writeDatabase(folder.databasePath(QStringLiteral("x.db")), { { 1, UuidC, 3 } });
    // Needs a file system that tells upper and lower case apart. Elsewhere this would open x.db
    // again instead of creating a second file.
    writeDatabase(folder.databasePath(QStringLiteral("X.db")), { { 1, UuidD, 4 } });
    const LookupFolderScope lookup(folder.root());

    QCOMPARE(DBManager::EnsureCollectionLoaded(UuidA), 0);
    QCOMPARE(QSqlDatabase::connectionNames(), QStringList { shared });
    QCOMPARE(DBManager::EnsureCollectionLoaded(UuidB), 0);
    QCOMPARE(QSqlDatabase::connectionNames(), QStringList { shared });

    QSqlDatabase first;
    QSqlDatabase second;
    QCOMPARE(DBManager::GetCollectionDatabase(UuidA, first), 0);
    QCOMPARE(DBManager::GetCollectionDatabase(UuidB, second), 0);
    QCOMPARE(first.connectionName(), shared);
    QCOMPARE(second.connectionName(), shared);
    QVERIFY(first.isOpen());

    // Read-only: nothing is written through a collection's connection.
    QSqlQuery write(first);
    QVERIFY(
        !write.exec(QStringLiteral("INSERT INTO SETTING (COLLECTION_ID, NAME, VALUE) VALUES (1, 'k', 'v')")));
    // The error text is checked as well, because the insert could also fail for another reason,
    // such as a missing column.
    QVERIFY(write.lastError().text().contains(QStringLiteral("readonly"), Qt::CaseInsensitive));

    QCOMPARE(DBManager::EnsureCollectionLoaded(UuidC), 0);
    QCOMPARE(DBManager::EnsureCollectionLoaded(UuidD), 0);
    // Qt gives no order for the connection names, so both lists are sorted before they are
    // compared.
    QStringList names = QSqlDatabase::connectionNames();
    names.sort();
    QStringList expected { shared, folder.databasePath(QStringLiteral("X.db")),
        folder.databasePath(QStringLiteral("x.db")) };
    expected.sort();
    QCOMPARE(names, expected);
    QCOMPARE(pathOf(UuidC), folder.databasePath(QStringLiteral("x.db")));
    QCOMPARE(pathOf(UuidD), folder.databasePath(QStringLiteral("X.db")));
}

void TestCollectionRegistry::unopenableFiles()
{
    TestFolder folder;
    const QString removed = folder.databasePath(QStringLiteral("b.db"));
    const QString spoiled = folder.databasePath(QStringLiteral("c.db"));
    writeDatabase(folder.databasePath(QStringLiteral("a.db")), { { 1, UuidA, 1 } }, true);
    writeDatabase(removed, { { 1, UuidB, 2 } });
    writeDatabase(spoiled, { { 1, UuidC, 3 } });
    const LookupFolderScope lookup(folder.root());
    // Registers the collections while the files are still intact. Without this call, the damaged
    // files would be passed over by the discovery and the loads below would report -4 instead of
    // -5.
    QCOMPARE(DBManager::HasInstalledCollections(), 1);

    QVERIFY(QFile::remove(removed));
    writeJunk(spoiled);
    // SQLite by default creates a missing file when opening it, which is why the test also checks
    // that b.db does not reappear.
    QCOMPARE(DBManager::EnsureCollectionLoaded(UuidB), DBManager::CannotOpen);
    // Opening alone does not reveal the junk, because SQLite reads the file only when a statement
    // needs it. The -5 therefore depends on something being read during loading.
    QCOMPARE(DBManager::EnsureCollectionLoaded(UuidC), -5);
    QSharedPointer<Quarel::DB::Collection> record;
    QCOMPARE(DBManager::GetCollectionByUuid(UuidB, record), -5);
    QSqlDatabase database;
    QCOMPARE(DBManager::GetCollectionDatabase(UuidC, database), -5);
    QVERIFY(!database.isValid());

    // Nothing created, nothing left behind; the entries stay registered.
    QVERIFY(!QFile::exists(removed));
    QCOMPARE(
        folderEntries(folder.resources()), (QStringList { QStringLiteral("a.db"), QStringLiteral("c.db") }));
    QVERIFY(QSqlDatabase::connectionNames().isEmpty());
    // The system-wide collection, UuidA, UuidB and UuidC.
    QCOMPARE(DBManager::s_installed_collections.size(), 4);

    // The next call tries the file again.
    writeDatabase(removed, { { 1, UuidB, 2 } });
    QCOMPARE(DBManager::EnsureCollectionLoaded(UuidB), 0);
    QCOMPARE(QSqlDatabase::connectionNames(), QStringList { removed });
}

void TestCollectionRegistry::collectionRecord()
{
    TestFolder folder;
    {
        CollectionBuilder builder(folder.databasePath(QStringLiteral("a.db")));
        builder.addSystemWideCollection();
        // Id 4, order 3 and version 7 all differ, so mixed-up columns show in the checks below.
        builder.addCollection(4, UuidA, QStringLiteral("Alpine"), 3, QStringLiteral("ALP"), 7);
        builder.enableCollection(4);
        QVERIFY(builder.isOk());
    }
    const LookupFolderScope lookup(folder.root());

    QSharedPointer<Quarel::DB::Collection> record;
    QCOMPARE(DBManager::GetCollectionByUuid(UuidA, record), 0);
    QVERIFY(record);
    QCOMPARE(record->id, 4);
    QCOMPARE(record->uuid, UuidA);
    QCOMPARE(record->systemId, QStringLiteral("ALP"));
    QCOMPARE(record->version, 7);
    QCOMPARE(record->name, QStringLiteral("Alpine"));
    QCOMPARE(record->order, 3);

    // The pointer still holds UuidA's record, so this also shows a successful call replacing it.
    QCOMPARE(DBManager::GetCollectionByUuid(DBStructure::SystemWideCollectionUuid, record), 0);
    QCOMPARE(record->name, QStringLiteral("SystemWide Collection"));

    // A failure empties the out-parameter.
    QCOMPARE(DBManager::GetCollectionByUuid(UuidB, record), -4);
    QVERIFY(record.isNull());
}

void TestCollectionRegistry::emptyLookupFolderUsesCurrentFolder()
{
    TestFolder folder;
    writeDatabase(folder.databasePath(QStringLiteral("a.db")), { { 1, UuidA, 1 } });
    // Changes the folder for the whole process and is not undone here, which is harmless only
    // while each function runs in its own process.
    QVERIFY(QDir::setCurrent(folder.root()));
    // The braces matter: with round brackets around QString() the line would declare a function,
    // and no lookup folder would be set.
    const LookupFolderScope lookup { QString() };

    QCOMPARE(DBManager::HasInstalledCollections(), 1);
    QCOMPARE(pathOf(UuidA), QFileInfo(folder.databasePath(QStringLiteral("a.db"))).absoluteFilePath());
    // The path is stored in absolute form although the lookup folder is empty, so a later change
    // of the current folder does not affect opening the file.
    QVERIFY(QFileInfo(pathOf(UuidA)).isAbsolute());
    QCOMPARE(DBManager::EnsureCollectionLoaded(UuidA), 0);
}

// The generated main accepts test function names as arguments, which allows a run of one function
// per process.
QTEST_GUILESS_MAIN(TestCollectionRegistry)
#include "tst_collectionregistry.moc"
