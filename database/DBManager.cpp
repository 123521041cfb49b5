// DBManager: discovery of the installed collections, their connections and collection records.

#include "database/DBManager.h"
#include "database/DBManager_p.h"

#include "database/Collection.h"
#include "database/CollectionConnection.h"
#include "database/CollectionSettingKeys.h"
#include "database/DBStructure.h"
#include "database/UiThreadCheck.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace Quarel {

namespace {

// One name serves every file scanned, which is why registerDatabaseFile removes the connection
// before the next file is added.
const QString EnumeratorConnection = QStringLiteral("collectionEnumerator");
const QString ResourcesFolder = QStringLiteral("Contents/Resources");
const QString DatabaseFilePattern = QStringLiteral("*.db");
const QString CollectionTable = QStringLiteral("COLLECTION");

// The system-wide collection (%1) and every collection enabled with the text "1" (%2 the key).
const QString InstalledCollectionsStatement = QStringLiteral(
    "SELECT DISTINCT C.* FROM COLLECTION C LEFT JOIN SETTING S ON S.COLLECTION_ID = C.ID "
    "WHERE (C.UUID = '%1' COLLATE NOCASE) OR (S.NAME = '%2' COLLATE NOCASE AND S.VALUE = 1)");
const QString CollectionByUuidStatement
    = QStringLiteral("SELECT * FROM COLLECTION C WHERE C.UUID = '%1' COLLATE NOCASE");
// Reads the schema, so that a file which is no database fails here and not in a later query.
const QString SchemaProbeStatement = QStringLiteral("SELECT COUNT(*) FROM sqlite_master");

// Leaves discoveryIndex at -1, since the position is known only once the row is accepted. Text
// that is no uuid gives a null uuid, which registerDatabaseFile skips.
DBManager::CollectionInfo collectionInfoFromRow(const QSqlRecord& row, const QString& path)
{
    DBManager::CollectionInfo info;
    info.uuid = QUuid::fromString(row.value(QStringLiteral("UUID")).toString());
    // A value that is no number gives 0.
    info.id = row.value(QStringLiteral("ID")).toLongLong();
    info.order = row.value(QStringLiteral("ORDER")).toInt();
    info.pathAndSystemId = qMakePair(path, row.value(QStringLiteral("SYSTEMID")).toString());
    return info;
}

} // namespace

namespace DBManagerPrivate {

// The order of the two calls matters: GetCollectionDatabase may scan for files and register the
// collection, and GetCollectionIdByUuid only looks in the registry. Asked first, the id of a
// collection not yet registered would be -1.
OpenedCollection openCollection(const QUuid& collection)
{
    OpenedCollection opened;
    opened.result = DBManager::GetCollectionDatabase(collection, opened.database);
    opened.id = DBManager::GetCollectionIdByUuid(collection);
    return opened;
}

// Readies a query on the collection's connection without running anything. On failure it returns
// the code from opening and leaves the query as it was, but a database pointer, when given, is
// written either way.
int prepareCollectionQuery(const QUuid& collection, QSqlQuery& query, QSqlDatabase* database)
{
    const OpenedCollection opened = openCollection(collection);
    if (database)
        *database = opened.database;
    if (!opened.isOpen())
        return opened.result;
    query = QSqlQuery(opened.database);
    // Rows can then be read only once and in order, which spares the driver from caching them.
    query.setForwardOnly(true);
    return DBManager::Success;
}

void reportFailedStatement(const QSqlQuery& query)
{
    const QSqlError error = query.lastError();
    if (error.isValid())
        qDebug().noquote() << error.nativeErrorCode() + QStringLiteral(" : ") + error.text();
}

// The same message as the driver's error gives: its text is the database's and then the driver's.
void reportFailedStatement(const DB::PreparedStatement& statement)
{
    if (!statement.failed())
        return;
    const QString text = statement.databaseText().isEmpty()
        ? statement.driverText()
        : statement.databaseText() + QLatin1Char(' ') + statement.driverText();
    qDebug().noquote() << QString::number(statement.errorCode()) + QStringLiteral(" : ") + text;
}

} // namespace DBManagerPrivate

using DBManagerPrivate::prepareCollectionQuery;

const QString DBManager::DriverName = QStringLiteral("QSQLITE");
QString DBManager::s_preferredLookupFolder;
DBManager::CollectionRegistry DBManager::s_installed_collections;

