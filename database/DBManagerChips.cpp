// DBManager: chip look-ups by id, position, colour and code, and the colour-match entries.

#include "database/DBManager.h"
#include "database/DBManager_p.h"

#include "config/CollectionSettingKeys.h"
#include "database/ColorEntry.h"
#include "database/DBStructure.h"
#include "palette/ColorMatchEntry.h"

#include <QColor>
#include <QSqlQuery>
#include <QSqlRecord>

namespace Quarel {

namespace {

// Channels of a colour match within this distance, inclusive.
constexpr int ColorTolerance = 2;

// %1 the collection id, %2 the row id.
const QString ChipByIdStatement
    = QStringLiteral("SELECT R.*, %1 AS COLLECTION_ID FROM \"ROW\" R WHERE R.ID = %2");
// Chips with the collection id of the card's map entry; a condition follows. In the
// conditions a unary "+" keeps the planner from walking every chip of the collection(s):
// the chips are found by their own columns first and their membership checked.
const QString MappedChips
    = QStringLiteral("SELECT R.*, CMAP.COLLECTION_ID FROM \"ROW\" R JOIN PAGE P ON R.PAGE_ID = P.ID "
                     "JOIN COLLECTION_PAGE_MAP CMAP ON P.ID = CMAP.PAGE_ID WHERE ");
// %1 the collection id, %2 the page index, %3 the row index.
const QString ByPageAndRowIndex
    = QStringLiteral("+CMAP.COLLECTION_ID = %1 AND P.PAGE_INDEX = %2 AND R.ROW_INDEX = %3");
// %1 the collection id, %2 to %7 the lower and upper bounds of red, green and blue.
const QString NearColor = QStringLiteral("+CMAP.COLLECTION_ID = %1 AND R.RED BETWEEN %2 AND %3 "
                                         "AND R.GREEN BETWEEN %4 AND %5 AND R.BLUE BETWEEN %6 AND %7");
// %1 the setting key: the collections whose "collection.enabled" is other than "0".
const QString InEnabledCollections = QStringLiteral(
    "+CMAP.COLLECTION_ID IN (SELECT C.ID FROM COLLECTION C JOIN SETTING S ON S.COLLECTION_ID = C.ID "
    "WHERE S.NAME = '%1' COLLATE NOCASE AND S.VALUE <> '0')");
// %1 to %3 red, green and blue.
const QString ExactColor = QStringLiteral(" AND R.RED = %1 AND R.GREEN = %2 AND R.BLUE = %3");
const QString CodePlaceholder = QStringLiteral(":CODE");
const QString EqualCode = QStringLiteral(" AND R.CODE = :CODE COLLATE NOCASE");
// %1 the collection id.
const QString MatchEntriesStatement
    = QStringLiteral("SELECT R.ID, R.L, R.A, R.B FROM \"ROW\" R JOIN PAGE P ON R.PAGE_ID = P.ID "
                     "JOIN COLLECTION_PAGE_MAP CMAP ON P.ID = CMAP.PAGE_ID WHERE CMAP.COLLECTION_ID = %1");

// Fills `entry` from the first row of an executed statement.
int firstChip(QSqlQuery& query, bool executed, DB::ColorEntry& entry)
{
    if (!executed || !query.next())
        return DBManager::Failure;
    entry.fromSqlRecord(query.record());
    return DBManager::Success;
}

int findChip(QSqlQuery& query, const QString& statement, DB::ColorEntry& entry)
{
    const bool executed = query.exec(statement);
    return firstChip(query, executed, entry);
}

QString inEnabledCollections()
{
    return MappedChips
        + InEnabledCollections.arg(QLatin1String(CollectionSettingKeys::KeyOfCollectionEnabled));
}

// A query on the system-wide collection's file, loading it first.
bool systemWideQuery(QSqlQuery& query)
{
    return DBManagerPrivate::prepareCollectionQuery(DBStructure::SystemWideCollectionUuid, query)
        == DBManager::Success;
}

} // namespace

using DBManagerPrivate::prepareCollectionQuery;

int DBManager::GetColorEntryById(const QUuid& collection, qint64 rowId, DB::ColorEntry& entry)
{
    entry.reset();
    QSqlQuery query;
    const int result = prepareCollectionQuery(collection, query);
    if (result != Success)
        return result;
    return findChip(query, ChipByIdStatement.arg(GetCollectionIdByUuid(collection)).arg(rowId), entry);
}

int DBManager::GetColorEntryByPageAndRowIndex(
    const QUuid& collection, int pageIndex, int rowIndex, DB::ColorEntry& entry)
{
    entry.reset();
    QSqlQuery query;
    const int result = prepareCollectionQuery(collection, query);
    if (result != Success)
        return result;
    const QString condition
        = ByPageAndRowIndex.arg(GetCollectionIdByUuid(collection)).arg(pageIndex).arg(rowIndex);
    return findChip(query, MappedChips + condition, entry);
}

int DBManager::GetColorEntryByColor(const QUuid& collection, const QColor& color, DB::ColorEntry& entry)
{
    entry.reset();
    QSqlQuery query;
    const int result = prepareCollectionQuery(collection, query);
    if (result != Success)
        return result;
    // Ranges, so that the colour index serves the look-up.
    QString condition = NearColor.arg(GetCollectionIdByUuid(collection));
    for (const int channel : { color.red(), color.green(), color.blue() })
        condition = condition.arg(channel - ColorTolerance).arg(channel + ColorTolerance);
    return findChip(query, MappedChips + condition, entry);
}

int DBManager::GetColorEntryByColor(const QColor& color, DB::ColorEntry& entry)
{
    entry.reset();
    QSqlQuery query;
    if (!systemWideQuery(query))
        return Failure;
    return findChip(query,
        inEnabledCollections() + ExactColor.arg(color.red()).arg(color.green()).arg(color.blue()), entry);
}

int DBManager::GetColorEntryByColorCode(const QString& code, DB::ColorEntry& entry)
{
    entry.reset();
    QSqlQuery query;
    if (!systemWideQuery(query))
        return Failure;
    bool executed = query.prepare(inEnabledCollections() + EqualCode);
    if (executed) {
        query.bindValue(CodePlaceholder, code);
        executed = query.exec();
    }
    return firstChip(query, executed, entry);
}

int DBManager::GetAllColorMatchEntryFor(const QUuid& collection, QVector<ColorMatchEntry>& entries)
{
    entries.clear();
    QSqlQuery query;
    const int result = prepareCollectionQuery(collection, query);
    if (result != Success)
        return result;
    if (!query.exec(MatchEntriesStatement.arg(GetCollectionIdByUuid(collection))))
        return Success;
    // Values that are no numbers count as 0.
    while (query.next()) {
        ColorMatchEntry entry;
        entry.rowId = query.value(0).toLongLong();
        entry.lab
            = ColorLAB { query.value(1).toDouble(), query.value(2).toDouble(), query.value(3).toDouble() };
        entries.append(entry);
    }
    return Success;
}

} // namespace Quarel
