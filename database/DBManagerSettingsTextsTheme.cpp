// DBManager: setting, text and theme rows by key, and the current collection's name orders.

#include "database/DBManager.h"
#include "database/DBManager_p.h"
#include "database/PreparedStatement.h"
#include "database/StatementRow.h"
#include "database/UiThreadCheck.h"

#include "database/CollectionSettingKeys.h"

#include <array>

namespace Quarel {

namespace {

// Prepared once per connection and kept with it (DB::PreparedStatement): ?1 the collection
// id, ?2 the key.
const QByteArray SettingValuesStatement
    = QByteArrayLiteral("SELECT VALUE FROM SETTING WHERE COLLECTION_ID = ?1 AND NAME = ?2 COLLATE NOCASE "
                        "ORDER BY VALUE_INDEX ASC");
// A key can hold several values, numbered from 0 by VALUE_INDEX. This picks number 0 alone, and
// the unique index over collection, name and VALUE_INDEX leaves at most one such row.
const QByteArray FirstSettingValueStatement = QByteArrayLiteral(
    "SELECT VALUE FROM SETTING WHERE COLLECTION_ID = ?1 AND NAME = ?2 COLLATE NOCASE AND VALUE_INDEX = 0");
const QByteArray LocaleStatement
    = QByteArrayLiteral("SELECT STRING FROM LOCALE WHERE COLLECTION_ID = ?1 AND KEY = ?2 COLLATE NOCASE");
const QByteArray ThemeStatement = QByteArrayLiteral(
    "SELECT ITEM_DATA FROM THEME WHERE COLLECTION_ID = ?1 AND ITEM_KEY = ?2 COLLATE NOCASE");

// The kept statement over the collection's rows of one key, bound and ready to step.
void bindKey(DB::PreparedStatement& statement, const QUuid& collection, const QString& key)
{
    // The rows carry the collection's numeric id, not its UUID, so the UUID is translated first.
    // The parameter numbers match ?1 and ?2 in all four statements above, and a new statement has
    // to keep that order to be usable here.
    statement.bind(1, DBManager::GetCollectionIdByUuid(collection));
    statement.bind(2, key);
}

// The first column of the current row, as the SQL driver hands it out.
QVariant firstColumn(const DB::PreparedStatement& statement)
{
    return DB::StatementRow::driverValue(statement.handle(), 0);
}

} // namespace

using DBManagerPrivate::reportFailedStatement;

// Each list holds slot numbers into a card's or chip's list of texts, in the order of use.
// selectedCollectionChanged replaces all six together, so they describe the collection last passed
// to it. BuildToolTipForColorEntry reads the three display orders of page names, row names and row
// extras.
QVector<long long> DBManager::s_page_name_search_order;
QVector<long long> DBManager::s_page_name_display_order;
QVector<long long> DBManager::s_page_extrainfo_display_order;
QVector<long long> DBManager::s_row_name_search_order;
QVector<long long> DBManager::s_row_name_display_order;
QVector<long long> DBManager::s_row_extrainfo_display_order;

void DBManager::selectedCollectionChanged(const QUuid& collection)
{
    // The lists are plain statics without a lock, so they are changed on the UI thread alone.
    DB::assertOnUiThread("DBManager::selectedCollectionChanged");
    // Pairing each key with its list lets the clearing loop and the filling loop below cover the
    // same six.
    const std::array<QPair<const char*, QVector<long long>*>, 6> orders { {
        { CollectionSettingKeys::KeyOfPageNameSearchOrder, &s_page_name_search_order },
        { CollectionSettingKeys::KeyOfPageNameDisplayOrder, &s_page_name_display_order },
        { CollectionSettingKeys::KeyOfPageExtraDisplayOrder, &s_page_extrainfo_display_order },
        { CollectionSettingKeys::KeyOfRowNameSearchOrder, &s_row_name_search_order },
        { CollectionSettingKeys::KeyOfRowNameDisplayOrder, &s_row_name_display_order },
        { CollectionSettingKeys::KeyOfRowExtraDisplayOrder, &s_row_extrainfo_display_order },
    } };
    // Clearing comes before the load, so a collection that cannot be loaded leaves empty lists and
    // not the orders of the one selected before.
    for (const auto& order : orders)
        order.second->clear();
    if (EnsureCollectionLoaded(collection) != Success)
        return;
    for (const auto& order : orders) {
        // The values arrive sorted by VALUE_INDEX, so a slot's place in the list is its rank: the
        // values 2 and 0 stored at indexes 0 and 1 give the list 2, 0, and slot 2 is used first. A
        // key without rows leaves its list empty.
        const QList<QVariant> values = GetSettingsEntries(collection, QLatin1String(order.first));
        // Text that is no whole number, an empty or a NULL value gives slot 0.
        for (const QVariant& value : values)
            order.second->append(value.toLongLong());
    }
}

// An unset key and a connection that cannot be had both give an empty list, so a caller cannot
// tell them apart.
QList<QVariant> DBManager::GetSettingsEntries(
    const QUuid& collection, const QString& key, unsigned long, const QVariant&)
{
    QList<QVariant> values;
    QSqlDatabase database;
    if (GetCollectionDatabase(collection, database) != Success)
        return values;
    DB::PreparedStatement rows(database, SettingValuesStatement);
    bindKey(rows, collection, key);
    while (rows.next())
        values.append(firstColumn(rows));
    return values;
}

// The default stands in for a missing connection, a missing row and a failed statement. A stored
// empty text is a row like any other and is returned instead of the default.
QVariant DBManager::GetSettingsEntry(
    const QUuid& collection, const QString& key, const QVariant& defaultValue)
{
    QSqlDatabase database;
    if (GetCollectionDatabase(collection, database) != Success)
        return defaultValue;
    DB::PreparedStatement row(database, FirstSettingValueStatement);
    bindKey(row, collection, key);
    if (row.next())
        return firstColumn(row);
    // Both a key that was not found and a failed statement arrive here; only the failure is
    // written out.
    reportFailedStatement(row);
    return defaultValue;
}

// The key itself is the fallback, so a missing text shows up as its key.
QString DBManager::GetLocaleEntry(const QUuid& collection, const QString& key)
{
    QSqlDatabase database;
    if (GetCollectionDatabase(collection, database) != Success)
        return key;
    DB::PreparedStatement row(database, LocaleStatement);
    bindKey(row, collection, key);
    if (row.next()) {
        const QVariant text = firstColumn(row);
        // Only text counts as a hit; a value of another type, such as a blob, is treated like a
        // missing entry.
        if (text.typeId() == QMetaType::QString)
            return text.toString();
    }
    reportFailedStatement(row);
    return key;
}

// Clearing the output first means a failed call leaves no bytes of an earlier item in it. A
// connection error is passed on with its own code, while a missing key, a failed statement and an
// item that is not a blob all give Failure.
int DBManager::GetThemeEntry(const QUuid& collection, const QString& key, QByteArray& data)
{
    data.clear();
    QSqlDatabase database;
    const int result = GetCollectionDatabase(collection, database);
    if (result != Success)
        return result;
    DB::PreparedStatement row(database, ThemeStatement);
    bindKey(row, collection, key);
    if (row.next()) {
        const QVariant item = firstColumn(row);
        if (item.typeId() == QMetaType::QByteArray) {
            data.append(item.toByteArray());
            return Success;
        }
    }
    reportFailedStatement(row);
    return Failure;
}

} // namespace Quarel
