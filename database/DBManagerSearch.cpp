// DBManager: phrase search, search suggestions and the exchange-file (device) search.

#include "database/DBManager.h"
#include "database/DBManager_p.h"

#include "database/CollectionConnection.h"
#include "database/ColumnReader.h"
#include "database/DBStructure.h"
#include "database/UnicodeUpper.h"

#include <QSet>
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
const QString NoCardHit = QStringLiteral("0");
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

// The names searched at once, folded as UNICODE_UPPER folds, each at the position of its first
// occurrence; a table of the connection's own temporary database, emptied after each search.
const QString CreateCapsureNames = QStringLiteral(
    "CREATE TEMP TABLE IF NOT EXISTS CAPSURE_NAMES (POSITION INTEGER PRIMARY KEY, NAME TEXT NOT NULL)");
const QString IndexCapsureNames
    = QStringLiteral("CREATE INDEX IF NOT EXISTS temp.IX_CAPSURE_NAMES ON CAPSURE_NAMES (NAME)");
const QString ClearCapsureNames = QStringLiteral("DELETE FROM temp.CAPSURE_NAMES");
const QByteArray InsertCapsureName("INSERT INTO temp.CAPSURE_NAMES (POSITION, NAME) VALUES (?, ?)");
// %1 the column list: one lookup of the names' index per folded column of each chip.
const QString CapsureStatement
    = QStringLiteral("SELECT N.POSITION, R.*, M.COLLECTION_ID FROM \"ROW\" R JOIN PAGE P ON R.PAGE_ID = P.ID "
                     "JOIN COLLECTION_PAGE_MAP M ON M.PAGE_ID = P.ID "
                     "JOIN CAPSURE_COLLECTION_IDS_BY_PRIORITY V ON V.COLLECTION_ID = M.COLLECTION_ID "
                     "JOIN temp.CAPSURE_NAMES N ON N.NAME IN (%1) "
                     "ORDER BY N.POSITION, V.PRIORITY ASC, M.COLLECTION_ID, R.PAGE_ID, R.ID");
const QString PositionColumn = QStringLiteral("POSITION");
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
    QStringList columns;
    for (const long long slot : order) {
        if (slot >= 0 && slot < DB::ColumnReader::SlotCount)
            columns.append(NameColumn.arg(slot));
    }
    return columns;
}

QStringList folded(const QString& alias, const QStringList& columns)
{
    QStringList result;
    for (const QString& column : columns)
        result.append(FoldedColumn.arg(alias + QLatin1Char('.') + column));
    return result;
}

int toIntOrZero(const QVariant& value)
{
    bool ok = false;
    const int number = value.toInt(&ok);
    return ok ? number : 0;
}

} // namespace

using DBManagerPrivate::prepareCollectionQuery;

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
    if (!UnicodeUpper::registerOn(database))
        return Failure;

    const QStringList cardColumns = folded(QStringLiteral("P"), nameColumns(s_page_name_search_order));
    QStringList hitColumns = cardColumns;
    hitColumns += folded(QStringLiteral("R"), nameColumns(s_row_name_search_order));
    hitColumns.append(FoldedColumn.arg(QStringLiteral("R.") + CodeColumn));
    const QString isPage
        = cardColumns.isEmpty() ? NoCardHit : CardHitExpression.arg(cardColumns.join(QLatin1Char(',')));
    const QString statement = PhraseStatement.arg(isPage)
                                  .arg(GetCollectionIdByUuid(collection))
                                  .arg(hitColumns.join(QLatin1Char(',')));

    if (!query.prepare(statement))
        return Failure;
    query.bindValue(PhrasePlaceholder, phrase.toUpper());
    if (!query.exec())
        return Failure;
    if (!query.next())
        return NothingQualifies;

    pageIndex = toIntOrZero(query.value(QStringLiteral("PAGE_INDEX")));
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
    const qint64 collectionId = GetCollectionIdByUuid(collection);
    QStringList sources;
    for (const QString& column : nameColumns(s_page_name_search_order))
        sources.append(CardNamesSource.arg(column).arg(collectionId));
    QStringList chipColumns = nameColumns(s_row_name_search_order);
    chipColumns.append(CodeColumn);
    for (const QString& column : chipColumns)
        sources.append(ChipColumnsSource.arg(column).arg(collectionId));
    return sources.join(glue);
}

