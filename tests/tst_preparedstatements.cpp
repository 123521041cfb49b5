// Card and chip loads through statements prepared once per connection read what the
// record-based reading of the same rows reads: the reference below runs the statements
// with their values spelled out through QSqlQuery and builds records from QSqlRecord.

#include "colour/ColorMatchEntry.h"
#include "config/CollectionSettings.h"
#include "config/Settings.h"
#include "config/Theme.h"
#include "database/CollectionConnection.h"
#include "database/ColorEntry.h"
#include "database/ColorMatchTable.h"
#include "database/ColorPage.h"
#include "database/ColumnReader.h"
#include "database/DBManager.h"
#include "database/PreparedStatement.h"

#include "collectionbuilder/CollectionBuilder.h"
#include "support/LookupFolderScope.h"
#include "support/TestFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QProcess>
#include <QSettings>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <random>

using namespace Quarel;
using Quarel::Tools::CollectionBuilder;

namespace {

// Record ids matter beside the uuids because the reference statements filter on the numeric
// COLLECTION_ID, while the DBManager calls are given the uuid. Both must name the same collection
// for a comparison to mean something.
const QUuid Generated(QStringLiteral("{9a000000-0000-0000-0000-00000000009a}"));
// Not written by initTestCase: replacedFileIsReadAfterReconnecting creates this collection in
// replaced.db and later writes that file a second time.
const QUuid Other(QStringLiteral("{9b000000-0000-0000-0000-00000000009b}"));
constexpr qint64 GeneratedId = 3;
constexpr qint64 OtherId = 4;
// One card of segment 1 without mood, in a file of its own.
const QUuid Third(QStringLiteral("{9d000000-0000-0000-0000-00000000009d}"));
constexpr qint64 ThirdId = 5;
// Generated cards get page index 1 to 40 and ids 501 to 540. The random updates in writeGenerated
// and the loop bounds of the comparisons are derived from this number.
constexpr int CardCount = 40;
// A fixed seed gives the same cards on each run with the same standard library, so a failing
// comparison can be repeated.
constexpr unsigned Seed = 2511;

// Values of every storage class and of the conversions between them, for any column.
const QStringList OddValues { "NULL", "2.5", "-2.5", "'12'", "'abc'", "''", "' 7 '", "x'4142'", "4294967297",
    "1e20", "'Grün'", "-0.0", "'3.9'", "7" };

// The statements of the reference, values spelled out as the record-based reading did.
const QString CardByIndex
    = QStringLiteral("SELECT P.* FROM PAGE P JOIN COLLECTION_PAGE_MAP CMAP ON P.ID = CMAP.PAGE_ID "
                     "WHERE +CMAP.COLLECTION_ID = %1 AND P.PAGE_INDEX = %2");
// QString::arg fills the lowest numbered marker first, so the first argument is the card id
// although %2 stands earlier in the text. The collection id is selected as a constant, which gives
// the record a COLLECTION_ID column without a join.
const QString ChipsOfCard
    = QStringLiteral("SELECT R.*, %2 AS COLLECTION_ID FROM \"ROW\" R WHERE R.PAGE_ID = %1");
// %1 the card's record id, %2 the collection id.
const QString ChipsOfMappedCard = QStringLiteral(
    "SELECT R.*, CMAP.COLLECTION_ID FROM \"ROW\" R JOIN PAGE P ON R.PAGE_ID = P.ID "
    "JOIN COLLECTION_PAGE_MAP CMAP ON P.ID = CMAP.PAGE_ID WHERE +CMAP.COLLECTION_ID = %2 AND R.PAGE_ID = %1");
// The order of arguments is the reverse of ChipsOfCard: the collection id comes first, then the
// chip's own record id.
const QString ChipById = QStringLiteral("SELECT R.*, %1 AS COLLECTION_ID FROM \"ROW\" R WHERE R.ID = %2");

// Compares bit patterns, not values: 0.0 == -0.0 is true although the sign bits differ, and a NaN
// is not equal to itself. A reading that lost the sign of zero would pass a plain comparison and
// fails here.
bool sameDouble(double left, double right)
{
    return std::memcmp(&left, &right, sizeof(double)) == 0;
}

// Flattens a chip into one line so that QCOMPARE prints both sides in full when they differ.
// Seventeen significant digits are enough to tell two different finite doubles apart.
QString describe(const DB::ColorEntry& chip)
{
    return QStringList { QString::number(chip.id), QString::number(chip.collectionId),
        QString::number(chip.pageId), QString::number(chip.rowIndex), chip.code,
        QString::number(chip.segment), QString::number(chip.red), QString::number(chip.green),
        QString::number(chip.blue), QString::number(chip.L, 'g', 17), QString::number(chip.a, 'g', 17),
        QString::number(chip.b, 'g', 17), QString::number(chip.isMto), QString::number(chip.neutral),
        QString::number(chip.white), QString::number(int(chip.mood)), QString::number(chip.schemePos),
        QString::number(chip.nSchemePos), chip.names.join(QLatin1Char('|')),
        chip.extras.join(QLatin1Char('|')) }
        .join(QLatin1Char(';'));
}

// Adds to the text comparison what the text can't show: the exact bits of the Lab values, and
// whether the code is null or just empty, since both join as nothing between the semicolons.
bool sameChip(const DB::ColorEntry& left, const DB::ColorEntry& right)
{
    return describe(left) == describe(right) && sameDouble(left.L, right.L) && sameDouble(left.a, right.a)
        && sameDouble(left.b, right.b) && left.code.isNull() == right.code.isNull();
}

// The card's own fields form the first line and the chips follow in list order, one line after
// another. Two cards with the same chips in a different order therefore describe differently, so
// comparing descriptions checks the sorting too.
QString describe(const DB::ColorPage& card)
{
    QStringList parts { QString::number(card.id), QString::number(card.pageIndex),
        QString::number(card.segment), QString::number(card.exterior), QString::number(int(card.mood)),
        card.names.join(QLatin1Char('|')), card.extras.join(QLatin1Char('|')) };
    for (const DB::ColorEntry& chip : card.chips)
        parts << describe(chip);
    return parts.join(QLatin1Char('\n'));
}

// The chips of the card, as the record-based reading appended them.
void appendReferenceChips(const QSqlDatabase& database, qint64 collectionId, DB::ColorPage& card,
    const QString& statement = ChipsOfCard)
{
    QSqlQuery chips(database);
    // The rows are walked once from first to last, so the driver need not cache them for moving
    // back.
    chips.setForwardOnly(true);
    // Both chip statements take the card id as %1 and the collection id as %2, which lets callers
    // swap one for the other. If the statement fails, no chips are added and the comparison with a
    // card that has chips shows it.
    if (chips.exec(statement.arg(card.id).arg(collectionId))) {
        while (chips.next())
            card.chips.append(DB::ColorEntry(chips.record()));
    }
    // std::sort is not stable, so chips with the same row index may change places. The outcome
    // depends on the order in which the rows arrived, so changing a chip statement in a way that
    // alters that order can change the expected card.
    std::sort(card.chips.begin(), card.chips.end(), DBManager::RowOrder());
}

// The record-based card load: the card by page index with its chips in row order.
bool referenceCard(const QSqlDatabase& database, qint64 collectionId, int pageIndex, DB::ColorPage& card)
{
    QSqlQuery query(database);
    query.setForwardOnly(true);
    // Several cards can share a page index after the random updates, for example two with index 7;
    // the first row returned counts. When there is none, the function returns false and leaves the
    // card as it was. In SQLite the unary plus before COLLECTION_ID keeps that condition from
    // being answered through an index.
    if (!query.exec(CardByIndex.arg(collectionId).arg(pageIndex)) || !query.next())
        return false;
    card = DB::ColorPage(query.record());
    appendReferenceChips(database, collectionId, card);
    return true;
}

// The first row of the search's two tries, as the record-based reading ran them.
bool firstOfTwoTries(const QSqlDatabase& database, const QString& statement, const char* firstTry,
    const char* secondTry, int value, DB::ColorPage& card)
{
    // The second comparison runs only when the first one yields no row. This is how a search that
    // reaches the end of the collection goes on from the other side.
    for (const char* comparison : { firstTry, secondTry }) {
        QSqlQuery query(database);
        query.setForwardOnly(true);
        // The comparison sign is put into the text because an operator can't be bound as a value.
        // A statement that fails counts as a try without a row.
        if (query.exec(statement.arg(QLatin1String(comparison)).arg(value)) && query.next()) {
            card = DB::ColorPage(query.record());
            // The chips are given the record id of the generated collection, so this helper and
            // the two searches built on it serve that collection alone.
            appendReferenceChips(database, GeneratedId, card);
            return true;
        }
    }
    return false;
}

// Forward looks for a greater page index first and then for a smaller one, backward the other way
// round. From index 40 going forward, "> 40" normally matches nothing and "< 40" supplies the
// card. The statement text comes from DBManager itself, so what is compared is the running and
// reading of it, not its wording.
bool referenceRoll(const QSqlDatabase& database, int pageIndex, Direction direction, Mood mood, bool exterior,
    const QString& columns, DB::ColorPage& card)
{
    const QString statement
        = DBManager::BuildFindCardByIndexQuery(Generated, columns, direction, mood, exterior);
    return direction == DirectionForward ? firstOfTwoTries(database, statement, ">", "<", pageIndex, card)
                                         : firstOfTwoTries(database, statement, "<", ">", pageIndex, card);
}

// The first try includes the segment asked for, so a card of exactly that segment is eligible
// before the search moves on to higher segments and, failing those, to lower ones.
bool referenceSegment(
    const QSqlDatabase& database, int segment, Mood mood, bool exterior, DB::ColorPage& card)
{
    const QString statement
        = DBManager::BuildFindFirstCardInSegmentQuery(Generated, QStringLiteral("P.*"), mood, exterior);
    return firstOfTwoTries(database, statement, ">=", "<", segment, card);
}

// The result code is dropped. A caller that needs to know whether it worked asks isOpen(), which
// is false for the default-constructed database this starts from.
QSqlDatabase connectionOf(const QUuid& collection)
{
    QSqlDatabase database;
    DBManager::GetCollectionDatabase(collection, database);
    return database;
}

// This executable run as a child that does one piece of database work (see databaseWork).
const char* const ChildArgument = "--database-work";
// The text that follows the name of the check and ": " in the child's error output.
// statementsOnlyOnTheUiThread compares whole lines built from it, so it has to match the message
// of the thread check letter for letter.
const QByteArray OffUiThreadMessage = QByteArrayLiteral("called on a thread other than the UI thread");
// Applies to one child, that is to one data row, not to the whole series.
constexpr int ChildTimeoutMs = 30000;

// Runs the work on a new thread and blocks the caller until it has ended. Work that needs the
// calling thread's event loop would therefore wait forever.
bool onWorkerThread(const std::function<bool()>& work)
{
    bool done = false;
    // QThread::create hands ownership of the thread object to the caller; the unique_ptr deletes
    // it on return, after wait() has seen the thread finish.
    std::unique_ptr<QThread> worker(QThread::create([&] { done = work(); }));
    worker->start();
    // The order matters: wait() returns once the worker is through, and only then may its result
    // be read. Reading the flag first would race with the worker writing it.
    return worker->wait() && done;
}

// A statement prepared on a connection of the calling thread's own.
bool statementOnOwnConnection(const QString& path)
{
    // The connection name is fixed, which works because a process does one piece of work and so
    // adds this connection once.
    QSqlDatabase database = CollectionConnection::add(QStringLiteral("own connection"), path);
    if (!CollectionConnection::open(database))
        return false;
    // On a worker this is where the process is expected to end. The data row names
    // DB::PreparedStatement as the first check reached, so adding and opening the connection above
    // must pass without one. Being declared after the database, the statement is also destroyed
    // before it.
    DB::PreparedStatement statement(database, QByteArrayLiteral("SELECT 1"));
    return statement.next();
}

// Calls on a worker once the registry, the last used collection and the preferred font family were
// filled here; each reaches its own check first and, unchecked, answers as it does here.
bool warmCallOnWorker(const QString& work)
{
    // The two strings are declared ahead of the table because its functions capture them by
    // reference. They are still empty when the table is built and get their values further down,
    // before a function runs.
    QString systemId;
    QString family;
    const std::map<QString, std::function<bool()>> calls {
        { "registry asked on a worker",
            [] { return DBManager::HasInstalledCollections() == DBManager::CollectionsInstalled; } },
        { "collection order read on a worker",
            [] { return DBManager::GetInstalledCollectionUuidsInOrder().contains(Generated); } },
        { "uuid by id read on a worker",
            [] { return DBManager::GetCollectionUuidById(GeneratedId) == Generated; } },
        { "uuid by system id read on a worker",
            [&systemId] {
                QUuid collection;
                return DBManager::GetCollectionUuidBySystemId(systemId, collection) == DBManager::Success
                    && collection == Generated;
            } },
        { "name orders reset on a worker",
            [] {
                // A call without a result reports true, which is reached only when no check ended
                // the process first. Exit code 0 then makes the parent's comparison fail for a row
                // that expects a check.
                DBManager::selectedCollectionChanged(Generated);
                return true;
            } },
        { "last used collection read on a worker",
            [] { return Settings::uuidOfLastUsedCollection() == Generated; } },
        { "host key set on a worker",
            [] {
                Settings::setHostApplicationKey(QStringLiteral("host"));
                return true;
            } },
        { "settings store read on a worker", [] { return Settings::hasUuidOfLastUsedCollection(); } },
        { "preferred font family read on a worker",
            [&family] { return Theme::preferredFontFamily() == family; } },
        { "theme reset on a worker",
            [] {
                Theme::selectedCollectionChanged(Generated);
                return true;
            } },
        { "font families provider set on a worker",
            [] {
                Theme::setInstalledFamiliesProvider({});
                return true;
            } },
    };
    const auto call = calls.find(work);
    // An unknown name of work ends here with false, so a misspelt data row gives exit code 1
    // without a check message and does not pass as a check that was hit. Asking for the installed
    // collections also fills the registry on this thread.
    if (call == calls.end() || DBManager::HasInstalledCollections() != DBManager::CollectionsInstalled)
        return false;
    // Read here and not in the worker's function, so that the worker touches the registry through
    // the one call being examined.
    systemId = DBManager::s_installed_collections.value(Generated).pathAndSystemId.second;
    Settings::setUuidOfLastUsedCollection(Generated);
    // A provider with a fixed answer makes the preferred family independent of the fonts installed
    // on the machine. It is set on this thread because setting it has a thread check of its own.
    Theme::setInstalledFamiliesProvider([] { return QStringList { QStringLiteral("Arial") }; });
    family = Theme::preferredFontFamily();
    // These reads confirm on this thread that the values are in place before the worker asks for
    // them. Without them, a false from the worker could come from a missing value just as well as
    // from the call itself.
    return Settings::uuidOfLastUsedCollection() == Generated && !family.isEmpty()
        && onWorkerThread(call->second);
}

// The work the child is asked for, in the data folder `folder`; exit code 0 when it was done.
int databaseWork(const QString& work, const QString& folder)
{
    // Must be set before the first DBManager call of the child, which starts as a new process and
    // shares nothing with the parent but the files in the folder.
    DBManager::s_preferredLookupFolder = folder;
    // Where Qt honours a path for the native format, this keeps the settings written by the child
    // inside the test folder and away from the user's own. It comes before the work because
    // setPath does not affect QSettings objects that already exist.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder + QStringLiteral("/settings"));
    const QString path = folder + QStringLiteral("/Contents/Resources/generated.db");
    bool done = false;
    if (work == QLatin1String("statement here")) {
        done = statementOnOwnConnection(path);
    } else if (work == QLatin1String("statement on a worker")) {
        // Capturing the path by reference is fine because onWorkerThread returns only after the
        // worker has ended.
        done = onWorkerThread([&path] { return statementOnOwnConnection(path); });
    } else if (work == QLatin1String("collection on a worker")) {
        done = onWorkerThread([] { return connectionOf(Generated).isOpen(); });
    } else if (work == QLatin1String("registry on a worker")) {
        done = onWorkerThread(
            [] { return DBManager::EnsureCollectionLoaded(Generated) == DBManager::Success; });
    } else if (work == QLatin1String("registry filled here, collection on a worker")) {
        // The left side fills the registry on this thread first, so the worker gets past the
        // registry and reaches the check for opening a collection. Swapping the two sides would
        // test something else.
        done = DBManager::HasInstalledCollections() == DBManager::CollectionsInstalled
            && onWorkerThread([] { return connectionOf(Generated).isOpen(); });
    } else if (work == QLatin1String("registry filled on a worker")) {
        // The worker fills a registry of its own, so the shared one is not what brings it to the
        // check in GetInstalledCollections.
        done = onWorkerThread([] {
            DBManager::CollectionRegistry registry;
            return DBManager::GetInstalledCollections(registry, true) == DBManager::Success
                && registry.contains(Generated);
        });
    } else if (work == QLatin1String("warm registry read on a worker")) {
        // Called for its effect of filling the registry; that this worked shows in the id, which
        // must not be negative for the work to count as done.
        DBManager::HasInstalledCollections();
        const qint64 id = DBManager::GetCollectionIdByUuid(Generated);
        done = id >= 0 && onWorkerThread([id] { return DBManager::GetCollectionIdByUuid(Generated) == id; });
    } else if (work == QLatin1String("warm collection settings read on a worker")) {
        // The first call on this thread warms the settings, the second asks for the same value on
        // the worker. Comparing doubles with == is right here, since the same value is expected
        // and not a close one.
        const double angle = CollectionSettings::segmentAngleInRadians(Generated);
        done = onWorkerThread(
            [angle] { return CollectionSettings::segmentAngleInRadians(Generated) == angle; });
    } else if (work == QLatin1String("warm font cache read on a worker")) {
        // The worker must ask with exactly the same arguments, or it would look for a different
        // font than the one made here.
        const QFont font
            = Theme::getFont(QStringLiteral("DejaVu Sans"), 12, Theme::WeightBold, false, 100, 100);
        done = onWorkerThread([&font] {
            return Theme::getFont(QStringLiteral("DejaVu Sans"), 12, Theme::WeightBold, false, 100, 100)
                == font;
        });
    } else if (work == QLatin1String("suggestions on a worker")) {
        // The work is split on purpose: the query is obtained on this thread and just the reading
        // is handed to the worker. The word list is looked at last, after the worker has ended.
        // This is the one piece of worker work whose data row expects no check.
        DBManager::SuggestionsQuery query;
        QStringList words;
        done = DBManager::GetSearchSuggestionsQuery(Generated, query) == DBManager::Success
            && onWorkerThread(
                [&] { return DBManager::ReadSearchSuggestions(query, words) == DBManager::Success; })
            && !words.isEmpty();
    } else {
        // Names not known here go to warmCallOnWorker, which returns false for the ones it does
        // not know either.
        done = warmCallOnWorker(work);
    }
    return done ? 0 : 1;
}

} // namespace

