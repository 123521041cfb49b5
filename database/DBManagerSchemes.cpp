// DBManager: scheme matches, chip to chip and card to card.

#include "database/DBManager.h"
#include "database/DBManager_p.h"

#include "database/ColorPage.h"
#include "database/ColumnReader.h"
#include "database/PreparedStatement.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace Quarel {

namespace {

// Partner columns shaped as a chip record; the collection id is bound as ?1.
QString partnerColumns()
{
    // The bound ?1 supplies the collection id as a column and also filters M.COLLECTION_ID in the
    // statements' conditions, so one bind serves both places.
    QStringList columns { QStringLiteral("?1 AS COLLECTION_ID") };
    for (const char* column : { "ID", "PAGE_ID", "CODE", "SEGMENT", "RED", "GREEN", "BLUE", "L", "A", "B",
             "NEUTRAL", "WHITE", "MOOD" })
        columns.append(QStringLiteral("R.%1 AS %1").arg(QLatin1String(column)));
    // Both %1 marks of the inner text take the same name, so slot 0 adds "R.NAME0 AS NAME0" and,
    // in the second round, "R.EXTRA0 AS EXTRA0".
    for (const QString& pattern : { QStringLiteral("NAME%1"), QStringLiteral("EXTRA%1") }) {
        for (int slot = 0; slot < DB::ColumnReader::SlotCount; ++slot)
            columns.append(QStringLiteral("R.%1 AS %1").arg(pattern.arg(slot)));
    }
    // ROW_INDEX here is the partner's place in the scheme map, not its row on its own card; the
    // chip's own R.ROW_INDEX is not selected.
    columns.append(QStringLiteral("M.ROW_ORDER AS ROW_INDEX"));
    return columns.join(QStringLiteral(", "));
}

// Prepared once per connection: ?1 the collection id, ?2 the source chip id, ?3 the scheme kind.
const QByteArray ColorToColorStatement = (QStringLiteral("SELECT ") + partnerColumns()
    + QStringLiteral(" FROM ROW_SCHEME_MAP M JOIN \"ROW\" R ON M.SCHEME_ROW_ID = R.ID "
                     "WHERE M.COLLECTION_ID = ?1 AND M.ROW_ID = ?2 AND M.SCHEME_ID = ?3 "
                     "ORDER BY M.PAGE_ORDER ASC, M.ROW_ORDER ASC"))
                                             .toUtf8();
// ?1 the collection id, ?2 the source chip id. Ranked: wide contrast of group 0,
// contrast of group 0, wide contrast of group 1, then the rest.
const QByteArray PellundStatement = (QStringLiteral("SELECT ") + partnerColumns()
    + QStringLiteral(", CASE WHEN M.SCHEME_ID = 3 AND M.PAGE_ORDER = 0 THEN -1 "
                     "WHEN M.SCHEME_ID = 2 AND M.PAGE_ORDER = 0 THEN 0 "
                     "WHEN M.SCHEME_ID = 3 AND M.PAGE_ORDER = 1 THEN 1 ELSE 100 END AS MY_ORDER "
                     "FROM ROW_SCHEME_MAP M JOIN \"ROW\" R ON M.SCHEME_ROW_ID = R.ID "
                     "WHERE M.COLLECTION_ID = ?1 AND M.ROW_ID = ?2 AND M.SCHEME_ID IN (2, 3) "
                     "ORDER BY MY_ORDER ASC"))
                                        .toUtf8();
// %1 the scheme kind, %2 the source card's PAGE_INDEX, %3 the collection id.
const QString CardToCardStatement = QStringLiteral(
    "SELECT PARTNER.PAGE_INDEX FROM PAGE_SCHEME S JOIN PAGE SRC ON S.PAGE_ID = SRC.ID "
    "JOIN PAGE PARTNER ON S.SCHEME_PAGE_ID = PARTNER.ID JOIN COLLECTION_PAGE_MAP M ON M.PAGE_ID = SRC.ID "
    "WHERE S.SCHEME_ID = %1 AND SRC.PAGE_INDEX = %2 AND M.COLLECTION_ID = %3");
// %1 the scheme kind, %2 the collection id, %3 the card's PAGE_INDEX.
const QString CountCardSchemesStatement
    = QStringLiteral("SELECT COUNT(*) FROM PAGE_SCHEME WHERE SCHEME_ID = %1 AND PAGE_ID = "
                     "(SELECT P.ID FROM PAGE P JOIN COLLECTION_PAGE_MAP M ON M.PAGE_ID = P.ID "
                     "WHERE M.COLLECTION_ID = %2 AND P.PAGE_INDEX = %3)");

// Decides from the source chip alone whether a scheme kind applies to it. A refusal is no error:
// the caller then reports Success with no partners.
bool admitsSourceChip(SchemeKind kind, const DB::ColorEntry& source)
{
    switch (kind) {
    case SchemeComplementaryNeutral:
        return source.mood == MoodRich;
    case SchemeDramatic:
        return source.neutral || source.white;
    default:
        return true;
    }
}

} // namespace

using DBManagerPrivate::prepareCollectionQuery;
using DBManagerPrivate::reportFailedStatement;

