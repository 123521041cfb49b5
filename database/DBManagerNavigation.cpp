#include "database/DBManager.h"

#include <QSqlQuery>

#include <algorithm>

namespace Quarel {

namespace {

// %1 the collection id.
const QString SegmentsStatement = QStringLiteral(
    "SELECT DISTINCT P.SEGMENT FROM PAGE P JOIN COLLECTION_PAGE_MAP CMAP ON P.ID = CMAP.PAGE_ID "
    "WHERE CMAP.COLLECTION_ID = %1");
// %1 the collection id, %2 the mood; an exterior condition follows.
const QString CardsWithMoodStatement = QStringLiteral(
    "SELECT COUNT(*) FROM PAGE P JOIN COLLECTION_PAGE_MAP CMAP ON P.ID = CMAP.PAGE_ID "
    "WHERE CMAP.COLLECTION_ID = %1 AND P.MOOD = %2");
const QString InteriorOnly = QStringLiteral(" AND P.EXTERIOR = 0");
const QString ExteriorOnly = QStringLiteral(" AND P.EXTERIOR = 1");

} // namespace

int DBManager::GetValidSegments(const QUuid& collection, QVector<int>& segments)
{
    segments.clear();
    QSqlDatabase database;
    const int result = GetCollectionDatabase(collection, database);
    if (result != Success)
        return result;
    QSqlQuery query(database);
    query.setForwardOnly(true);
    if (query.exec(SegmentsStatement.arg(GetCollectionIdByUuid(collection)))) {
        // A value that is no number gives 0.
        while (query.next())
            segments.append(query.value(0).toInt());
    }
    std::sort(segments.begin(), segments.end());
    return segments.isEmpty() ? Failure : Success;
}

bool DBManager::hasPageWithMood(const QUuid& collection, Mood mood)
{
    return hasPageWith(collection, mood, QString());
}

bool DBManager::hasPageWithNonExteriorMood(const QUuid& collection, Mood mood)
{
    return hasPageWith(collection, mood, InteriorOnly);
}

bool DBManager::hasPageWithExteriorMood(const QUuid& collection, Mood mood)
{
    return hasPageWith(collection, mood, ExteriorOnly);
}

bool DBManager::hasPageWith(const QUuid& collection, Mood mood, const QString& exteriorCondition)
{
    QSqlDatabase database;
    if (GetCollectionDatabase(collection, database) != Success)
        return false;
    QSqlQuery query(database);
    query.setForwardOnly(true);
    const QString statement
        = CardsWithMoodStatement.arg(GetCollectionIdByUuid(collection)).arg(int(mood)) + exteriorCondition;
    if (!query.exec(statement) || !query.next())
        return false;
    bool isNumber = false;
    const int count = query.value(0).toInt(&isNumber);
    return isNumber && count != 0;
}

} // namespace Quarel