// Qt Test runs initTestCase first and then the slots in the order they are declared. The tests
// share one process, so connections, prepared statements and kept answers carry over from one to
// the next; a few tests close or drop a connection deliberately to start afresh. Most of them
// follow one pattern: read through the reference functions, call DBManager for the same thing,
// then compare the result code and the content. The files in the folder stay in place for the
// child processes of the last test.
class TestPreparedStatements : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void rowReaderMatchesRecordReader_data();
    void rowReaderMatchesRecordReader();
    void cardLoadsEqualRecordReading();
    void searchesEqualRecordReading();
    void chipLookupsEqualRecordReading();
    void keptWholeCollectionAnswersEqualFreshOnes();
    void colorMatchTableReadOnFirstUseAndKept();
    void reopenedConnectionPreparesAnew();
    void replacedFileIsReadAfterReconnecting();
    void statementsOnlyOnTheUiThread_data();
    void statementsOnlyOnTheUiThread();

private:
    // Returns void because the QVERIFY2 macros inside need it. A failed check leaves this function
    // only and is recorded against the test that called it.
    void writeGenerated(const QString& path, unsigned seed);

    // The folder is declared before the lookup scope, so the scope is destroyed first, while the
    // folder still exists.
    TestFolder m_folder;
    LookupFolderScope m_lookup;
};