namespace {

// Suggestions sorted without regard to case.
void sortSuggestions(QStringList& words)
{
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
    const QByteArray statement
        = SuggestionsStatement.arg(searchSuggestionSources(collection, QStringLiteral(" UNION "))).toUtf8();
    suggestions = DBManagerPrivate::keptAnswer<QStringList>(
        opened.database, statement, [](DB::PreparedStatement& rows, QStringList& words) {
            while (rows.next())
                words.append(DB::StatementRow::driverValue(rows.handle(), 0).toString());
            sortSuggestions(words);
            return rows.isValid();
        });
    return suggestions.isEmpty() ? Failure : Success;
}

int DBManager::GetSearchSuggestionsQuery(const QUuid& collection, SuggestionsQuery& query)
{
    query = SuggestionsQuery();
    const int result = EnsureCollectionLoaded(collection);
    if (result != Success)
        return result;
    query.databasePath = s_installed_collections.value(collection).pathAndSystemId.first;
    query.statement
        = SuggestionsStatement.arg(searchSuggestionSources(collection, QStringLiteral(" UNION "))).toUtf8();
    return Success;
}

int DBManager::ReadSearchSuggestions(const SuggestionsQuery& query, QStringList& suggestions)
{
    static std::atomic<int> serial { 0 };
    suggestions.clear();
    const QString name = QStringLiteral("suggestions %1 of %2").arg(++serial).arg(query.databasePath);
    bool read = false;
    {
        QSqlDatabase database = CollectionConnection::add(name, query.databasePath);
        if (CollectionConnection::open(database)) {
            QSqlQuery rows(database);
            rows.setForwardOnly(true);
            read = rows.exec(QString::fromUtf8(query.statement));
            while (read && rows.next())
                suggestions.append(rows.value(0).toString());
        }
        database.close();
    }
    QSqlDatabase::removeDatabase(name);
    sortSuggestions(suggestions);
    return read && !suggestions.isEmpty() ? Success : Failure;
}

// The suggestions' statement without the distinct sets, stopping at the first word.
bool DBManager::HasSearchSuggestions(const QUuid& collection)
{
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

int DBManager::SearchForCapsureColorEntries(const QString& colorName, QVector<DB::ColorEntry>& entries)
{
    entries.clear();
    QVector<CapsureMatch> matches;
    const int result = SearchForCapsureColorEntries(QStringList { colorName }, matches);
    for (const CapsureMatch& match : qAsConst(matches))
        entries.append(match.entry);
    return result;
}

namespace {

// Fills the names table in one transaction: each folded name once, at its first position. Empty
// names are left out (an empty name would match every empty name slot). False on a failure.
bool storeCapsureNames(QSqlDatabase& database, const QStringList& colorNames)
{
    QSqlQuery setUp(database);
    if (!setUp.exec(CreateCapsureNames) || !setUp.exec(IndexCapsureNames) || !database.transaction())
        return false;
    bool stored = setUp.exec(ClearCapsureNames);
    QSet<QString> folded;
    for (int i = 0; stored && i < colorNames.size(); ++i) {
        const QString name = colorNames.at(i).toUpper(); // as UNICODE_UPPER folds
        if (name.isEmpty() || folded.contains(name))
            continue;
        folded.insert(name);
        // The kept statement, reset for each row when the handle goes.
        DB::PreparedStatement insert(database, InsertCapsureName);
        insert.bind(1, i);
        insert.bind(2, name);
        insert.next();
        stored = insert.isValid() && !insert.failed();
    }
    if (!stored) {
        database.rollback();
        return false;
    }
    return database.commit();
}

} // namespace

int DBManager::SearchForCapsureColorEntries(const QStringList& colorNames, QVector<CapsureMatch>& matches)
{
    matches.clear();
    QSqlDatabase database;
    QSqlQuery query;
    const int result = prepareCollectionQuery(DBStructure::SystemWideCollectionUuid, query, &database);
    if (result != Success)
        return result;
    if (std::all_of(
            colorNames.cbegin(), colorNames.cend(), [](const QString& name) { return name.isEmpty(); }))
        return Success;
    if (!UnicodeUpper::registerOn(database) || !storeCapsureNames(database, colorNames))
        return Failure;

    QStringList columns = folded(QStringLiteral("R"), nameColumns(s_row_name_search_order));
    columns.append(FoldedColumn.arg(QStringLiteral("R.") + CodeColumn));
    const bool executed = query.exec(CapsureStatement.arg(columns.join(QStringLiteral(", "))));
    QSet<QPair<qint64, qint64>> found; // collection id and chip id
    while (executed && query.next()) {
        QSqlRecord record = query.record();
        const int position = record.value(PositionColumn).toInt();
        record.remove(record.indexOf(PositionColumn));
        CapsureMatch match { position, DB::ColorEntry(record) };
        if (!found.contains({ match.entry.collectionId, match.entry.id })) {
            found.insert({ match.entry.collectionId, match.entry.id });
            matches.append(match);
        }
    }
    QSqlQuery(database).exec(ClearCapsureNames);
    return executed ? Success : Failure;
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
    while (query.next())
        collectionIds.append(query.value(0).toLongLong());
    return Success;
}

} // namespace Quarel
