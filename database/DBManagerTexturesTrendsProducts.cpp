// DBManager: textures and their maps, trend groups with their entries, and a chip's products.

#include "database/DBManager.h"
#include "database/DBManager_p.h"

#include "database/DBStructure.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace Quarel {

namespace {

// A map row whose texture is missing is left out by the join.
const QString TextureMapsStatement
    = QStringLiteral("SELECT TM.TEXTURE_ID, TM.PAGE_ID, TM.ALPHA, TM.NAME FROM TEXTURE_MAP TM "
                     "JOIN TEXTURE T ON T.ID = TM.TEXTURE_ID WHERE TM.PAGE_ID = :PAGE_ID");
// %1 the shared collection id, %2 the collection's id.
const QString TexturesStatement = QStringLiteral("SELECT * FROM TEXTURE WHERE COLLECTION_ID IN (%1, %2)");
// As with the textures, groups stored under the shared collection are read together with the
// collection's own.
const QString TrendGroupsStatement
    = QStringLiteral("SELECT * FROM TRENDORA_GROUP WHERE COLLECTION_ID IN (%1, %2)");
// %1 the group id.
const QString TrendEntriesStatement
    = QStringLiteral("SELECT * FROM TRENDORA_ENTRY WHERE TRENDORA_GROUP_ID = %1 ORDER BY \"ORDER\"");
// The schema sets the group id of a map row to NULL when its product group is deleted. The inner
// join drops such rows, so no empty name comes out of them.
const QString ProductGroupsStatement
    = QStringLiteral("SELECT PG.NAME FROM ROW_PRODUCT_GROUP_MAP M "
                     "JOIN PRODUCT_GROUP PG ON PG.ID = M.PRODUCT_GROUP_ID WHERE M.ROW_ID = :ROW_ID");
const QString ProductsStatement = QStringLiteral(
    "SELECT PR.NAME FROM ROW_PRODUCT_MAP M JOIN PRODUCT PR ON PR.ID = M.PRODUCT_ID WHERE M.ROW_ID = :ROW_ID");
const QString PageIdPlaceholder = QStringLiteral(":PAGE_ID");
const QString RowIdPlaceholder = QStringLiteral(":ROW_ID");

// The placeholder must be spelled as in the statement. True means that the statement ran, even if
// it finds no row; false covers a failure to prepare as well as one to execute.
bool runWithId(QSqlQuery& query, const QString& statement, const QString& placeholder, qint64 id)
{
    if (!query.prepare(statement))
        return false;
    // Binding has to follow prepare, which starts the query afresh.
    query.bindValue(placeholder, id);
    return query.exec();
}

// The names a chip is mapped to through `statement`, in the order the database yields.
int namesForRow(const QUuid& collection, qint64 rowId, const QString& statement, QVector<QString>& names)
{
    // The output is emptied before anything can fail, so a caller who ignores the result code sees
    // no names of another chip.
    names.clear();
    QSqlQuery query;
    const int result = DBManagerPrivate::prepareCollectionQuery(collection, query);
    if (result != DBManager::Success)
        return result;
    if (!runWithId(query, statement, RowIdPlaceholder, rowId))
        return DBManager::Failure;
    while (query.next())
        names.append(query.value(0).toString());
    return DBManager::Success;
}

} // namespace

using DBManagerPrivate::prepareCollectionQuery;

// Page ids are unique across the whole database, so the page id alone selects the rows, and the
// collection serves only to find the connection. A page without textures gives Success and an
// empty list. The statement sets no order, so the order of the maps must not be relied on.
int DBManager::GetTextureMapForPageById(
    const QUuid& collection, qint64 pageId, QVector<DB::TextureMap>& textureMaps)
{
    textureMaps.clear();
    QSqlQuery query;
    const int result = prepareCollectionQuery(collection, query);
    if (result != Success)
        return result;
    if (!runWithId(query, TextureMapsStatement, PageIdPlaceholder, pageId))
        return Failure;
    while (query.next())
        textureMaps.append(DB::TextureMap(query.record()));
    return Success;
}

int DBManager::GetTexturesForCollection(const QUuid& collection, QHash<qint64, DB::Texture>& textures)
{
    textures.clear();
    QSqlQuery query;
    const int result = prepareCollectionQuery(collection, query);
    if (result != Success)
        return result;
    // Both ids are numbers, so they can go straight into the text. Each arg call fills the lowest
    // placeholder left: the shared id takes %1, and a collection with id 7 then puts 7 in place of
    // %2.
    if (!query.exec(TexturesStatement.arg(DBStructure::SystemWideCollectionId)
                        .arg(GetCollectionIdByUuid(collection))))
        return Failure;
    while (query.next()) {
        const DB::Texture texture(query.record());
        // ID is the table's primary key, so no texture replaces another in the hash.
        textures.insert(texture.id, texture);
    }
    return Success;
}

// Runs one query for the groups and one more for each group's entries, so three groups take four
// statements. The connection is fetched along with the group query because the entry queries have
// to run on it too.
int DBManager::GetColorTrendoraFor(const QUuid& collection, QHash<qint64, DB::ColorTrendoraGroup>& groups)
{
    groups.clear();
    QSqlDatabase database;
    QSqlQuery groupQuery;
    const int result = prepareCollectionQuery(collection, groupQuery, &database);
    if (result != Success)
        return result;
    if (!groupQuery.exec(TrendGroupsStatement.arg(DBStructure::SystemWideCollectionId)
                             .arg(GetCollectionIdByUuid(collection))))
        return Failure;
    while (groupQuery.next()) {
        DB::ColorTrendoraGroup group(groupQuery.record());
        // The entries need a query object of their own: running them on groupQuery would discard
        // the group rows still to be read.
        QSqlQuery entryQuery(database);
        entryQuery.setForwardOnly(true);
        // An entry query that fails does not end the call; the group is then kept with an empty
        // entry list.
        if (entryQuery.exec(TrendEntriesStatement.arg(group.id))) {
            while (entryQuery.next())
                group.entries.append(DB::ColorTrendoraEntry(entryQuery.record()));
        }
        // The comparator has the last word on the order, whatever order the rows came in.
        // std::sort is not stable, so entries that compare equal may change places.
        std::sort(group.entries.begin(), group.entries.end(), DB::ColorTrendoraEntryLess());
        // A hash keeps no order, so a caller who needs the groups in sequence has to sort them.
        groups.insert(group.id, group);
    }
    return Success;
}

int DBManager::GetProductGroupsFor(const QUuid& collection, qint64 rowId, QVector<QString>& names)
{
    return namesForRow(collection, rowId, ProductGroupsStatement, names);
}

// The PRODUCT table does not demand unique names, so the same name can occur twice for one chip.
int DBManager::GetProductsFor(const QUuid& collection, qint64 rowId, QVector<QString>& names)
{
    return namesForRow(collection, rowId, ProductsStatement, names);
}

} // namespace Quarel