// Random cards of 0 to 8 chips; every tenth chip and card gets odd values in random columns.
void TestPreparedStatements::writeGenerated(const QString& path, unsigned seed)
{
    // The cards depend on the sequence of draws: inserting or removing one call of random shifts
    // the values of everything generated after it.
    std::mt19937 engine(seed);
    // Both bounds are included, so random(0, 3) has four outcomes.
    const auto random
        = [&engine](int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine); };
    CollectionBuilder builder(path);
    builder.begin();
    builder.addSystemWideCollection();
    builder.addCollection(GeneratedId, Generated, QStringLiteral("Generated"), 1);
    builder.enableCollection(GeneratedId);
    // Chip ids run on across the cards, starting at 1. After the loop this holds one more than the
    // last id given, which is why the updates below draw from 1 to rowId - 1.
    qint64 rowId = 1;
    for (int cardIndex = 1; cardIndex <= CardCount; ++cardIndex) {
        CollectionBuilder::Page page;
        // Ids lie well away from the page indexes: card 7 has id 507. A load that mixed up the two
        // would find nothing instead of finding the wrong card by luck.
        page.id = 500 + cardIndex;
        page.pageIndex = cardIndex;
        page.segment = random(1, 24);
        page.mood = random(0, 7);
        // For a rich card the right side is not evaluated, so no number is drawn. Other tests rely
        // on there being no rich exterior card as their example of a filter nothing passes.
        page.exterior = page.mood != MoodRich && random(0, 1) == 1; // no rich exterior card
        // The null name between two filled ones makes sure that a gap in the name columns is read
        // the same way on both sides.
        page.names = QStringList { QStringLiteral("Card %1").arg(random(0, 999)), QString(), "Zweite" };
        page.extras = QStringList { QString(), QStringLiteral("x%1").arg(cardIndex) };
        builder.addPage(page);
        builder.mapPage(GeneratedId, page.id);
        // A card without chips is a wanted case: loading it must succeed with an empty chip list.
        const int chips = random(0, 8);
        for (int chip = 0; chip < chips; ++chip) {
            CollectionBuilder::Row row;
            row.id = rowId++;
            row.pageId = page.id;
            row.rowIndex = random(1, 4); // ties in row index keep the sort's order
            // About one chip in four has no code, which is what the null check in sameChip is
            // there to compare.
            row.code = random(0, 3) == 0 ? QString() : QStringLiteral("C-%1").arg(row.id);
            row.segment = random(1, 24);
            row.red = random(0, 255);
            row.green = random(0, 255);
            row.blue = random(0, 255);
            // Dividing whole numbers by 100.0 gives values from 0 to 100 in steps of a hundredth,
            // most of which have no exact binary form, so a lossy conversion would show in the
            // bits.
            row.L = random(0, 10000) / 100.0;
            row.A = random(-12800, 12700) / 100.0;
            row.B = random(-12800, 12700) / 100.0;
            row.isMto = random(0, 1) == 1;
            row.neutral = random(0, 1) == 1;
            row.white = random(0, 1) == 1;
            row.mood = random(0, 8);
            row.schemePos = random(-1, 5);
            row.nSchemePos = random(-1, 5);
            row.names = QStringList { QStringLiteral("Chip %1").arg(row.id), QString(), "Ölgrün" };
            row.extras = QStringList { QStringLiteral("e%1").arg(row.id) };
            builder.addRow(row);
        }
    }
    const QStringList chipColumns { "PAGE_ID", "ROW_INDEX", "CODE", "SEGMENT", "RED", "GREEN", "BLUE", "L",
        "A", "B", "IS_MTO", "NEUTRAL", "WHITE", "MOOD", "SCHEME_POS", "NSCHEME_POS", "NAME0", "NAME4",
        "EXTRA0", "EXTRA9" };
    const QStringList cardColumns { "PAGE_INDEX", "SEGMENT", "EXTERIOR", "MOOD", "NAME0", "EXTRA1" };
    // Every third round changes a card and the others a chip, which makes 20 card and 40 chip
    // updates. A row may be hit more than once; for the same column the later value stays.
    for (int i = 0; i < 60; ++i) {
        const bool onCard = i % 3 == 0;
        const QStringList& columns = onCard ? cardColumns : chipColumns;
        const QString column = columns.at(random(0, int(columns.size()) - 1));
        // PAGE_ID and PAGE_INDEX only take values that keep rows findable or drop them cleanly.
        const QString value = OddValues.at(random(0, int(OddValues.size()) - 1));
        // The value is written into the statement and not bound, because the entries are SQL
        // expressions: bound as strings, NULL or x'4142' would be stored as text and the other
        // storage classes would be lost. A PAGE_ID of 7 takes a chip away from its card, since the
        // cards' ids begin at 501.
        const QString statement = onCard ? QStringLiteral("UPDATE PAGE SET %1 = %2 WHERE ID = %3")
                                               .arg(column, value)
                                               .arg(501 + random(0, CardCount - 1))
                                         : QStringLiteral("UPDATE \"ROW\" SET %1 = %2 WHERE ID = %3")
                                               .arg(column, value)
                                               .arg(random(1, int(rowId) - 1));
        QVERIFY2(builder.exec(statement), qPrintable(builder.lastError()));
    }
    // Segments that DISTINCT and IS treat alike or apart: NULL, 2.0 beside 2, text, and a
    // segment only a card of no collection has.
    for (const QString& statement : { QStringLiteral("UPDATE PAGE SET SEGMENT = NULL WHERE ID = 501"),
             QStringLiteral("UPDATE PAGE SET SEGMENT = 2 WHERE ID = 502"),
             QStringLiteral("UPDATE PAGE SET SEGMENT = 2.0 WHERE ID = 503"),
             QStringLiteral("UPDATE PAGE SET SEGMENT = 'abc' WHERE ID = 504"),
             QStringLiteral("INSERT INTO PAGE (ID, PAGE_INDEX, SEGMENT, MOOD) VALUES (999, 999, 99, 1)") })
        QVERIFY2(builder.exec(statement), qPrintable(builder.lastError()));
    // Closes the transaction opened at the start, so the cards and the updates are written
    // together.
    builder.commit();
    QVERIFY2(builder.isOk(), qPrintable(builder.lastError()));
}

