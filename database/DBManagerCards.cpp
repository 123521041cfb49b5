// DBManager: loading a card by record id or page index, with its chips.

#include "database/DBManager.h"
#include "database/DBManager_p.h"

#include "database/ColorEntry.h"
#include "database/ColorPage.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace Quarel {

namespace {

// The unary "+" in front of CMAP.COLLECTION_ID keeps the planner from walking every map
// entry of the collection: the card (or chip) is found first and its membership checked.
// %1 the collection id, %2 the card's record id.
const QString CardByIdStatement
    = QStringLiteral("SELECT P.* FROM PAGE P JOIN COLLECTION_PAGE_MAP CMAP ON P.ID = CMAP.PAGE_ID "
                     "WHERE +CMAP.COLLECTION_ID = %1 AND P.ID = %2");
// %1 the collection id, %2 the page index.
const QString CardByIndexStatement
    = QStringLiteral("SELECT P.* FROM PAGE P JOIN COLLECTION_PAGE_MAP CMAP ON P.ID = CMAP.PAGE_ID "
                     "WHERE +CMAP.COLLECTION_ID = %1 AND P.PAGE_INDEX = %2");
// %1 the card's record id, %2 the collection id the chips carry.
const QString ChipsOfCardStatement
    = QStringLiteral("SELECT R.*, %2 AS COLLECTION_ID FROM \"ROW\" R WHERE R.PAGE_ID = %1");
// The same chips reached through the card's membership: %1 the collection id, %2 the card's record id.
const QString ChipsOfMappedCardStatement = QStringLiteral(
    "SELECT R.*, CMAP.COLLECTION_ID FROM \"ROW\" R JOIN PAGE P ON R.PAGE_ID = P.ID "
    "JOIN COLLECTION_PAGE_MAP CMAP ON P.ID = CMAP.PAGE_ID WHERE +CMAP.COLLECTION_ID = %1 AND R.PAGE_ID = %2");

// Appends the chips a statement yields, in ascending row index; a failed statement adds none.
void appendChips(QSqlQuery& query, const QString& statement, QVector<DB::ColorEntry>& chips)
{
    query.setForwardOnly(true);
    if (query.exec(statement)) {
        while (query.next())
            chips.append(DB::ColorEntry(query.record()));
    }
    std::sort(chips.begin(), chips.end(), DBManager::RowOrder());
}

} // namespace

using DBManagerPrivate::prepareCollectionQuery;

bool DBManager::RowOrder::operator()(const DB::ColorEntry& left, const DB::ColorEntry& right) const
{
    return left.rowIndex < right.rowIndex;
}

DB::ColorPage DBManager::cardWithChips(
    const QSqlDatabase& database, qint64 collectionId, const QSqlRecord& cardRow)
{
    DB::ColorPage card(cardRow);
    QSqlQuery query(database);
    appendChips(query, ChipsOfCardStatement.arg(card.id).arg(collectionId), card.chips);
    return card;
}

int DBManager::GetColorPageById(
    const QUuid& collection, qint64 pageId, bool withoutChips, DB::ColorPage& card)
{
    QSqlDatabase database;
    QSqlQuery query;
    const int result = prepareCollectionQuery(collection, query, &database);
    if (result != Success)
        return result;
    const qint64 collectionId = GetCollectionIdByUuid(collection);
    if (!query.exec(CardByIdStatement.arg(collectionId).arg(pageId)) || !query.next())
        return Failure;
    DB::ColorPage loaded(query.record());
    if (!withoutChips) {
        QSqlQuery chips(database);
        appendChips(chips, ChipsOfMappedCardStatement.arg(collectionId).arg(loaded.id), loaded.chips);
    }
    card = loaded;
    return Success;
}

int DBManager::GetColorPageByIndex(const QUuid& collection, int pageIndex, DB::ColorPage& card)
{
    QSqlDatabase database;
    QSqlQuery query;
    const int result = prepareCollectionQuery(collection, query, &database);
    if (result != Success)
        return result;
    const qint64 collectionId = GetCollectionIdByUuid(collection);
    if (!query.exec(CardByIndexStatement.arg(collectionId).arg(pageIndex))) {
        const QSqlError error = query.lastError();
        if (error.isValid()) {
            qDebug().noquote() << error.driverText();
            qDebug().noquote() << error.databaseText();
        }
        return Failure;
    }
    if (!query.next())
        return Failure;
    card = cardWithChips(database, collectionId, query.record());
    return Success;
}

} // namespace Quarel
