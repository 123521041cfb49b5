// DBManager: setting, text and theme rows by key, and the current collection's name orders.

#include "database/DBManager.h"
#include "database/DBManager_p.h"

#include "database/CollectionSettingKeys.h"

#include <QSqlQuery>

#include <array>

namespace Quarel {

namespace {

// %1 the collection id; the key is bound as :KEY.
const QString SettingValuesStatement
    = QStringLiteral("SELECT VALUE FROM SETTING WHERE COLLECTION_ID = %1 AND NAME = :KEY COLLATE NOCASE "
                     "ORDER BY VALUE_INDEX ASC");
const QString FirstSettingValueStatement = QStringLiteral(
    "SELECT VALUE FROM SETTING WHERE COLLECTION_ID = %1 AND NAME = :KEY COLLATE NOCASE AND VALUE_INDEX = 0");
const QString LocaleStatement
    = QStringLiteral("SELECT STRING FROM LOCALE WHERE COLLECTION_ID = %1 AND KEY = :KEY COLLATE NOCASE");
const QString ThemeStatement = QStringLiteral(
    "SELECT ITEM_DATA FROM THEME WHERE COLLECTION_ID = %1 AND ITEM_KEY = :KEY COLLATE NOCASE");
const QString KeyPlaceholder = QStringLiteral(":KEY");

// Runs a statement over the collection's rows of one key; true when it ran.
bool runKeyedStatement(QSqlQuery& query, const QString& statement, qint64 collectionId, const QString& key)
{
    if (!query.prepare(statement.arg(collectionId)))
        return false;
    query.bindValue(KeyPlaceholder, key);
    return query.exec();
}

} // namespace

using DBManagerPrivate::prepareCollectionQuery;
using DBManagerPrivate::reportFailedStatement;

QVector<long long> DBManager::s_page_name_search_order;
QVector<long long> DBManager::s_page_name_display_order;
QVector<long long> DBManager::s_page_extrainfo_display_order;
QVector<long long> DBManager::s_row_name_search_order;
QVector<long long> DBManager::s_row_name_display_order;
QVector<long long> DBManager::s_row_extrainfo_display_order;

void DBManager::selectedCollectionChanged(const QUuid& collection)
{
    const std::array<QPair<const char*, QVector<long long>*>, 6> orders { {
        { CollectionSettingKeys::KeyOfPageNameSearchOrder, &s_page_name_search_order },
        { CollectionSettingKeys::KeyOfPageNameDisplayOrder, &s_page_name_display_order },
        { CollectionSettingKeys::KeyOfPageExtraDisplayOrder, &s_page_extrainfo_display_order },
        { CollectionSettingKeys::KeyOfRowNameSearchOrder, &s_row_name_search_order },
        { CollectionSettingKeys::KeyOfRowNameDisplayOrder, &s_row_name_display_order },
        { CollectionSettingKeys::KeyOfRowExtraDisplayOrder, &s_row_extrainfo_display_order },
    } };
    for (const auto& order : orders)
        order.second->clear();
    if (EnsureCollectionLoaded(collection) != Success)
        return;
    for (const auto& order : orders) {
        const QList<QVariant> values = GetSettingsEntries(collection, QLatin1String(order.first));
        // Text that is no whole number, an empty or a NULL value gives slot 0.
        for (const QVariant& value : values)
            order.second->append(value.toLongLong());
    }
}

QList<QVariant> DBManager::GetSettingsEntries(
    const QUuid& collection, const QString& key, unsigned long, const QVariant&)
{
    QList<QVariant> values;
    QSqlQuery query;
    if (prepareCollectionQuery(collection, query) != Success)
        return values;
    const bool executed
        = runKeyedStatement(query, SettingValuesStatement, GetCollectionIdByUuid(collection), key);
    while (executed && query.next())
        values.append(query.value(0));
    return values;
}

QVariant DBManager::GetSettingsEntry(
    const QUuid& collection, const QString& key, const QVariant& defaultValue)
{
    QSqlQuery query;
    if (prepareCollectionQuery(collection, query) != Success)
        return defaultValue;
    const bool executed
        = runKeyedStatement(query, FirstSettingValueStatement, GetCollectionIdByUuid(collection), key);
    if (executed && query.next())
        return query.value(0);
    reportFailedStatement(query);
    return defaultValue;
}

QString DBManager::GetLocaleEntry(const QUuid& collection, const QString& key)
{
    QSqlQuery query;
    if (prepareCollectionQuery(collection, query) != Success)
        return key;
    const bool executed = runKeyedStatement(query, LocaleStatement, GetCollectionIdByUuid(collection), key);
    if (executed && query.next()) {
        const QVariant text = query.value(0);
        if (text.typeId() == QMetaType::QString)
            return text.toString();
    }
    reportFailedStatement(query);
    return key;
}

int DBManager::GetThemeEntry(const QUuid& collection, const QString& key, QByteArray& data)
{
    data.clear();
    QSqlQuery query;
    const int result = prepareCollectionQuery(collection, query);
    if (result != Success)
        return result;
    const bool executed = runKeyedStatement(query, ThemeStatement, GetCollectionIdByUuid(collection), key);
    if (executed && query.next()) {
        const QVariant item = query.value(0);
        if (item.typeId() == QMetaType::QByteArray) {
            data.append(item.toByteArray());
            return Success;
        }
    }
    reportFailedStatement(query);
    return Failure;
}

} // namespace Quarel