void TestPreparedStatements::initTestCase()
{
    // Done before the lookup folder is set, so that the files are complete when DBManager first
    // looks for collections.
    writeGenerated(m_folder.databasePath(QStringLiteral("generated.db")), Seed);
    {
        // The block ends the builder's life before the file is looked up and opened by DBManager.
        CollectionBuilder builder(m_folder.databasePath(QStringLiteral("third.db")));
        builder.addCollection(ThirdId, Third, QStringLiteral("Third"), 3);
        builder.enableCollection(ThirdId);
        CollectionBuilder::Page page;
        // Segment, mood and page index are left at the builder's defaults.
        // keptWholeCollectionAnswersEqualFreshOnes depends on these: it expects segment 1 and no
        // mood.
        page.id = 1;
        builder.addPage(page);
        builder.mapPage(ThirdId, 1);
        QVERIFY2(builder.isOk(), qPrintable(builder.lastError()));
    }
    m_lookup.set(m_folder.root());
    // Fills the registry on the main thread; the following tests start from a warm registry and an
    // already loaded generated collection.
    QCOMPARE(DBManager::HasInstalledCollections(), DBManager::CollectionsInstalled);
    QCOMPARE(DBManager::EnsureCollectionLoaded(Generated), DBManager::Success);
}

void TestPreparedStatements::rowReaderMatchesRecordReader_data()
{
    QTest::addColumn<QString>("value");
    for (const QString& value : OddValues)
        QTest::newRow(qPrintable(value)) << value;
}

