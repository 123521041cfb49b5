// DBManager: card navigation under the mood filter and exterior flag, segments and mood tests.

#include "database/DBManager.h"
#include "database/DBManager_p.h"

#include "database/ColorPage.h"
#include "database/PreparedStatement.h"

#include <algorithm>
#include <utility>

namespace Quarel {

using DBManagerPrivate::openCollection;
using DBManagerPrivate::OpenedCollection;

namespace {

// %1 the collection id. The distinct segments of all cards, each kept when a card of the
// collection has it ("IS": NULL too, and 2 as 2.0 as DISTINCT does): the same values as
// the distinct segments of the collection's cards, without walking all of its cards.
const QString SegmentsStatement = QStringLiteral(
    "SELECT S.SEGMENT FROM (SELECT DISTINCT SEGMENT FROM PAGE) S WHERE EXISTS (SELECT 1 FROM PAGE P "
    "JOIN COLLECTION_PAGE_MAP CMAP ON P.ID = CMAP.PAGE_ID WHERE P.SEGMENT IS S.SEGMENT AND "
    "+CMAP.COLLECTION_ID = %1)");
// %1 the collection id, %2 the mood; an exterior condition follows.
const QString CardsWithMoodStatement
    = QStringLiteral("SELECT COUNT(*) FROM PAGE P JOIN COLLECTION_PAGE_MAP CMAP ON P.ID = CMAP.PAGE_ID "
                     "WHERE CMAP.COLLECTION_ID = %1 AND P.MOOD = %2");
const QString InteriorOnly = QStringLiteral(" AND P.EXTERIOR = 0");
const QString ExteriorOnly = QStringLiteral(" AND P.EXTERIOR = 1");

// Fragments of the card searches, joined in order.
const QString SelectColumns = QStringLiteral(" SELECT %1 ");
// %1 the collection id. Cards without a map entry of the collection drop out. The unary
// "+" keeps the planner from driving the search by the collection's map entries (every
// card of the collection, then a sort): it walks the page-index or segment index
// instead and stops at the first qualifying card.
const QString CardsOfCollection = QStringLiteral(
    " FROM PAGE P LEFT JOIN COLLECTION_PAGE_MAP CMAP ON P.ID = CMAP.PAGE_ID WHERE +CMAP.COLLECTION_ID = %1 ");
// Left open: %1 an operator, %2 a number.
const QString PageIndexComparison = QStringLiteral(" AND P.PAGE_INDEX %1 %2 ");
const QString SegmentComparison = QStringLiteral(" AND P.SEGMENT %1 %2 ");
const QString ExteriorCards = QStringLiteral(" AND P.EXTERIOR = 1 ");
const QString MoodEquals = QStringLiteral(" AND P.MOOD = %1 ");
const QString MoodNeitherOf = QStringLiteral(" AND P.MOOD != %1 AND P.MOOD != %2 ");
const QString ByPageIndexAscending = QStringLiteral(" ORDER BY P.PAGE_INDEX ASC LIMIT 1 ");
const QString ByPageIndexDescending = QStringLiteral(" ORDER BY P.PAGE_INDEX DESC LIMIT 1 ");
const QString BySegmentAndPageIndex = QStringLiteral(" ORDER BY P.SEGMENT ASC, P.PAGE_INDEX ASC LIMIT 1 ");

const QString CardColumns = QStringLiteral("P.*");
const QString PageIndexColumn = QStringLiteral("P.PAGE_INDEX");
const QString SegmentColumn = QStringLiteral("P.SEGMENT");

const char* const Above = ">";
const char* const Below = "<";
const char* const AtOrAbove = ">=";

// Off-white and neutral cards, left out under "all moods".
QString moodNeitherOffWhiteNorNeutral()
{
    return MoodNeitherOf.arg(int(MoodOffWhite)).arg(int(MoodNeutral));
}

// The value each try compares with, bound in place of the open number.
const QString BoundValue = QStringLiteral("?1");

// The two tries of a search: the first fills the open comparison with `firstTry`, the
// wrap with `secondTry`, each prepared once per connection with the value bound. Reads
// the first row found through `read`; false when neither try finds one.
template <typename Read>
bool firstRowOfTwoTries(const QSqlDatabase& database, const QString& statement, const char* firstTry,
    const char* secondTry, int value, Read read)
{
    for (const char* comparison : { firstTry, secondTry }) {
        DB::PreparedStatement search(
            database, statement.arg(QLatin1String(comparison)).arg(BoundValue).toUtf8());
        search.bind(1, value);
        if (search.next()) {
            read(search);
            return true;
        }
    }
    return false;
}

// Fills the open comparison so that it admits every card whose page index (or segment)
// is not NULL: the union of the two tries of any search, and more. A range, so that the
// planner walks the same index as the searches.
const char* const MinusInfinity = "-1e999";

// Whether any card passes the search's filter; a search whose filter no card passes
// finds nothing, whatever the number it compares with.
bool anyCardPasses(const QSqlDatabase& database, const QString& search)
{
    const QByteArray statement
        = search.arg(QLatin1String(AtOrAbove)).arg(QLatin1String(MinusInfinity)).toUtf8();
    return DBManagerPrivate::keptAnswer<bool>(
        database, statement, [](DB::PreparedStatement& prepared, bool& passes) {
            passes = prepared.next();
            return prepared.isValid();
        });
}

// Reads the first column as a number, as the driver's value converts.
int firstColumn(const DB::PreparedStatement& statement)
{
    return DB::StatementRow::driverValue(statement.handle(), 0).toInt();
}

const char* rollTry(Direction direction)
{
    return direction == DirectionForward ? Above : Below;
}

const char* wrapTry(Direction direction)
{
    return direction == DirectionForward ? Below : Above;
}

} // namespace

QString DBManager::BuildFindCardByIndexQuery(
    const QUuid& collection, const QString& columns, Direction direction, Mood mood, bool exterior)
{
    QString statement = SelectColumns.arg(columns) + CardsOfCollection.arg(GetCollectionIdByUuid(collection))
        + PageIndexComparison;
    if (mood == MoodAll)
        statement += exterior ? ExteriorCards : moodNeitherOffWhiteNorNeutral();
    else
        statement += MoodEquals.arg(int(mood)) + (exterior ? ExteriorCards : QString());
    return statement + (direction == DirectionForward ? ByPageIndexAscending : ByPageIndexDescending);
}

QString DBManager::BuildFindFirstCardInSegmentQuery(
    const QUuid& collection, const QString& columns, Mood mood, bool exterior)
{
    QString statement = SelectColumns.arg(columns) + CardsOfCollection.arg(GetCollectionIdByUuid(collection))
        + SegmentComparison;
    statement += mood == MoodAll ? moodNeitherOffWhiteNorNeutral() : MoodEquals.arg(int(mood));
    if (exterior)
        statement += ExteriorCards;
    return statement + BySegmentAndPageIndex;
}

int DBManager::FindNextCardByIndex(const QUuid& collection, int pageIndex, Direction direction, Mood mood,
    bool exterior, DB::ColorPage& card)
{
    const OpenedCollection opened = openCollection(collection);
    if (!opened.isOpen())
        return opened.result;
    const QString statement = BuildFindCardByIndexQuery(collection, CardColumns, direction, mood, exterior);
    DB::ColorPage found;
    if (!anyCardPasses(opened.database, statement)
        || !firstRowOfTwoTries(opened.database, statement, rollTry(direction), wrapTry(direction), pageIndex,
            [&](const DB::PreparedStatement& row) {
                // Inside the search's read transaction.
                found = DB::ColorPage(row.row(DB::ColorPage::columns()));
                appendChipsOfCard(opened.database, opened.id, found);
            }))
        return NothingQualifies;
    card = std::move(found);
    return Success;
}

int DBManager::FindNextCardByIndex(
    const QUuid& collection, int pageIndex, Direction direction, Mood mood, bool exterior, int& nextPageIndex)
{
    const OpenedCollection opened = openCollection(collection);
    if (!opened.isOpen())
        return opened.result;
    const QString statement
        = BuildFindCardByIndexQuery(collection, PageIndexColumn, direction, mood, exterior);
    if (!anyCardPasses(opened.database, statement)
        || !firstRowOfTwoTries(opened.database, statement, rollTry(direction), wrapTry(direction), pageIndex,
            [&nextPageIndex](const DB::PreparedStatement& row) { nextPageIndex = firstColumn(row); }))
        return NothingQualifies;
    return Success;
}

int DBManager::FindFirstCardInSegment(
    const QUuid& collection, int segment, Mood mood, bool exterior, int& pageIndex)
{
    pageIndex = -1;
    const OpenedCollection opened = openCollection(collection);
    if (!opened.isOpen())
        return opened.result;
    const QString statement = BuildFindFirstCardInSegmentQuery(collection, PageIndexColumn, mood, exterior);
    if (!anyCardPasses(opened.database, statement)
        || !firstRowOfTwoTries(opened.database, statement, AtOrAbove, Below, segment,
            [&pageIndex](const DB::PreparedStatement& row) { pageIndex = firstColumn(row); }))
        return NothingQualifies;
    return Success;
}

int DBManager::FindFirstCardInSegment(
    const QUuid& collection, int segment, Mood mood, bool exterior, DB::ColorPage& card)
{
    const OpenedCollection opened = openCollection(collection);
    if (!opened.isOpen())
        return opened.result;
    const QString statement = BuildFindFirstCardInSegmentQuery(collection, CardColumns, mood, exterior);
    DB::ColorPage found;
    if (!anyCardPasses(opened.database, statement)
        || !firstRowOfTwoTries(
            opened.database, statement, AtOrAbove, Below, segment, [&](const DB::PreparedStatement& row) {
                found = DB::ColorPage(row.row(DB::ColorPage::columns()));
                appendChipsOfCard(opened.database, opened.id, found);
            }))
        return NothingQualifies;
    card = std::move(found);
    return Success;
}

int DBManager::FindFirstCardInSegmentAndCorrectSegmentIfNecessary(
    const QUuid& collection, int segment, Mood mood, bool exterior, int& correctedSegment)
{
    correctedSegment = segment;
    const OpenedCollection opened = openCollection(collection);
    if (!opened.isOpen())
        return opened.result;
    const QString statement = BuildFindFirstCardInSegmentQuery(collection, SegmentColumn, mood, exterior);
    if (!anyCardPasses(opened.database, statement)
        || !firstRowOfTwoTries(opened.database, statement, AtOrAbove, Below, segment,
            [&correctedSegment](const DB::PreparedStatement& row) { correctedSegment = firstColumn(row); }))
        return NothingQualifies;
    return Success;
}

// Kept per collection, as the mood tests below (see DBManagerPrivate::keptAnswer).
int DBManager::GetValidSegments(const QUuid& collection, QVector<int>& segments)
{
    segments.clear();
    const OpenedCollection opened = openCollection(collection);
    if (!opened.isOpen())
        return opened.result;
    const QByteArray statement = SegmentsStatement.arg(opened.id).toUtf8();
    segments = DBManagerPrivate::keptAnswer<QVector<int>>(
        opened.database, statement, [](DB::PreparedStatement& rows, QVector<int>& found) {
            // A value that is no number gives 0.
            while (rows.next())
                found.append(firstColumn(rows));
            std::sort(found.begin(), found.end());
            return rows.isValid();
        });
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
    const OpenedCollection opened = openCollection(collection);
    if (!opened.isOpen())
        return false;
    const QByteArray statement
        = (CardsWithMoodStatement.arg(opened.id).arg(int(mood)) + exteriorCondition).toUtf8();
    return DBManagerPrivate::keptAnswer<bool>(
        opened.database, statement, [](DB::PreparedStatement& count, bool& any) {
            if (!count.next())
                return count.isValid();
            bool isNumber = false;
            any = DB::StatementRow::driverValue(count.handle(), 0).toInt(&isNumber) != 0 && isNumber;
            return true;
        });
}

} // namespace Quarel