// The unnamed MoodMode argument has no effect on the result. The source chip is found first, and
// its error, such as RowOutsideCard, is passed on with `entries` already empty.
int DBManager::FindSchemeMatchesForColorToColor(const QUuid& collection, MoodMode, SchemeKind kind,
    int pageIndex, int rowNumber, std::vector<DB::ColorEntry>& entries)
{
    entries.clear();
    DB::ColorEntry source;
    const int result = sourceChip(collection, pageIndex, rowNumber, source);
    if (result != Success)
        return result;
    if (!admitsSourceChip(kind, source))
        return Success;
    // The listed values are bound from ?2 on, so their order must follow the statement: the chip
    // id as ?2, the scheme kind as ?3.
    return appendPartners(collection, ColorToColorStatement, { source.id, int(kind) }, entries);
}

// Works as the look-up above, but takes no scheme kind and applies no test to the source chip: the
// statement itself picks kinds 2 and 3 and ranks them.
int DBManager::FindPellundSchemeMatchesForColor(
    const QUuid& collection, int pageIndex, int rowNumber, std::vector<DB::ColorEntry>& entries)
{
    entries.clear();
    DB::ColorEntry source;
    const int result = sourceChip(collection, pageIndex, rowNumber, source);
    if (result != Success)
        return result;
    // Partners with (SCHEME_ID, PAGE_ORDER) of (2,1), (3,1), (2,0) and (3,0) rank 100, 1, 0 and
    // -1, so they come out in the reverse of that order. Partners of equal rank have no fixed
    // order among themselves.
    return appendPartners(collection, PellundStatement, { source.id }, entries);
}

// Loads the whole card and picks the chip from its list, so `rowNumber` counts places in
// `card.chips` and is not compared with a stored row index. `source` is left untouched on failure.
int DBManager::sourceChip(const QUuid& collection, int pageIndex, int rowNumber, DB::ColorEntry& source)
{
    DB::ColorPage card;
    const int result = GetColorPageByIndex(collection, pageIndex, card);
    if (result != Success)
        return result;
    // Row numbers start at 1: a card of 7 chips admits 1 to 7, and a card without chips admits
    // none. The check must precede at(), which requires a valid index.
    if (rowNumber < 1 || rowNumber > card.chips.size())
        return RowOutsideCard;
    source = card.chips.at(rowNumber - 1);
    return Success;
}

// Runs a partner statement and adds its rows to `entries` without clearing them; both callers
// clear first. The statement must expect the collection id as ?1 and `values`, in order, from ?2.
int DBManager::appendPartners(const QUuid& collection, const QByteArray& statement,
    std::initializer_list<qint64> values, std::vector<DB::ColorEntry>& entries)
{
    QSqlDatabase database;
    const int result = GetCollectionDatabase(collection, database);
    if (result != Success)
        return result;
    DB::PreparedStatement partners(database, statement);
    partners.bind(1, GetCollectionIdByUuid(collection));
    int parameter = 2;
    for (const qint64 value : values)
        partners.bind(parameter++, value);
    // Tracks the rows of this run and not the size of `entries`, which may hold chips from before
    // the call.
    bool anyRow = false;
    while (partners.next()) {
        entries.emplace_back(partners.row(DB::ColorEntry::columns()));
        anyRow = true;
    }
    // As the driver's query: a statement that fails before its first row fails; a later
    // failure ends the partners read so far.
    if (!anyRow && partners.failed()) {
        reportFailedStatement(partners);
        return Failure;
    }
    return Success;
}

// Works in two steps: the statement gives the partners' page indexes, then each card is loaded by
// its index from the same collection. No partners is a Success with an empty list.
int DBManager::FindSchemeMatchesForCardToCard(
    const QUuid& collection, int pageIndex, SchemeKind kind, QList<DB::ColorPage>& cards)
{
    cards.clear();
    QSqlQuery query;
    const int result = prepareCollectionQuery(collection, query);
    if (result != Success)
        return result;
    if (!query.exec(CardToCardStatement.arg(int(kind)).arg(pageIndex).arg(GetCollectionIdByUuid(collection))))
        return Failure;
    // The indexes are gathered to the end of the result before any card is loaded, so the look-ups
    // below don't run in the middle of this read. Repeated indexes are kept and would give
    // repeated cards.
    QList<int> partnerIndexes;
    while (query.next())
        partnerIndexes.append(query.value(0).toInt());
    for (const int partnerIndex : partnerIndexes) {
        DB::ColorPage partner;
        // A partner that cannot be loaded is left out without failing the whole search, so `cards`
        // can be shorter than the list of indexes.
        if (GetColorPageByIndex(collection, partnerIndex, partner) == Success)
            cards.append(partner);
    }
    return Success;
}

// False stands for no match as well as for a collection that cannot be opened or a statement that
// fails. A page index without a card makes the inner SELECT yield NULL, which equals no PAGE_ID,
// so the count is 0.
bool DBManager::HasComplementaryNeutralCardToCard(const QUuid& collection, int pageIndex)
{
    QSqlQuery query;
    if (prepareCollectionQuery(collection, query) != Success)
        return false;
    if (query.exec(CountCardSchemesStatement.arg(int(SchemeComplementaryNeutral))
                       .arg(GetCollectionIdByUuid(collection))
                       .arg(pageIndex))
        && query.next())
        return query.value(0).toLongLong() != 0;
    // COUNT(*) gives a row even when nothing matches, so this point is reached on a failed
    // statement or read, not on a zero count.
    reportFailedStatement(query);
    return false;
}

} // namespace Quarel