// One value in a column of each declared type, read into every kind of field from a
// sentinel: the prepared reading stores what the record reading stores.
void TestPreparedStatements::rowReaderMatchesRecordReader()
{
    QFETCH(QString, value);
    const QSqlDatabase database = connectionOf(Generated);
    // All four %1 are replaced by the same value, which gives it as an integer, as it is, as text
    // and as a real number. Inside a quoted SQL name two quotes stand for one, so the last column
    // is named Q followed by a quote character, while the list below asks for plain Q; both
    // readings have to agree on whether that matches.
    const QString select = QStringLiteral("SELECT CAST(%1 AS INTEGER) AS I, %1 AS V, CAST(%1 AS TEXT) AS T, "
                                          "CAST(%1 AS REAL) AS R, 1 AS \"Q\"\"\"")
                               .arg(value);
    QSqlQuery query(database);
    QVERIFY(query.exec(select) && query.next());
    const QSqlRecord record = query.record();
    DB::PreparedStatement statement(database, select.toUtf8());
    QVERIFY(statement.next());
    // The lower case i tests whether names match regardless of case, and MISSING is a column the
    // statement does not have.
    const QStringList names { "i", "V", "T", "R", "Q", "MISSING" };
    const DB::ColumnList columns { names };
    // Fields are addressed by their position in the name list, not by name, so the loop index
    // serves as field number for the prepared row and as index into the names for the record.
    const DB::StatementRow row = statement.row(columns);
    for (int field = 0; field < names.size(); ++field) {
        const QString& name = names.at(field);
        // Element 0 is filled from the record and element 1 from the prepared row. Both start from
        // the same unlikely value, so a reading that leaves its target alone differs visibly from
        // one that stores 0.
        qint64 wide[2] = { -77, -77 };
        int narrow[2] = { -77, -77 };
        double real[2] = { -77.5, -77.5 };
        QString text[2] = { QStringLiteral("sentinel"), QStringLiteral("sentinel") };
        bool flag[2] = { true, true };
        Mood mood[2] = { MoodCalm, MoodCalm };
        // The return values are compared apart from the stored ones: two readings could leave the
        // same value behind and still disagree on whether they had read something.
        QCOMPARE(row.read(field, wide[1]), DB::ColumnReader::read(record, name, wide[0]));
        QCOMPARE(row.read(field, narrow[1]), DB::ColumnReader::read(record, name, narrow[0]));
        QCOMPARE(row.read(field, real[1]), DB::ColumnReader::read(record, name, real[0]));
        QCOMPARE(row.read(field, text[1]), DB::ColumnReader::read(record, name, text[0]));
        QCOMPARE(row.readFlag(field, flag[1]), DB::ColumnReader::readFlag(record, name, flag[0]));
        QCOMPARE(row.readMood(field, mood[1]), DB::ColumnReader::readMood(record, name, mood[0]));
        const QString where = name + QStringLiteral(" of ") + value;
        QVERIFY2(wide[0] == wide[1], qPrintable(where));
        QVERIFY2(narrow[0] == narrow[1], qPrintable(where));
        QVERIFY2(sameDouble(real[0], real[1]), qPrintable(where));
        // QString treats a null and an empty string as equal, so the null state needs its own
        // comparison.
        QVERIFY2(text[0] == text[1] && text[0].isNull() == text[1].isNull(), qPrintable(where));
        QVERIFY2(flag[0] == flag[1] && mood[0] == mood[1], qPrintable(where));
    }
}

void TestPreparedStatements::cardLoadsEqualRecordReading()
{
    const QSqlDatabase database = connectionOf(Generated);
    // Guards against a test that passes because nothing was found: with 40 cards, at least 21 must
    // have been loaded and compared.
    int loaded = 0;
    // Starts one below and ends one above the indexes given out, so the answer for a card that is
    // not there is compared as well.
    for (int pageIndex = 0; pageIndex <= CardCount + 1; ++pageIndex) {
        DB::ColorPage expected;
        const bool found = referenceCard(database, GeneratedId, pageIndex, expected);
        DB::ColorPage byIndex;
        QCOMPARE(DBManager::GetColorPageByIndex(Generated, pageIndex, byIndex) == DBManager::Success, found);
        if (!found)
            continue;
        ++loaded;
        QCOMPARE(describe(byIndex), describe(expected));
        // The descriptions are equal at this point, so both lists have the same length and the
        // index is valid in each. What is left to check is the exact bits and the null codes.
        for (int i = 0; i < expected.chips.size(); ++i)
            QVERIFY(sameChip(byIndex.chips.at(i), expected.chips.at(i)));
        DB::ColorPage byId;
        QCOMPARE(DBManager::GetColorPageById(Generated, expected.id, false, byId), DBManager::Success);
        // For the load by id the chips are read again through the join with the map table, so the
        // collection id in the expected chips comes from that table and not from a constant.
        expected.chips.clear();
        appendReferenceChips(database, GeneratedId, expected, ChipsOfMappedCard);
        QCOMPARE(describe(byId), describe(expected));
    }
    QVERIFY(loaded > CardCount / 2);
}