// Without emptyFirst the scan only adds: entries already present keep their data and discovery
// index. A missing resources folder counts as success with nothing added, so callers must look at
// the registry and not at the result.
int DBManager::GetInstalledCollections(CollectionRegistry& registry, bool emptyFirst)
{
    DB::assertOnUiThread("DBManager::GetInstalledCollections");
    if (emptyFirst)
        registry.clear();
    const QDir lookupFolder(s_preferredLookupFolder);
    if (!lookupFolder.exists(ResourcesFolder))
        return Success;
    const QDir resources(lookupFolder.filePath(ResourcesFolder));
    // Name order makes "the first file serves a duplicate uuid" repeatable.
    const QFileInfoList files = resources.entryInfoList({ DatabaseFilePattern }, QDir::Files, QDir::Name);
    for (const QFileInfo& file : files)
        registerDatabaseFile(registry, file.absoluteFilePath());
    return Success;
}

void DBManager::registerDatabaseFile(CollectionRegistry& registry, const QString& path)
{
    {
        // The inner block ends the lifetime of the database handle and the query before
        // removeDatabase runs; Qt requires that no handle or query still uses a connection being
        // removed.
        QSqlDatabase database = CollectionConnection::add(EnumeratorConnection, path);
        // A file that does not open or has no COLLECTION table adds nothing, and the scan goes on
        // with the next one.
        if (CollectionConnection::open(database)
            && database.tables().contains(CollectionTable, Qt::CaseInsensitive)) {
            QSqlQuery query(database);
            query.setForwardOnly(true);
            // The left join keeps the system-wide collection even when it has no setting row, and
            // DISTINCT folds the copies the join makes for a collection with several settings.
            const QString statement
                = InstalledCollectionsStatement
                      .arg(DBStructure::SystemWideCollectionUuid.toString(QUuid::WithBraces))
                      .arg(QLatin1String(CollectionSettingKeys::KeyOfCollectionEnabled));
            if (query.exec(statement)) {
                while (query.next()) {
                    CollectionInfo info = collectionInfoFromRow(query.record(), path);
                    // The first registration of a uuid wins, both between files and when a later
                    // scan meets the same file again.
                    if (info.uuid.isNull() || registry.contains(info.uuid))
                        continue;
                    // The size before insertion numbers entries 0, 1, 2 and so on across files and
                    // later scans. This stays unique as long as single entries are never removed
                    // from the registry.
                    info.discoveryIndex = int(registry.size());
                    registry.insert(info.uuid, info);
                }
            }
        }
        database.close();
    }
    QSqlDatabase::removeDatabase(EnumeratorConnection);
}

QList<DBManager::CollectionInfo> DBManager::inDiscoveryOrder(const CollectionRegistry& registry)
{
    QList<CollectionInfo> infos = registry.values();
    std::sort(infos.begin(), infos.end(), [](const CollectionInfo& left, const CollectionInfo& right) {
        return left.discoveryIndex < right.discoveryIndex;
    });
    return infos;
}

int DBManager::HasInstalledCollections()
{
    DB::assertOnUiThread("DBManager::HasInstalledCollections");
    // An empty registry is scanned again on every call, so collections that appear later are still
    // found.
    if (s_installed_collections.isEmpty())
        GetInstalledCollections(s_installed_collections, true);
    return s_installed_collections.isEmpty() ? NoCollectionsInstalled : CollectionsInstalled;
}

QList<QUuid> DBManager::GetInstalledCollectionUuidsInOrder()
{
    DB::assertOnUiThread("DBManager::GetInstalledCollectionUuidsInOrder");
    if (s_installed_collections.isEmpty())
        GetInstalledCollections(s_installed_collections, true);
    // Starting from discovery order makes the stable sort below repeatable: A, B, C with orders 2,
    // 1, 1 come out as B, C, A.
    QList<CollectionInfo> offered = inDiscoveryOrder(s_installed_collections);
    offered.removeIf(
        [](const CollectionInfo& info) { return info.uuid == DBStructure::SystemWideCollectionUuid; });
    // Equal orders keep discovery order; none is hidden.
    std::stable_sort(offered.begin(), offered.end(),
        [](const CollectionInfo& left, const CollectionInfo& right) { return left.order < right.order; });
    QList<QUuid> uuids;
    uuids.reserve(offered.size());
    for (const CollectionInfo& info : offered)
        uuids.append(info.uuid);
    return uuids;
}

