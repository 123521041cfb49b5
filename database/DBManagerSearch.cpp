// DBManager: phrase search, search suggestions and the exchange-file (device) search.

#include "database/DBManager.h"
#include "database/DBManager_p.h"

#include "database/CollectionConnection.h"
#include "database/ColumnReader.h"
#include "database/DBStructure.h"
#include "database/UnicodeUpper.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <atomic>

namespace Quarel {

using DBManagerPrivate::openCollection;
using DBManagerPrivate::OpenedCollection;

namespace {

// %1 the hit flag expression, %2 the collection id, %3 the hit column list.
const QString PhraseStatement = QStringLiteral(
    "SELECT P.SEGMENT AS PAGE_SEGMENT, P.PAGE_INDEX AS PAGE_INDEX, R.ROW_INDEX AS ROW_INDEX, "
    "P.MOOD AS PAGE_MOOD, P.EXTERIOR AS PAGE_EXTERIOR, %1 AS IS_PAGE "
    "FROM \"ROW\" R JOIN PAGE P ON R.PAGE_ID = P.ID JOIN COLLECTION_PAGE_MAP M ON P.ID = M.PAGE_ID "
    "WHERE M.COLLECTION_ID = %2 AND :PHRASE IN (%3) LIMIT 1");
// %1 the card column list.
const QString CardHitExpression = QStringLiteral("(:PHRASE IN (%1))");
// Stands in for the hit flag when no card name columns are searched; each hit then counts as a
// chip hit.
const QString NoCardHit = QStringLiteral("0");
// The name can occur twice in the phrase statement, in the hit flag and in the condition; it is
// bound once, by name.
const QString PhrasePlaceholder = QStringLiteral(":PHRASE");

// %1 the column, %2 the collection id.
const QString CardNamesSource = QStringLiteral(
    "SELECT DISTINCT P.%1 AS ENTRY FROM PAGE P JOIN COLLECTION_PAGE_MAP M ON M.PAGE_ID = P.ID "
    "WHERE M.COLLECTION_ID = %2");
const QString ChipColumnsSource
    = QStringLiteral("SELECT DISTINCT R.%1 AS ENTRY FROM \"ROW\" R JOIN PAGE P ON R.PAGE_ID = P.ID "
                     "JOIN COLLECTION_PAGE_MAP M ON M.PAGE_ID = P.ID WHERE M.COLLECTION_ID = %2");
// %1 the sources joined with UNION.
const QString SuggestionsStatement
    = QStringLiteral("SELECT DISTINCT ENTRY FROM (%1) WHERE ENTRY IS NOT NULL AND TRIM(ENTRY) <> ''");

// %1 the sources joined with UNION ALL: a row when the statement above has one.
const QString AnySuggestionStatement
    = QStringLiteral("SELECT 1 FROM (%1) WHERE ENTRY IS NOT NULL AND TRIM(ENTRY) <> '' LIMIT 1");

// %1 the column list.
const QString CapsureStatement
    = QStringLiteral("SELECT R.*, M.COLLECTION_ID FROM \"ROW\" R JOIN PAGE P ON R.PAGE_ID = P.ID "
                     "JOIN COLLECTION_PAGE_MAP M ON M.PAGE_ID = P.ID "
                     "JOIN CAPSURE_COLLECTION_IDS_BY_PRIORITY V ON V.COLLECTION_ID = M.COLLECTION_ID "
                     "WHERE UNICODE_UPPER(:COLOR_NAME) IN (%1) ORDER BY V.PRIORITY ASC");
const QString ColorNamePlaceholder = QStringLiteral(":COLOR_NAME");
const QString CapsureCollectionsStatement
    = QStringLiteral("SELECT * FROM CAPSURE_COLLECTION_IDS_BY_PRIORITY");

const QString NameColumn = QStringLiteral("NAME%1");
const QString CodeColumn = QStringLiteral("CODE");
// %1 a table alias and column.
const QString FoldedColumn = QStringLiteral("UNICODE_UPPER(%1)");

// Name columns of the order's slots; slot numbers come from settings and become
// column names only when they name a slot.
QStringList nameColumns(const QVector<long long>& order)
{
    // Keeps the order's sequence and any repeats, and drops numbers outside 0 to SlotCount - 1: an
    // order of 1, -1, 0 gives NAME1, NAME0. The list can be empty, which callers must allow for
    // when they build an IN list from it.
    QStringList columns;
    for (const long long slot : order) {
        if (slot >= 0 && slot < DB::ColumnReader::SlotCount)
            columns.append(NameColumn.arg(slot));
    }
    return columns;
}

// Turns alias "R" and column "NAME0" into "UNICODE_UPPER(R.NAME0)". Statements built from this are
// prepared only after UnicodeUpper::registerOn has succeeded on their connection.
QStringList folded(const QString& alias, const QStringList& columns)
{
    QStringList result;
    for (const QString& column : columns)
        result.append(FoldedColumn.arg(alias + QLatin1Char('.') + column));
    return result;
}

// NULL and text that is no number both give 0.
int toIntOrZero(const QVariant& value)
{
    bool ok = false;
    const int number = value.toInt(&ok);
    return ok ? number : 0;
}

} // namespace

using DBManagerPrivate::prepareCollectionQuery;

// Looks for one card or chip with a name or code equal to the whole phrase, regardless of case; a
// phrase that is only part of a name finds nothing. The outputs are reset first, so after any
// result but Success they hold -1, MoodNone and false.
int DBManager::SearchForPhrase(const QUuid& collection, const QString& phrase, int& pageIndex, int& rowIndex,
    int& segment, Mood& mood, bool& exterior)
{
    pageIndex = -1;
    rowIndex = -1;
    segment = -1;
    mood = MoodNone;
    exterior = false;
    QSqlDatabase database;
    QSqlQuery query;
    const int result = prepareCollectionQuery(collection, query, &database);
    if (result != Success)
        return result;
    // An empty phrase would match every empty name slot.
    if (phrase.isEmpty())
        return NothingQualifies;
    // Must come before prepare(), since the statement calls UNICODE_UPPER and would not compile on
    // a connection that lacks it.
    if (!UnicodeUpper::registerOn(database))
        return Failure;

    // The card columns are used twice: alone for the flag that tells card hits from chip hits, and
    // together with the chip columns for the condition. The code column is added regardless of the
    // settings, so the condition's list is not empty even when both orders are.
    const QStringList cardColumns = folded(QStringLiteral("P"), nameColumns(s_page_name_search_order));
    QStringList hitColumns = cardColumns;
    hitColumns += folded(QStringLiteral("R"), nameColumns(s_row_name_search_order));
    hitColumns.append(FoldedColumn.arg(QStringLiteral("R.") + CodeColumn));
    const QString isPage
        = cardColumns.isEmpty() ? NoCardHit : CardHitExpression.arg(cardColumns.join(QLatin1Char(',')));
    // Each arg() call also scans the text put in before it. This works because the inserted
    // columns are built from slot numbers and fixed names and contain no % marks.
    const QString statement = PhraseStatement.arg(isPage)
                                  .arg(GetCollectionIdByUuid(collection))
                                  .arg(hitColumns.join(QLatin1Char(',')));

    if (!query.prepare(statement))
        return Failure;
    // The columns are folded to upper case in the statement, so the phrase has to be folded here
    // to match them.
    query.bindValue(PhrasePlaceholder, phrase.toUpper());
    if (!query.exec())
        return Failure;
    // The statement has LIMIT 1 and no ORDER BY, so with several hits it is not fixed which one is
    // reported.
    if (!query.next())
        return NothingQualifies;

    pageIndex = toIntOrZero(query.value(QStringLiteral("PAGE_INDEX")));
    // On a card hit `rowIndex` stays -1, which is how callers tell it from a chip hit. In SQL, IN
    // gives NULL when nothing matches and the list holds a NULL; such a flag reads as 0, a chip
    // hit.
    if (toIntOrZero(query.value(QStringLiteral("IS_PAGE"))) == 0)
        rowIndex = toIntOrZero(query.value(QStringLiteral("ROW_INDEX")));
    segment = toIntOrZero(query.value(QStringLiteral("PAGE_SEGMENT")));
    mood = toMood(toIntOrZero(query.value(QStringLiteral("PAGE_MOOD"))));
    exterior = toIntOrZero(query.value(QStringLiteral("PAGE_EXTERIOR"))) != 0;
    return Success;
}

// The names and codes the search looks at: %1 of SuggestionsStatement, joined with `glue`.
QString DBManager::searchSuggestionSources(const QUuid& collection, const QString& glue)
{
    // Makes one SELECT per searched column, each with a single ENTRY column so that they can be
    // united. With slot 0 for cards and slots 0 and 1 for chips there are four: the cards' NAME0,
    // then the chips' NAME0, NAME1 and CODE.
    const qint64 collectionId = GetCollectionIdByUuid(collection);
    QStringList sources;
    for (const QString& column : nameColumns(s_page_name_search_order))
        sources.append(CardNamesSource.arg(column).arg(collectionId));
    QStringList chipColumns = nameColumns(s_row_name_search_order);
    // Since CODE is added regardless of the settings, there is at least one source and the FROM
    // (...) around the result is never empty.
    chipColumns.append(CodeColumn);
    for (const QString& column : chipColumns)
        sources.append(ChipColumnsSource.arg(column).arg(collectionId));
    return sources.join(glue);
}

namespace {

// Suggestions sorted without regard to case.
void sortSuggestions(QStringList& words)
{
    // Words that differ only in case compare as equal: they all stay in the list, in no fixed
    // order among themselves.
    std::sort(words.begin(), words.end(), [](const QString& left, const QString& right) {
        return QString::compare(left, right, Qt::CaseInsensitive) < 0;
    });
}

} // namespace

// Kept per collection and search order (see DBManagerPrivate::keptAnswer).
int DBManager::GetAvailableSearchSuggestions(const QUuid& collection, QStringList& suggestions)
{
    suggestions.clear();
    const OpenedCollection opened = openCollection(collection);
    if (!opened.isOpen())
        return opened.result;
    // The text contains the collection id and the searched columns, so another collection or
    // search order gives a different statement.
    const QByteArray statement
        = SuggestionsStatement.arg(searchSuggestionSources(collection, QStringLiteral(" UNION "))).toUtf8();
    suggestions = DBManagerPrivate::keptAnswer<QStringList>(
        opened.database, statement, [](DB::PreparedStatement& rows, QStringList& words) {
            while (rows.next())
                words.append(DB::StatementRow::driverValue(rows.handle(), 0).toString());
            // Sorted here, inside the reading step, because the statement has no ORDER BY.
            sortSuggestions(words);
            return rows.isValid();
        });
    // An empty list is reported as Failure, so the result alone does not tell a collection without
    // words from a failed read.
    return suggestions.isEmpty() ? Failure : Success;
}

// Prepares the suggestions' statement and file path without running it; ReadSearchSuggestions then
// needs only this value and none of the manager's shared state.
int DBManager::GetSearchSuggestionsQuery(const QUuid& collection, SuggestionsQuery& query)
{
    query = SuggestionsQuery();
    // Loading comes first, as the path below is taken from the installed collections. On failure
    // `query` stays in its default state.
    const int result = EnsureCollectionLoaded(collection);
    if (result != Success)
        return result;
    query.databasePath = s_installed_collections.value(collection).pathAndSystemId.first;
    query.statement
        = SuggestionsStatement.arg(searchSuggestionSources(collection, QStringLiteral(" UNION "))).toUtf8();
    return Success;
}

// Runs the query on a connection of its own, opened and removed within the call. Qt ties a
// connection to the thread that created it, so this can run on a thread other than the one that
// prepared the query.
int DBManager::ReadSearchSuggestions(const SuggestionsQuery& query, QStringList& suggestions)
{
    // Gives each call its own connection name, also when calls overlap; Qt would replace an
    // existing connection added under the same name.
    static std::atomic<int> serial { 0 };
    suggestions.clear();
    // The path is put in last, so a % sign in it is not taken for a place mark.
    const QString name = QStringLiteral("suggestions %1 of %2").arg(++serial).arg(query.databasePath);
    bool read = false;
    {
        QSqlDatabase database = CollectionConnection::add(name, query.databasePath);
        if (CollectionConnection::open(database)) {
            QSqlQuery rows(database);
            // Rows are read once from first to last, so Qt need not keep earlier ones.
            rows.setForwardOnly(true);
            read = rows.exec(QString::fromUtf8(query.statement));
            while (read && rows.next())
                suggestions.append(rows.value(0).toString());
        }
        database.close();
    }
    // Stands outside the block so that the query and the database handle are gone by now; Qt warns
    // when a connection is removed while still in use.
    QSqlDatabase::removeDatabase(name);
    sortSuggestions(suggestions);
    return read && !suggestions.isEmpty() ? Success : Failure;
}

// The suggestions' statement without the distinct sets, stopping at the first word.
bool DBManager::HasSearchSuggestions(const QUuid& collection)
{
    // A collection that cannot be opened gives false, the same as one without words.
    const OpenedCollection opened = openCollection(collection);
    if (!opened.isOpen())
        return false;
    const QByteArray statement
        = AnySuggestionStatement.arg(searchSuggestionSources(collection, QStringLiteral(" UNION ALL ")))
              .toUtf8();
    return DBManagerPrivate::keptAnswer<bool>(
        opened.database, statement, [](DB::PreparedStatement& rows, bool& any) {
            any = rows.next();
            return rows.isValid();
        });
}

// Collects every chip with a name or code equal to `colorName`, ordered by the priority of its
// collection. It runs on the system-wide collection's connection, and no hit, like an empty name,
// is a Success with no entries.
int DBManager::SearchForCapsureColorEntries(const QString& colorName, QVector<DB::ColorEntry>& entries)
{
    entries.clear();
    QSqlDatabase database;
    QSqlQuery query;
    const int result = prepareCollectionQuery(DBStructure::SystemWideCollectionUuid, query, &database);
    if (result != Success)
        return result;
    // An empty name would match every empty name slot.
    if (colorName.isEmpty())
        return Success;
    if (!UnicodeUpper::registerOn(database))
        return Failure;

    QStringList columns = folded(QStringLiteral("R"), nameColumns(s_row_name_search_order));
    columns.append(FoldedColumn.arg(QStringLiteral("R.") + CodeColumn));
    if (!query.prepare(CapsureStatement.arg(columns.join(QStringLiteral(", ")))))
        return Failure;
    // Bound as given, unlike in SearchForPhrase, because this statement applies UNICODE_UPPER to
    // the name as well as to the columns.
    query.bindValue(ColorNamePlaceholder, colorName);
    if (!query.exec())
        return Failure;
    while (query.next())
        entries.append(DB::ColorEntry(query.record()));
    return Success;
}

int DBManager::GetCapsurableCollectionIdsInOrder(QVector<long long>& collectionIds)
{
    collectionIds.clear();
    QSqlQuery query;
    const int result = prepareCollectionQuery(DBStructure::SystemWideCollectionUuid, query);
    if (result != Success)
        return result;
    if (!query.exec(CapsureCollectionsStatement))
        return Failure;
    // The id is taken by position from a SELECT *, so it must remain the first column of
    // CAPSURE_COLLECTION_IDS_BY_PRIORITY. Ids are kept in the order the rows arrive, with no
    // sorting here.
    while (query.next())
        collectionIds.append(query.value(0).toLongLong());
    return Success;
}

} // namespace Quarel