// Rolls from every card under every filter, and the first card of every segment.
void TestPreparedStatements::searchesEqualRecordReading()
{
    const QSqlDatabase database = connectionOf(Generated);
    int found = 0;
    // Seven moods, two exterior settings, 41 starting indexes and two directions make 1148 rolls;
    // the segment loop adds 364 searches.
    for (const Mood mood : { MoodAll, MoodFresh, MoodWarm, MoodCalm, MoodRich, MoodOffWhite, MoodNeutral }) {
        for (const bool exterior : { false, true }) {
            for (int pageIndex = 0; pageIndex <= CardCount; ++pageIndex) {
                for (const Direction direction : { DirectionForward, DirectionBackward }) {
                    DB::ColorPage expected;
                    // The whole card is selected because the reference builds a card from the
                    // record and so needs its columns.
                    const bool qualifies = referenceRoll(
                        database, pageIndex, direction, mood, exterior, QStringLiteral("P.*"), expected);
                    DB::ColorPage rolled;
                    QCOMPARE(DBManager::FindNextCardByIndex(
                                 Generated, pageIndex, direction, mood, exterior, rolled),
                        qualifies ? DBManager::Success : DBManager::NothingQualifies);
                    // A start value that no card has as page index, so an answer that was not
                    // written can't pass for the right one. The call below asks the same question
                    // through the overload that returns just the index.
                    int nextIndex = -5;
                    QCOMPARE(DBManager::FindNextCardByIndex(
                                 Generated, pageIndex, direction, mood, exterior, nextIndex),
                        qualifies ? DBManager::Success : DBManager::NothingQualifies);
                    if (!qualifies)
                        continue;
                    ++found;
                    QCOMPARE(describe(rolled), describe(expected));
                    QCOMPARE(nextIndex, expected.pageIndex);
                }
            }
            // Segments 0 and 25 lie outside the 1 to 24 drawn for the cards and exercise the
            // searches at both ends.
            for (int segment = 0; segment <= 25; ++segment) {
                DB::ColorPage expected;
                const bool qualifies = referenceSegment(database, segment, mood, exterior, expected);
                DB::ColorPage first;
                QCOMPARE(DBManager::FindFirstCardInSegment(Generated, segment, mood, exterior, first),
                    qualifies ? DBManager::Success : DBManager::NothingQualifies);
                int corrected = -5;
                QCOMPARE(DBManager::FindFirstCardInSegmentAndCorrectSegmentIfNecessary(
                             Generated, segment, mood, exterior, corrected),
                    qualifies ? DBManager::Success : DBManager::NothingQualifies);
                if (qualifies) {
                    QCOMPARE(describe(first), describe(expected));
                    // The corrected segment is that of the card found: it equals the segment asked
                    // for when that one has a matching card, and otherwise names the one the
                    // search moved on to.
                    QCOMPARE(corrected, expected.segment);
                }
            }
        }
    }
    QVERIFY(found > CardCount);
}

void TestPreparedStatements::chipLookupsEqualRecordReading()
{
    const QSqlDatabase database = connectionOf(Generated);
    QSqlQuery ids(database);
    // Takes the ids from the table itself, so chips whose PAGE_ID was changed and no longer leads
    // to a card are looked up too. A chip is found by its id alone.
    QVERIFY(ids.exec(QStringLiteral("SELECT ID FROM \"ROW\" ORDER BY ID")));
    int compared = 0;
    while (ids.next()) {
        const qint64 rowId = ids.value(0).toLongLong();
        QSqlQuery query(database);
        // A query object of its own for the lookup, because the outer one is still in the middle
        // of its rows.
        QVERIFY(query.exec(ChipById.arg(GeneratedId).arg(rowId)) && query.next());
        const DB::ColorEntry expected(query.record());
        DB::ColorEntry chip;
        QCOMPARE(DBManager::GetColorEntryById(Generated, rowId, chip), DBManager::Success);
        QVERIFY2(sameChip(chip, expected), qPrintable(describe(chip) + " / " + describe(expected)));
        ++compared;
    }
    QVERIFY(compared > CardCount);

    // The colour-match entries: the values the record reading converted.
    QVector<ColorMatchEntry> entries;
    QCOMPARE(DBManager::GetAllColorMatchEntryFor(Generated, entries), DBManager::Success);
    // The rows are compared position by position although the statement has no ORDER BY. The test
    // therefore also depends on both statements returning them in the same order.
    QSqlQuery lab(database);
    QVERIFY(
        lab.exec(QStringLiteral("SELECT R.ID, R.L, R.A, R.B FROM \"ROW\" R JOIN PAGE P ON R.PAGE_ID = P.ID "
                                "JOIN COLLECTION_PAGE_MAP CMAP ON P.ID = CMAP.PAGE_ID "
                                "WHERE CMAP.COLLECTION_ID = %1")
                     .arg(GeneratedId)));
    int i = 0;
    while (lab.next()) {
        // Checked before the access, since at() requires a valid index; it also reports the case
        // where fewer entries were delivered than rows exist.
        QVERIFY(i < entries.size());
        QCOMPARE(entries.at(i).rowId, lab.value(0).toLongLong());
        QVERIFY(sameDouble(entries.at(i).lab.L, lab.value(1).toDouble()));
        QVERIFY(sameDouble(entries.at(i).lab.a, lab.value(2).toDouble()));
        QVERIFY(sameDouble(entries.at(i).lab.b, lab.value(3).toDouble()));
        ++i;
    }
    // Catches the opposite case, entries beyond the last row, which the loop would not notice.
    QCOMPARE(i, entries.size());
}

// Segments and mood tests of every filter, asked twice (the second answer is the kept
// one), equal what the statements answer on their own; the kept answers of one
// collection are not another's.
void TestPreparedStatements::keptWholeCollectionAnswersEqualFreshOnes()
{
    const QSqlDatabase database = connectionOf(Generated);
    QSqlQuery query(database);
    // Uses the one query object by reference, so a call discards the rows of the previous
    // statement. A failing statement gives -1, which is not above 0 and so counts like no page.
    const auto countOf = [&query](const QString& condition) {
        const QString statement = QStringLiteral(
            "SELECT COUNT(*) FROM PAGE P JOIN COLLECTION_PAGE_MAP CMAP ON P.ID = CMAP.PAGE_ID "
            "WHERE CMAP.COLLECTION_ID = %1 AND %2");
        return query.exec(statement.arg(GeneratedId).arg(condition)) && query.next() ? query.value(0).toInt()
                                                                                     : -1;
    };
    // The first round may still have to read the answers, the second gets them after they were
    // asked for once; both are held against statements run afresh.
    for (int round = 0; round < 2; ++round) {
        for (int mood = MoodNone; mood <= MoodAll; ++mood) {
            const QString ofMood = QStringLiteral("P.MOOD = %1").arg(mood);
            QCOMPARE(DBManager::hasPageWithMood(Generated, Mood(mood)), countOf(ofMood) > 0);
            QCOMPARE(DBManager::hasPageWithNonExteriorMood(Generated, Mood(mood)),
                countOf(ofMood + QStringLiteral(" AND P.EXTERIOR = 0")) > 0);
            QCOMPARE(DBManager::hasPageWithExteriorMood(Generated, Mood(mood)),
                countOf(ofMood + QStringLiteral(" AND P.EXTERIOR = 1")) > 0);
        }
        QVERIFY(!DBManager::hasPageWithExteriorMood(Generated, MoodRich));
        QVector<int> segments;
        QCOMPARE(DBManager::GetValidSegments(Generated, segments), DBManager::Success);
        QVector<int> expected;
        QVERIFY(
            query.exec(QStringLiteral("SELECT DISTINCT P.SEGMENT FROM PAGE P JOIN COLLECTION_PAGE_MAP CMAP "
                                      "ON P.ID = CMAP.PAGE_ID WHERE CMAP.COLLECTION_ID = %1")
                           .arg(GeneratedId)));
        // toInt turns a value that is no number into 0. NULL and 'abc' are separate rows for
        // DISTINCT, so each adds a 0 to the list, while 2 and 2.0 count as one value and add a
        // single 2.
        while (query.next())
            expected.append(query.value(0).toInt());
        // DISTINCT promises no order, so the expected list is sorted before it is compared with
        // the answer, which must come in ascending order.
        std::sort(expected.begin(), expected.end());
        QCOMPARE(segments, expected);
    }
    // The one collection of another file: its own answers.
    QVector<int> otherSegments;
    QCOMPARE(DBManager::GetValidSegments(Third, otherSegments), DBManager::Success);
    QCOMPARE(otherSegments, QVector<int> { 1 });
    QVERIFY(!DBManager::hasPageWithMood(Third, MoodCalm));
    QVERIFY(DBManager::hasPageWithMood(Third, MoodNone));
    QVector<ColorMatchEntry> entries;
    QCOMPARE(DBManager::GetAllColorMatchEntryFor(Third, entries), DBManager::Success);
    QVERIFY(entries.isEmpty());
    // Changed by another connection: the kept answers are read anew.
    {
        // A second connection to the same file stands in for another program writing to it. The
        // block closes it before DBManager is asked again, so the change is complete by then.
        CollectionBuilder writer(
            m_folder.databasePath(QStringLiteral("third.db")), CollectionBuilder::OpenExisting);
        CollectionBuilder::Page page;
        page.id = 2;
        page.pageIndex = 2;
        page.segment = 7;
        page.mood = MoodCalm;
        writer.addPage(page);
        writer.mapPage(ThirdId, 2);
        CollectionBuilder::Row row;
        row.pageId = 2;
        writer.addRow(row);
        QVERIFY2(writer.isOk(), qPrintable(writer.lastError()));
    }
    // The registry and the connection were not touched in between: the changed content of the file
    // alone has to make the kept segments, moods and colour entries give way to new ones.
    QCOMPARE(DBManager::GetValidSegments(Third, otherSegments), DBManager::Success);
    QCOMPARE(otherSegments, QVector<int>({ 1, 7 }));
    QVERIFY(DBManager::hasPageWithMood(Third, MoodCalm));
    QCOMPARE(DBManager::GetAllColorMatchEntryFor(Third, entries), DBManager::Success);
    QCOMPARE(entries.size(), 1);

    // No card passes: every search answers at once that nothing qualifies.
    DB::ColorPage card;
    int pageIndex = 0;
    QCOMPARE(DBManager::FindNextCardByIndex(Generated, 1, DirectionForward, MoodRich, true, card),
        DBManager::NothingQualifies);
    QCOMPARE(DBManager::FindNextCardByIndex(Generated, 1, DirectionBackward, MoodRich, true, pageIndex),
        DBManager::NothingQualifies);
    QCOMPARE(DBManager::FindFirstCardInSegment(Generated, 3, MoodRich, true, pageIndex),
        DBManager::NothingQualifies);
    // It was 0 before the two calls that take it, so the -1 shows that a search without a result
    // writes its output and does not leave the old index standing.
    QCOMPARE(pageIndex, -1);
}