int DBManager::EnsureCollectionLoaded(const QUuid& collection)
{
    DB::assertOnUiThread("DBManager::EnsureCollectionLoaded");
    if (collection.isNull())
        return NullCollection;
    if (!s_installed_collections.contains(collection)) {
        // A miss triggers one more scan that keeps the existing entries, so a file added since the
        // last scan can be found without disturbing collections in use.
        GetInstalledCollections(s_installed_collections, false);
        if (!s_installed_collections.contains(collection))
            return NotInstalled;
    }
    const QString path = s_installed_collections.value(collection).pathAndSystemId.first;
    // The file path doubles as the connection name, so collections stored in one file share a
    // connection. This tests only that the name is registered; GetCollectionDatabase reopens the
    // connection if it was closed.
    if (QSqlDatabase::contains(path))
        return Success;
    return openConnection(path) ? Success : CannotOpen;
}

bool DBManager::openConnection(const QString& path)
{
    bool opened = false;
    {
        QSqlDatabase database = CollectionConnection::add(path, path);
        // Opening alone does not settle success; the probe statement must run as well.
        if (CollectionConnection::open(database)) {
            QSqlQuery probe(database);
            opened = probe.exec(SchemaProbeStatement);
        }
        if (!opened)
            database.close();
    }
    // The name must not stay registered after a failure, or the next EnsureCollectionLoaded would
    // find it and report success. The handle and the probe are already gone at this point.
    if (!opened)
        QSqlDatabase::removeDatabase(path);
    return opened;
}

int DBManager::GetCollectionDatabase(const QUuid& collection, QSqlDatabase& database)
{
    // Cleared first, so a failing call never leaves the caller with the connection of another
    // collection.
    database = QSqlDatabase();
    const int result = EnsureCollectionLoaded(collection);
    if (result != Success)
        return result;
    // With false, Qt hands out the connection without opening it, leaving that to
    // CollectionConnection::open.
    database = QSqlDatabase::database(s_installed_collections.value(collection).pathAndSystemId.first, false);
    CollectionConnection::open(database); // reopens a closed connection; a failure shows in the query
    return Success;
}

// Looks only in the registry and starts no scan, so -1 can also mean that the collection has not
// been discovered yet.
qint64 DBManager::GetCollectionIdByUuid(const QUuid& collection)
{
    DB::assertOnUiThread("DBManager::GetCollectionIdByUuid");
    const auto entry = s_installed_collections.constFind(collection);
    return entry == s_installed_collections.constEnd() ? -1 : entry->id;
}

QUuid DBManager::GetCollectionUuidById(const qint64& id)
{
    DB::assertOnUiThread("DBManager::GetCollectionUuidById");
    // Two files may both hold a collection with id 1; walking in discovery order makes the first
    // registered one the answer each time.
    for (const CollectionInfo& info : inDiscoveryOrder(s_installed_collections)) {
        if (info.id == id)
            return info.uuid;
    }
    return DBStructure::NullCollectionUuid;
}

// Case is ignored and the first match in discovery order wins. On Failure the caller's uuid is
// left untouched.
int DBManager::GetCollectionUuidBySystemId(const QString& systemId, QUuid& collection)
{
    DB::assertOnUiThread("DBManager::GetCollectionUuidBySystemId");
    for (const CollectionInfo& info : inDiscoveryOrder(s_installed_collections)) {
        if (info.pathAndSystemId.second.compare(systemId, Qt::CaseInsensitive) == 0) {
            collection = info.uuid;
            return Success;
        }
    }
    return Failure;
}

int DBManager::GetCollectionByUuid(const QUuid& collection, QSharedPointer<DB::Collection>& record)
{
    // The caller's pointer is emptied before anything can fail and set again only once the loaded
    // record proves valid, so any result but Success leaves it null.
    record.reset();
    QSqlQuery query;
    const int result = prepareCollectionQuery(collection, query);
    if (result != Success)
        return result;
    // A failed statement and a missing row both end as Failure here, and neither is logged.
    if (!query.exec(CollectionByUuidStatement.arg(collection.toString(QUuid::WithBraces))) || !query.next())
        return Failure;
    const auto loaded = QSharedPointer<DB::Collection>::create(query.record());
    if (!loaded->isValid())
        return Failure;
    record = loaded;
    return Success;
}

Mood DBManager::toMood(int value)
{
    // The range test comes before the cast, so a stored number outside the enumeration never
    // becomes a Mood: 6 is converted, while 0 and 7 give MoodNone.
    return value >= MoodFresh && value <= MoodNeutral ? static_cast<Mood>(value) : MoodNone;
}

} // namespace Quarel
