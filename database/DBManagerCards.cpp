// DBManager: loading a card by record id or page index, with its chips.

#include "database/DBManager.h"
#include "database/DBManager_p.h"

#include "database/ColorEntry.h"
#include "database/ColorPage.h"
#include "database/PreparedStatement.h"

#include <QDebug>

#include <algorithm>
#include <utility>

namespace Quarel {

using DBManagerPrivate::openCollection;
using DBManagerPrivate::OpenedCollection;

namespace {

// The unary "+" in front of CMAP.COLLECTION_ID keeps the planner from walking every map
// entry of the collection: the card (or chip) is found first and its membership checked.
// ?1 the collection id, ?2 the card's record id.
const QByteArray CardByIdStatement
    = QByteArrayLiteral("SELECT P.* FROM PAGE P JOIN COLLECTION_PAGE_MAP CMAP ON P.ID = CMAP.PAGE_ID "
                        "WHERE +CMAP.COLLECTION_ID = ?1 AND P.ID = ?2");
// ?1 the collection id, ?2 the page index.
const QByteArray CardByIndexStatement
    = QByteArrayLiteral("SELECT P.* FROM PAGE P JOIN COLLECTION_PAGE_MAP CMAP ON P.ID = CMAP.PAGE_ID "
                        "WHERE +CMAP.COLLECTION_ID = ?1 AND P.PAGE_INDEX = ?2");
// ?1 the collection id the chips carry, ?2 the card's record id.
const QByteArray ChipsOfCardStatement
    = QByteArrayLiteral("SELECT R.*, ?1 AS COLLECTION_ID FROM \"ROW\" R WHERE R.PAGE_ID = ?2");
// The same chips reached through the card's membership: ?1 the collection id, ?2 the card's record id.
const QByteArray ChipsOfMappedCardStatement = QByteArrayLiteral(
    "SELECT R.*, CMAP.COLLECTION_ID FROM \"ROW\" R JOIN PAGE P ON R.PAGE_ID = P.ID "
    "JOIN COLLECTION_PAGE_MAP CMAP ON P.ID = CMAP.PAGE_ID WHERE +CMAP.COLLECTION_ID = ?1 AND R.PAGE_ID = ?2");

// Appends the chips of `statement` (?1 the collection id, ?2 the card's record id), in
// ascending row index; a failed statement adds none.
void appendChips(const QSqlDatabase& database, const QByteArray& statement, qint64 collectionId,
    qint64 cardId, QVector<DB::ColorEntry>& chips)
{
    DB::PreparedStatement chipRows(database, statement);
    chipRows.bind(1, collectionId);
    chipRows.bind(2, cardId);
    while (chipRows.next())
        chips.emplaceBack(chipRows.row(DB::ColorEntry::columns()));
    std::sort(chips.begin(), chips.end(), DBManager::RowOrder());
}

} // namespace

bool DBManager::RowOrder::operator()(const DB::ColorEntry& left, const DB::ColorEntry& right) const
{
    return left.rowIndex < right.rowIndex;
}

void DBManager::appendChipsOfCard(const QSqlDatabase& database, qint64 collectionId, DB::ColorPage& card)
{
    appendChips(database, ChipsOfCardStatement, collectionId, card.id, card.chips);
}

int DBManager::GetColorPageById(
    const QUuid& collection, qint64 pageId, bool withoutChips, DB::ColorPage& card)
{
    const OpenedCollection opened = openCollection(collection);
    if (!opened.isOpen())
        return opened.result;
    // The card's statement stays open while the chips are read: one read transaction.
    DB::PreparedStatement cardRow(opened.database, CardByIdStatement);
    cardRow.bind(1, opened.id);
    cardRow.bind(2, pageId);
    if (!cardRow.next())
        return Failure;
    DB::ColorPage loaded(cardRow.row(DB::ColorPage::columns()));
    if (!withoutChips)
        appendChips(opened.database, ChipsOfMappedCardStatement, opened.id, loaded.id, loaded.chips);
    card = std::move(loaded);
    return Success;
}

int DBManager::GetColorPageByIndex(const QUuid& collection, int pageIndex, DB::ColorPage& card)
{
    const OpenedCollection opened = openCollection(collection);
    if (!opened.isOpen())
        return opened.result;
    DB::PreparedStatement cardRow(opened.database, CardByIndexStatement);
    cardRow.bind(1, opened.id);
    cardRow.bind(2, pageIndex);
    if (!cardRow.next()) {
        if (!cardRow.isValid() || cardRow.failed()) {
            qDebug().noquote() << cardRow.driverText();
            qDebug().noquote() << cardRow.databaseText();
        }
        return Failure;
    }
    DB::ColorPage loaded(cardRow.row(DB::ColorPage::columns()));
    appendChipsOfCard(opened.database, opened.id, loaded);
    card = std::move(loaded);
    return Success;
}

} // namespace Quarel