// The table reads nothing until asked; the kept entries equal a fresh read, and each
// collection keeps its own.
void TestPreparedStatements::colorMatchTableReadOnFirstUseAndKept()
{
    ColorMatchTable table;
    // Taken before the table is used, to check at the end of this part that reading through it did
    // not lower the number of kept statements.
    const int statementsBefore = DB::PreparedStatement::keptStatementCount();
    table.setCollection(Generated);
    QVERIFY(!table.isLoaded());
    QVector<ColorMatchEntry> first;
    QCOMPARE(DBManager::GetAllColorMatchEntryFor(Generated, first), DBManager::Success);
    QVERIFY(!first.isEmpty());
    // The conversion to the entry list is what triggers the reading; setCollection by itself just
    // notes which collection is meant, as the isLoaded check above confirms.
    const QVector<ColorMatchEntry>& entries = table; // read here
    QVERIFY(table.isLoaded());
    QCOMPARE(entries.size(), first.size());
    // The kept entries are shared, not read again.
    QVERIFY(entries.constData() == first.constData());
    QVERIFY(DB::PreparedStatement::keptStatementCount() >= statementsBefore);

    // Read anew on a reopened connection: the same values.
    const QString path = m_folder.databasePath(QStringLiteral("generated.db"));
    // Connections are named after the absolute path of their file. The false keeps Qt from opening
    // the connection just to hand it over for closing.
    QSqlDatabase::database(QFileInfo(path).absoluteFilePath(), false).close();
    QVector<ColorMatchEntry> reread;
    QCOMPARE(DBManager::GetAllColorMatchEntryFor(Generated, reread), DBManager::Success);
    // The first list is still alive and keeps its memory occupied, so a different address reliably
    // means a new read and can't be spoiled by memory being reused.
    QVERIFY(reread.constData() != first.constData());
    QCOMPARE(reread.size(), first.size());
    for (int i = 0; i < first.size(); ++i) {
        QCOMPARE(reread.at(i).rowId, first.at(i).rowId);
        QVERIFY(sameDouble(reread.at(i).lab.L, first.at(i).lab.L));
        QVERIFY(sameDouble(reread.at(i).lab.a, first.at(i).lab.a));
        QVERIFY(sameDouble(reread.at(i).lab.b, first.at(i).lab.b));
    }

    table.setCollection(QUuid(QStringLiteral("{9c000000-0000-0000-0000-00000000009c}"))); // not installed
    // An unknown collection must give an empty list, not the entries of the collection that was
    // set before it.
    QVERIFY(table.entries().isEmpty());
    table.clear();
    QVERIFY(table.entries().isEmpty());
}

// A closed connection is reopened by the next call: its statements are prepared again
// on the new handle and read the same.
void TestPreparedStatements::reopenedConnectionPreparesAnew()
{
    DB::ColorPage before;
    QCOMPARE(DBManager::GetColorPageByIndex(Generated, 2, before), DBManager::Success);
    // Makes sure there is something to go stale: without a kept statement, closing the connection
    // would prove nothing.
    QVERIFY(DB::PreparedStatement::keptStatementCount() > 0);
    const QString path = m_folder.databasePath(QStringLiteral("generated.db"));
    QSqlDatabase::database(QFileInfo(path).absoluteFilePath(), false).close();
    DB::ColorPage after;
    // Nothing reopens the connection explicitly. The load has to notice the closed handle, open it
    // again and leave aside statements that belong to the old one.
    QCOMPARE(DBManager::GetColorPageByIndex(Generated, 2, after), DBManager::Success);
    QCOMPARE(describe(after), describe(before));
}

// A file replaced while no connection is open is read anew, not through statements of
// the old connection.
void TestPreparedStatements::replacedFileIsReadAfterReconnecting()
{
    const QString path = m_folder.databasePath(QStringLiteral("replaced.db"));
    // Returns the builder's state and leaves the check to the caller, because a QVERIFY returns
    // without a value and can't be used in a function that gives back a bool.
    const auto write = [&path](const QString& cardName, double lightness) {
        CollectionBuilder builder(path);
        builder.addCollection(OtherId, Other, QStringLiteral("Other"), 2);
        builder.enableCollection(OtherId);
        CollectionBuilder::Page page;
        page.id = 1;
        page.names = QStringList { cardName };
        builder.addPage(page);
        builder.mapPage(OtherId, 1);
        CollectionBuilder::Row row;
        row.id = 1;
        row.pageId = 1;
        row.L = lightness;
        builder.addRow(row);
        return builder.isOk();
    };
    QVERIFY(write(QStringLiteral("before"), 10.0));
    // The file did not exist when initTestCase set the lookup folder, so the same folder is set
    // once more before the new collection is first asked for.
    const LookupFolderScope lookup(m_folder.root());
    DB::ColorPage card;
    QCOMPARE(DBManager::GetColorPageByIndex(Other, 1, card), DBManager::Success);
    QCOMPARE(card.name(0), QStringLiteral("before"));
    ColorMatchTable table;
    table.setCollection(Other);
    QCOMPARE(table.entries().size(), 1);
    QCOMPARE(table.entries().first().lab.L, 10.0);

    const QString connection = QFileInfo(path).absoluteFilePath();
    // The connection has to go before the file does. Windows refuses to delete a file that is
    // open, and on Unix an open handle would keep reading the deleted one.
    QSqlDatabase::removeDatabase(connection);
    QVERIFY(QFile::remove(path));
    // Same path, uuid and record ids but another card name and lightness, so a stale answer would
    // show as "before" or 10.0.
    QVERIFY(write(QStringLiteral("after"), 20.0));
    QCOMPARE(DBManager::GetColorPageByIndex(Other, 1, card), DBManager::Success);
    QCOMPARE(card.name(0), QStringLiteral("after"));
    // Sets the same collection again before the entries are read, so the new value is expected
    // after a repeated setCollection with an unchanged uuid.
    table.setCollection(Other);
    QCOMPARE(table.entries().first().lab.L, 20.0);
}

void TestPreparedStatements::statementsOnlyOnTheUiThread_data()
{
    QTest::addColumn<QString>("work");
    // The check that ends the child, as its message names it; empty: the child runs through.
    QTest::addColumn<QByteArray>("check");
    const QByteArray registry = QByteArrayLiteral("DBManager::GetInstalledCollections");
    const QByteArray collection = QByteArrayLiteral("DBManager::EnsureCollectionLoaded");
    QTest::newRow("statement on the UI thread") << "statement here" << QByteArray();
    QTest::newRow("statement on a worker's own connection")
        << "statement on a worker" << QByteArrayLiteral("DB::PreparedStatement");
    QTest::newRow("collection connection on a worker") << "collection on a worker" << collection;
    QTest::newRow("collection registered on a worker") << "registry on a worker" << collection;
    // Each reaches one check only: the registry is warm, or the worker fills a registry of its own.
    QTest::newRow("collection opened on a worker, registry filled here")
        << "registry filled here, collection on a worker" << collection;
    QTest::newRow("registry filled on a worker") << "registry filled on a worker" << registry;
    QTest::newRow("warm registry read on a worker")
        << "warm registry read on a worker" << QByteArrayLiteral("DBManager::GetCollectionIdByUuid");
    QTest::newRow("warm collection settings read on a worker")
        << "warm collection settings read on a worker" << QByteArrayLiteral("CollectionSettings");
    QTest::newRow("warm font cache read on a worker")
        << "warm font cache read on a worker" << QByteArrayLiteral("Theme::getFont");
    // A check of its own for each reader of the registry, the name orders, the settings store, the
    // last used collection and the theme's cache (see warmCallOnWorker).
    const std::pair<const char*, const char*> warmCalls[] = {
        { "registry asked on a worker", "DBManager::HasInstalledCollections" },
        { "collection order read on a worker", "DBManager::GetInstalledCollectionUuidsInOrder" },
        { "uuid by id read on a worker", "DBManager::GetCollectionUuidById" },
        { "uuid by system id read on a worker", "DBManager::GetCollectionUuidBySystemId" },
        { "name orders reset on a worker", "DBManager::selectedCollectionChanged" },
        { "last used collection read on a worker", "Settings::uuidOfLastUsedCollection" },
        { "host key set on a worker", "Settings::setHostApplicationKey" },
        { "settings store read on a worker", "Settings" },
        { "preferred font family read on a worker", "Theme::preferredFontFamily" },
        { "theme reset on a worker", "Theme::selectedCollectionChanged" },
        { "font families provider set on a worker", "Theme::setInstalledFamiliesProvider" },
    };
    // The name of the work is also the name of the data row, so a failing row can be started by
    // hand with the same words.
    for (const auto& [work, check] : warmCalls)
        QTest::newRow(work) << QString::fromLatin1(work) << QByteArray(check);
    // An empty check stands for a run that must end with exit code 0 and print no thread message.
    QTest::newRow("search suggestions on a worker") << "suggestions on a worker" << QByteArray();
}

// The tests run with the thread check: work off the UI thread on the kept statements, the registry
// or the caches of config/ ends the process with the message of the check it reaches first; the
// worker's search suggestions do not.
void TestPreparedStatements::statementsOnlyOnTheUiThread()
{
    QFETCH(QString, work);
    QFETCH(QByteArray, check);
    // A check that fails ends its whole process, so the work is done in a child; here it would
    // take the remaining tests down with it.
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
        { QString::fromLatin1(ChildArgument), work, m_folder.root() });
    // On a timeout the test returns at once, and the destructor of QProcess kills the child that
    // is still running.
    QVERIFY(child.waitForFinished(ChildTimeoutMs));
    const QByteArray errors = child.readAllStandardError();
    // Covers both ways to fail: the process being ended by a check, and the work running to its
    // end with a wrong result.
    const bool failed = child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0;
    // Failure is required exactly when a check is named. A child that fails without an expected
    // check and one that gets through despite it are both reported, with its error output as the
    // message.
    QVERIFY2(failed == !check.isEmpty(), errors.constData());
    QByteArrayList checks;
    for (const QByteArray& line : errors.split('\n')) {
        // Other output of the child, such as Qt warnings, is passed over; lines with the thread
        // message count.
        if (line.contains(OffUiThreadMessage))
            checks.append(line);
    }
    const QByteArrayList expected
        = check.isEmpty() ? QByteArrayList() : QByteArrayList { check + ": " + OffUiThreadMessage };
    // The lists must match as a whole: one line when a check is expected, since the first one
    // reached ends the child, and none otherwise. Because complete lines are compared, the check
    // named "Settings" is not satisfied by a message from "Settings::uuidOfLastUsedCollection".
    QCOMPARE(checks, expected);
}

int main(int argc, char** argv)
{
    // Created for parent and child alike, and before the work starts, so this thread is the
    // application's main thread when the checks ask for it.
    QCoreApplication app(argc, argv);
    // Four arguments are the program name and the three passed by statementsOnlyOnTheUiThread: the
    // marker, the work and the folder. The child leaves here with its exit code and never reaches
    // the tests, which would otherwise start children of their own.
    if (argc == 4 && qstrcmp(argv[1], ChildArgument) == 0)
        return databaseWork(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    TestPreparedStatements test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_preparedstatements.moc"
