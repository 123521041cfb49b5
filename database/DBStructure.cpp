/*
 * Creates and checks the SQLite schema that the collections are stored in. The SQL texts are
 * static constants, which Prepare gathers into an ordered list of tables and views and into hashes
 * of scripts by name; CreateStructure and CheckStructure both call it before they use them.
 * CreateStructure runs the scripts inside a savepoint, so a failure undoes the whole attempt.
 * CheckStructure looks for each table and, on request, for the fixed system rows. Both return 0
 * when all is well and a negative code otherwise.
 */
#include "database/DBStructure.h"

#include "database/SqliteHandle_p.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>

#include <sqlite3.h>

namespace Quarel {

namespace {

// HasTable answers with positive codes and reports failures with negative ones, so a test for
// below zero picks out the failures. Absent is not zero either, so the result must be compared
// with Present and not used as a bool.
constexpr int Present = 1;
constexpr int Absent = 2;
constexpr int NotOpen = -1;
constexpr int StatementFailed = -7;
// CheckStructure gives this code for a table that is absent and also when the look-up itself
// failed.
constexpr int TableMissing = -8;
constexpr int SystemDataMissing = -9;

// Must equal the number of MOOD system rows below, whose ids run from 1 to this count without a
// gap. A new mood needs both a row and a higher count, or CheckStructure will not look for it.
constexpr int MoodCount = 6;
// The same rule ties this count to the SCHEME system rows.
constexpr int SchemeCount = 8;

// These fragments follow directly on a REFERENCES clause, so the text in front of them has to end
// with a space.
const QString Cascade = QStringLiteral("ON DELETE CASCADE ON UPDATE RESTRICT");
// Usable only on columns that accept NULL, which is why the product map tables declare their
// product, group and row ids without NOT NULL.
const QString SetNull = QStringLiteral("ON DELETE SET NULL ON UPDATE SET NULL");
// Deleting a collection takes its rows along, while its id cannot be changed as long as rows refer
// to it. SQLite enforces this only on connections with foreign keys switched on. The constant has
// to stay above the scripts that append it, since objects in one source file are initialised in
// the order they are defined.
const QString CollectionKey = QStringLiteral(
    "FOREIGN KEY (COLLECTION_ID) REFERENCES COLLECTION(ID) ON DELETE CASCADE ON UPDATE RESTRICT");
// Each channel accepts the whole numbers 0 to 255; 256 is refused.
const QString ColourChecks = QStringLiteral(
    "CHECK (RED >= 0 AND RED < 256 AND GREEN >= 0 AND GREEN < 256 AND BLUE >= 0 AND BLUE < 256)");

// Fits tables whose remaining columns can be left out, as in MOOD and SCHEME. The name goes
// between single quotes unchanged, so it must not contain one. For MOOD, 1 and fresh, the values
// are 1, the shared collection id and 'fresh'.
QString systemRow(const QString& table, int id, const char* name)
{
    return QStringLiteral("INSERT INTO %1 (ID, COLLECTION_ID, NAME) VALUES (%2, %3, '%4')")
        .arg(table)
        .arg(id)
        .arg(DBStructure::SystemWideCollectionId)
        .arg(QLatin1String(name));
}

} // namespace

// These names are the keys of the script hashes and the names HasTable looks for. HasTable's last
// comparison respects case, so each must match the spelling in its CREATE TABLE text exactly.
const QString DBStructure::TABLE_GLOBALSETTING = QStringLiteral("GLOBALSETTING");
const QString DBStructure::TABLE_COLLECTION = QStringLiteral("COLLECTION");
const QString DBStructure::TABLE_MOOD = QStringLiteral("MOOD");
const QString DBStructure::TABLE_SCHEME = QStringLiteral("SCHEME");
const QString DBStructure::TABLE_SETTING = QStringLiteral("SETTING");
const QString DBStructure::TABLE_LOCALE = QStringLiteral("LOCALE");
const QString DBStructure::TABLE_THEME = QStringLiteral("THEME");
const QString DBStructure::TABLE_PAGE = QStringLiteral("PAGE");
const QString DBStructure::TABLE_ROW = QStringLiteral("ROW");
const QString DBStructure::TABLE_ROW_NAME = QStringLiteral("ROW_NAME");
const QString DBStructure::TABLE_PAGE_SCHEME = QStringLiteral("PAGE_SCHEME");
const QString DBStructure::TABLE_PRODUCT_GROUP = QStringLiteral("PRODUCT_GROUP");
const QString DBStructure::TABLE_PRODUCT = QStringLiteral("PRODUCT");
const QString DBStructure::TABLE_PRODUCT_PRODUCT_GROUP_MAP = QStringLiteral("PRODUCT_PRODUCT_GROUP_MAP");
const QString DBStructure::TABLE_ROW_PRODUCT_MAP = QStringLiteral("ROW_PRODUCT_MAP");
const QString DBStructure::TABLE_ROW_PRODUCT_GROUP_MAP = QStringLiteral("ROW_PRODUCT_GROUP_MAP");
const QString DBStructure::TABLE_TRENDORA_GROUP = QStringLiteral("TRENDORA_GROUP");
const QString DBStructure::TABLE_TRENDORA_ENTRY = QStringLiteral("TRENDORA_ENTRY");
const QString DBStructure::TABLE_TEXTURE = QStringLiteral("TEXTURE");
const QString DBStructure::TABLE_TEXTURE_MAP = QStringLiteral("TEXTURE_MAP");

const QString DBStructure::VIEW_CAPSURE_COLLECTION_IDS_BY_PRIORITY
    = QStringLiteral("CAPSURE_COLLECTION_IDS_BY_PRIORITY");

// VALUE has no declared type, so SQLite stores each value with the type it was given. The primary
// key ignores case, so two names that differ only in case collide.
const QString DBStructure::_scrCreateGlobalSetting
    = QStringLiteral("CREATE TABLE GLOBALSETTING ("
                     "NAME varchar(256) PRIMARY KEY NOT NULL COLLATE NOCASE, "
                     "VALUE NOT NULL)");

// ORDER is an SQL keyword and has to be quoted wherever it is used as a column name.
const QString DBStructure::_scrCreateCollection_01
    = QStringLiteral("CREATE TABLE COLLECTION ("
                     "ID integer PRIMARY KEY AUTOINCREMENT NOT NULL, "
                     "UUID varchar(64) NOT NULL UNIQUE COLLATE NOCASE, "
                     "SYSTEMID varchar(32) NOT NULL UNIQUE COLLATE NOCASE, "
                     "VERSION integer NOT NULL DEFAULT 1, "
                     "NAME varchar(128) NOT NULL COLLATE NOCASE, "
                     "\"ORDER\" integer NOT NULL DEFAULT 1)");
const QString DBStructure::_scrCreateCollection_02
    = QStringLiteral("CREATE UNIQUE INDEX UNQ_UUID ON COLLECTION (UUID)");
const QString DBStructure::_scrCreateCollection_03
    = QStringLiteral("CREATE UNIQUE INDEX UNQ_SYSTEMID ON COLLECTION (SYSTEMID)");
// Because ORDER is unique and defaults to 1, only one collection can rely on the default; every
// further one needs its own number. The system row takes 0 and stays clear of it.
const QString DBStructure::_scrCreateCollection_04
    = QStringLiteral("CREATE UNIQUE INDEX UNQ_ORDER ON COLLECTION (\"ORDER\")");

// SQLite wants table constraints after all the columns, so the shared foreign key is appended last
// and the closing bracket follows it. The other tables that belong to a collection are put
// together in the same way.
const QString DBStructure::_scrCreateMood_01
    = QStringLiteral("CREATE TABLE MOOD ("
                     "ID integer PRIMARY KEY AUTOINCREMENT NOT NULL, "
                     "COLLECTION_ID integer NOT NULL, "
                     "NAME varchar(32) NOT NULL COLLATE NOCASE, ")
    + CollectionKey + QStringLiteral(")");

const QString DBStructure::_scrCreateScheme_01
    = QStringLiteral("CREATE TABLE SCHEME ("
                     "ID integer PRIMARY KEY AUTOINCREMENT NOT NULL, "
                     "COLLECTION_ID integer NOT NULL, "
                     "NAME varchar(32) NOT NULL COLLATE NOCASE, ")
    + CollectionKey + QStringLiteral(")");

// A setting with several values takes one row for each, told apart by VALUE_INDEX. A single value
// can leave the index at its default of 0, which is where GetSettingsEntry looks. The TEXT column
// turns numbers into text, so readers have to convert them back.
const QString DBStructure::_scrCreateSetting_01
    = QStringLiteral("CREATE TABLE SETTING ("
                     "ID integer PRIMARY KEY AUTOINCREMENT NOT NULL, "
                     "COLLECTION_ID integer NOT NULL, "
                     "NAME varchar(255) NOT NULL COLLATE NOCASE, "
                     "VALUE TEXT NOT NULL, "
                     "VALUE_INDEX integer NOT NULL DEFAULT 0, ")
    + CollectionKey + QStringLiteral(")");
// Besides keeping each value number unique, the index serves the settings look-ups: collection and
// name select the rows without regard to case, and VALUE_INDEX as the last column already supplies
// them in value order.
const QString DBStructure::_scrCreateSetting_02
    = QStringLiteral("CREATE UNIQUE INDEX UNQ_SETTING_NAME_PER_COLLECTION ON SETTING "
                     "(COLLECTION_ID ASC, NAME COLLATE NOCASE ASC, VALUE_INDEX ASC)");

// NOCASE on STRING affects comparisons only; the text keeps its letters as stored. KEY is quoted
// because it is an SQL keyword.
const QString DBStructure::_scrCreateLocale
    = QStringLiteral("CREATE TABLE LOCALE ("
                     "ID integer PRIMARY KEY AUTOINCREMENT NOT NULL, "
                     "COLLECTION_ID integer NOT NULL, "
                     "LOCALE varchar(32) NOT NULL COLLATE NOCASE DEFAULT '', "
                     "ITEM_ID integer, "
                     "\"KEY\" varchar(255) NOT NULL COLLATE NOCASE, "
                     "STRING text NOT NULL COLLATE NOCASE, ")
    + CollectionKey + QStringLiteral(")");

// A blob column does not convert what it is given, so an item written as text stays text, and
// GetThemeEntry then does not accept it.
const QString DBStructure::_scrCreateTheme = QStringLiteral("CREATE TABLE THEME ("
                                                            "ID integer PRIMARY KEY AUTOINCREMENT NOT NULL, "
                                                            "COLLECTION_ID integer NOT NULL, "
                                                            "ITEM_KEY varchar(255) NOT NULL COLLATE NOCASE, "
                                                            "ITEM_DATA blob NOT NULL, ")
    + CollectionKey + QStringLiteral(")");

// Segments and page indexes count from 1. MOOD is a plain number without a foreign key, and its
// default 0 matches none of the system moods, whose ids start at 1.
const QString DBStructure::_scrCreatePage_01
    = QStringLiteral("CREATE TABLE PAGE ("
                     "ID integer PRIMARY KEY AUTOINCREMENT NOT NULL, "
                     "COLLECTION_ID integer NOT NULL, "
                     "PAGE_INDEX integer NOT NULL, "
                     "SEGMENT integer NOT NULL, "
                     "NAME varchar(255) NOT NULL COLLATE NOCASE, "
                     "EXTERIOR integer NOT NULL DEFAULT 0, "
                     "MOOD integer NOT NULL DEFAULT 0, "
                     "CHECK (SEGMENT > 0), "
                     "CHECK (PAGE_INDEX > 0), ")
    + CollectionKey + QStringLiteral(")");
// Two collections may each have a page 1, but one collection may not have two. SQLite checks this
// row by row, so swapping two pages has to go through an index that is not in use.
const QString DBStructure::_scrCreatePage_02
    = QStringLiteral("CREATE UNIQUE INDEX UNQ_PAGE_INDEX_IN_COLLECTION ON PAGE (COLLECTION_ID, PAGE_INDEX)");
// The index takes over the column's NOCASE rule, so Blue and BLUE cannot both be pages of one
// collection.
const QString DBStructure::_scrCreatePage_03
    = QStringLiteral("CREATE UNIQUE INDEX UNQ_NAME_IN_COLLECTION ON PAGE (COLLECTION_ID, NAME)");

// A chip belongs to a page and to a collection, and is deleted along with either. L runs from 0 to
// 100, A and B from -128 to 127, all with fractions allowed. The scheme positions may go down to
// -1 but no lower, while row index and segment start at 1.
const QString DBStructure::_scrCreateRow_01
    = QStringLiteral("CREATE TABLE \"ROW\" ("
                     "ID integer PRIMARY KEY AUTOINCREMENT NOT NULL, "
                     "COLLECTION_ID integer NOT NULL, "
                     "PAGE_ID integer NOT NULL, "
                     "ROW_INDEX integer NOT NULL, "
                     "CODE varchar(32) NOT NULL COLLATE NOCASE DEFAULT '', "
                     "NAME varchar(128) NOT NULL COLLATE NOCASE DEFAULT '', "
                     "SEGMENT integer NOT NULL, "
                     "RED integer NOT NULL, "
                     "GREEN integer NOT NULL, "
                     "BLUE integer NOT NULL, "
                     "L real NOT NULL, "
                     "A real NOT NULL, "
                     "B real NOT NULL, "
                     "NEUTRAL integer NOT NULL DEFAULT 0, "
                     "WHITE integer NOT NULL DEFAULT 0, "
                     "MOOD integer NOT NULL DEFAULT 0, "
                     "SCHEME_POS integer NOT NULL DEFAULT 0, "
                     "NSCHEME_POS integer NOT NULL DEFAULT 0, "
                     "CHECK (ROW_INDEX > 0), ")
    + ColourChecks
    + QStringLiteral(", CHECK (L >= 0 AND L <= 100 AND A >= -128 AND A <= 127 AND B >= -128 AND B <= 127), "
                     "CHECK (SEGMENT > 0), "
                     "CHECK (SCHEME_POS >= -1 AND NSCHEME_POS >= -1), "
                     "FOREIGN KEY (PAGE_ID) REFERENCES PAGE(ID) ")
    + Cascade + QStringLiteral(", ") + CollectionKey + QStringLiteral(")");
// Finds a page's chips without reading the whole table, which also helps SQLite when the deletion
// of a page cascades to them.
const QString DBStructure::_scrCreateRow_02 = QStringLiteral("CREATE INDEX IDX_PAGE_ID ON \"ROW\" (PAGE_ID)");
// Not a unique index, whatever its name suggests: chips of one collection may share a code, and
// those without one all have the empty text.
const QString DBStructure::_scrCreateRow_03
    = QStringLiteral("CREATE INDEX UNQ_COLLECTION_CODE ON \"ROW\" (COLLECTION_ID, CODE)");

// Names are numbered from 1 for each chip, and the pair of chip and number is the key, so a chip
// with a single name can use the default. A name of blanks only is refused, since trimming leaves
// length 0. ON CONFLICT FAIL stops a statement at a NULL but keeps the rows that same statement
// has already changed.
const QString DBStructure::_scrCreateRowName_01
    = QStringLiteral("CREATE TABLE ROW_NAME ("
                     "ROW_ID integer NOT NULL ON CONFLICT FAIL, "
                     "NAME_INDEX integer NOT NULL DEFAULT 1, "
                     "NAME varchar(128) NOT NULL ON CONFLICT FAIL COLLATE NOCASE, "
                     "AUXILIARY_INFO integer NOT NULL DEFAULT 0, "
                     "PRIMARY KEY (ROW_ID, NAME_INDEX), "
                     "FOREIGN KEY (ROW_ID) REFERENCES \"ROW\"(ID) ")
    + Cascade
    + QStringLiteral(", CHECK (NAME_INDEX > 0), "
                     "CHECK (LENGTH(TRIM(NAME)) > 0))");
// The table has no collection column, so a search by name covers all collections in the database
// until it is joined with ROW.
const QString DBStructure::_scrCreateRowName_02 = QStringLiteral("CREATE INDEX IDX_NAME ON ROW_NAME (NAME)");

// PAGE is referenced twice, by the page that has the scheme and by the page the scheme points to.
// Deleting either one removes the row.
const QString DBStructure::_scrCreatePageScheme_01
    = QStringLiteral("CREATE TABLE PAGE_SCHEME ("
                     "ID integer PRIMARY KEY AUTOINCREMENT NOT NULL, "
                     "COLLECTION_ID integer NOT NULL, "
                     "PAGE_ID integer NOT NULL, "
                     "SCHEME_PAGE_ID integer NOT NULL, "
                     "SCHEME_ID integer NOT NULL, "
                     "\"ORDER\" integer NOT NULL DEFAULT 0, ")
    + CollectionKey + QStringLiteral(", FOREIGN KEY (SCHEME_ID) REFERENCES SCHEME(ID) ") + Cascade
    + QStringLiteral(", FOREIGN KEY (SCHEME_PAGE_ID) REFERENCES PAGE(ID) ") + Cascade
    + QStringLiteral(", FOREIGN KEY (PAGE_ID) REFERENCES PAGE(ID) ") + Cascade + QStringLiteral(")");
// Places are counted separately for each page and scheme. The default 0 can be used once in such a
// list; a second row needs its own number.
const QString DBStructure::_scrCreatePageScheme_02 = QStringLiteral(
    "CREATE UNIQUE INDEX UNQ_PAGE_SCHEME_ORDER ON PAGE_SCHEME (PAGE_ID, SCHEME_ID, \"ORDER\")");
// Page 8 may be listed for page 3 under schemes 1 and 2, but not twice under scheme 1.
const QString DBStructure::_scrCreatePageScheme_03 = QStringLiteral(
    "CREATE UNIQUE INDEX UNQ_PAGE_SCHEME_SCHEMEPAGE ON PAGE_SCHEME (PAGE_ID, SCHEME_PAGE_ID, SCHEME_ID)");

// Neither product groups nor products have a collection id. They are shared by all collections in
// the database and stay when a collection is deleted; only the map rows tie them to one.
const QString DBStructure::_scrCreateProductGroup_01
    = QStringLiteral("CREATE TABLE PRODUCT_GROUP ("
                     "ID integer PRIMARY KEY AUTOINCREMENT NOT NULL, "
                     "NAME varchar(128) NOT NULL)");

const QString DBStructure::_scrCreateProduct_01
    = QStringLiteral("CREATE TABLE PRODUCT ("
                     "ID integer PRIMARY KEY AUTOINCREMENT NOT NULL, "
                     "NAME varchar(128) NOT NULL)");

// Deleting a product or a group keeps the map row and empties the matching column, so readers have
// to expect NULL in either.
const QString DBStructure::_scrCreateProductGroupProductMap_01
    = QStringLiteral("CREATE TABLE PRODUCT_PRODUCT_GROUP_MAP ("
                     "PRODUCT_GROUP_ID integer, "
                     "PRODUCT_ID integer, "
                     "FOREIGN KEY (PRODUCT_ID) REFERENCES PRODUCT(ID) ")
    + SetNull + QStringLiteral(", FOREIGN KEY (PRODUCT_GROUP_ID) REFERENCES PRODUCT_GROUP(ID) ") + SetNull
    + QStringLiteral(")");
// SQLite treats NULLs in a unique index as different from each other, so rows emptied by a
// deletion do not collide, however many there are.
const QString DBStructure::_scrCreateProductGroupProductMap_02
    = QStringLiteral("CREATE UNIQUE INDEX UNQ_PRODUCT_GROUP_PRODUCT_ENTRY ON PRODUCT_PRODUCT_GROUP_MAP "
                     "(PRODUCT_GROUP_ID, PRODUCT_ID)");

// The three references act differently: deleting the collection removes the map row, while
// deleting the chip or the product leaves the row with a NULL in its place.
const QString DBStructure::_scrCreateRowProductMap_01
    = QStringLiteral("CREATE TABLE ROW_PRODUCT_MAP ("
                     "COLLECTION_ID integer NOT NULL, "
                     "ROW_ID integer, "
                     "PRODUCT_ID integer, "
                     "FOREIGN KEY (PRODUCT_ID) REFERENCES PRODUCT(ID) ")
    + SetNull + QStringLiteral(", FOREIGN KEY (ROW_ID) REFERENCES \"ROW\"(ID) ") + SetNull
    + QStringLiteral(", ") + CollectionKey + QStringLiteral(")");
// A chip can be mapped to a given product only once within a collection, so GetProductsFor meets
// no product twice for the same collection.
const QString DBStructure::_scrCreateRowProductMap_02 = QStringLiteral(
    "CREATE UNIQUE INDEX UNQ_ROW_PRODUCT_ENTRY ON ROW_PRODUCT_MAP (COLLECTION_ID, ROW_ID, PRODUCT_ID)");

// Links chips to whole product groups, independently of the links to single products; a chip can
// have either, both or none. Deletions act as in ROW_PRODUCT_MAP.
const QString DBStructure::_scrCreateRowProductGroupMap_01
    = QStringLiteral("CREATE TABLE ROW_PRODUCT_GROUP_MAP ("
                     "COLLECTION_ID integer NOT NULL, "
                     "ROW_ID integer, "
                     "PRODUCT_GROUP_ID integer, ")
    + CollectionKey + QStringLiteral(", FOREIGN KEY (ROW_ID) REFERENCES \"ROW\"(ID) ") + SetNull
    + QStringLiteral(", FOREIGN KEY (PRODUCT_GROUP_ID) REFERENCES PRODUCT_GROUP(ID) ") + SetNull
    + QStringLiteral(")");
const QString DBStructure::_scrCreateRowProductGroupMap_02
    = QStringLiteral("CREATE UNIQUE INDEX UNQ_ROW_PRODUCT_GROUP_ENTRY ON ROW_PRODUCT_GROUP_MAP "
                     "(COLLECTION_ID, ROW_ID, PRODUCT_GROUP_ID)");

// Unlike the entries below, groups may share the same ORDER, so that column alone does not settle
// their sequence.
const QString DBStructure::_scrCreateTrendoraGroup
    = QStringLiteral("CREATE TABLE TRENDORA_GROUP ("
                     "ID integer PRIMARY KEY AUTOINCREMENT NOT NULL, "
                     "COLLECTION_ID integer NOT NULL, "
                     "NAME text NOT NULL DEFAULT '', "
                     "DEFAULT_OPEN integer NOT NULL DEFAULT 0, "
                     "\"ORDER\" integer NOT NULL DEFAULT 0, ")
    + CollectionKey + QStringLiteral(")");

// ROW_ID may be NULL and is no foreign key, so an entry can exist without a chip, and deleting a
// chip does not touch it. The entry has its own names and colour for that reason. Deleting the
// group deletes its entries.
const QString DBStructure::_scrCreateTrendoraEntry_01
    = QStringLiteral("CREATE TABLE TRENDORA_ENTRY ("
                     "ID integer PRIMARY KEY AUTOINCREMENT NOT NULL, "
                     "COLLECTION_ID integer NOT NULL, "
                     "TRENDORA_GROUP_ID integer NOT NULL, "
                     "ROW_ID integer, "
                     "NAME_1 varchar(64) NOT NULL COLLATE NOCASE DEFAULT '', "
                     "NAME_2 varchar(64) NOT NULL COLLATE NOCASE DEFAULT '', "
                     "RED integer NOT NULL DEFAULT 0, "
                     "GREEN integer NOT NULL DEFAULT 0, "
                     "BLUE integer NOT NULL DEFAULT 0, "
                     "\"ORDER\" integer NOT NULL DEFAULT 0, ")
    + ColourChecks + QStringLiteral(", ") + CollectionKey
    + QStringLiteral(", FOREIGN KEY (TRENDORA_GROUP_ID) REFERENCES TRENDORA_GROUP(ID) ") + Cascade
    + QStringLiteral(")");
// Within a group each entry needs its own ORDER. As the default is 0, inserting two entries into
// one group without giving the number fails on the second.
const QString DBStructure::_scrCreateTrendoraEntry_02
    = QStringLiteral("CREATE UNIQUE INDEX UNQ_COLLECTION_GROUP_ORDER ON TRENDORA_ENTRY "
                     "(COLLECTION_ID, TRENDORA_GROUP_ID, \"ORDER\")");

// A base alpha of 0 is allowed here, whereas the alpha of a texture map below has to be greater
// than 0.
const QString DBStructure::_scrCreateTextures
    = QStringLiteral("CREATE TABLE TEXTURE ("
                     "ID integer PRIMARY KEY AUTOINCREMENT NOT NULL, "
                     "COLLECTION_ID integer NOT NULL, "
                     "NAME varchar(64) NOT NULL DEFAULT '', "
                     "IMAGE blob NOT NULL, "
                     "BASE_ALPHA real NOT NULL DEFAULT 1.0, "
                     "CHECK (BASE_ALPHA >= 0.0 AND BASE_ALPHA <= 1.0), ")
    + CollectionKey + QStringLiteral(")");

// The table has no id of its own; texture and page together identify a row. Deleting either of
// them deletes the map row.
const QString DBStructure::_scrCreateTextureMap_01
    = QStringLiteral("CREATE TABLE TEXTURE_MAP ("
                     "TEXTURE_ID integer NOT NULL, "
                     "PAGE_ID integer NOT NULL, "
                     "ALPHA real NOT NULL DEFAULT 1.0, "
                     "NAME varchar(64) NOT NULL DEFAULT '', "
                     "CHECK (ALPHA > 0 AND ALPHA <= 1.0), "
                     "FOREIGN KEY (TEXTURE_ID) REFERENCES TEXTURE(ID) ")
    + Cascade + QStringLiteral(", FOREIGN KEY (PAGE_ID) REFERENCES PAGE(ID) ") + Cascade
    + QStringLiteral(")");
// A texture can be put on the same page only once, so changing its alpha or name there means
// updating the row, not adding one.
const QString DBStructure::_scrCreateTextureMap_02
    = QStringLiteral("CREATE UNIQUE INDEX UNQ_TEXTURE_PAGE ON TEXTURE_MAP (TEXTURE_ID, PAGE_ID)");

// Lists the collections whose capsure.enabled value is the number 1, lowest priority number first.
// The casts matter because settings are stored as text: as text 10 would sort before 9, as numbers
// it comes after. A word such as true casts to 0, so it does not count as enabled. A collection
// that has no capsure.priority row does not appear.
const QString DBStructure::_scrCreateViewCapsureCollectionIdsByPriority
    = QStringLiteral("CREATE VIEW CAPSURE_COLLECTION_IDS_BY_PRIORITY AS "
                     "SELECT COLLECTION_ID, COALESCE(CAST(VALUE AS INTEGER), 999) AS PRIORITY FROM SETTING "
                     "WHERE NAME = 'capsure.priority' COLLATE NOCASE AND COLLECTION_ID IN "
                     "(SELECT COLLECTION_ID FROM SETTING WHERE NAME = 'capsure.enabled' COLLATE NOCASE "
                     "AND CAST(VALUE AS INTEGER) = 1) "
                     "ORDER BY PRIORITY ASC");

// The id is given explicitly because the system moods and schemes refer to it by number. The UUID
// is written in the form QUuid::toString produces, the same form hasSystemWideCollection searches
// for.
const QString DBStructure::_scrCreateCollection_01_systemData
    = QStringLiteral("INSERT INTO COLLECTION (ID, UUID, SYSTEMID, VERSION, NAME, \"ORDER\") "
                     "VALUES (%1, '%2', 'VIRTUAL', 1, 'SystemWide Collection', 0)")
          .arg(SystemWideCollectionId)
          .arg(SystemWideCollectionUuid.toString());

// The ids are fixed, not left to AUTOINCREMENT, because CheckStructure looks for exactly the
// numbers 1 to 6.
const QString DBStructure::_scrCreateMood_01_systemData = systemRow(QStringLiteral("MOOD"), 1, "fresh");
const QString DBStructure::_scrCreateMood_02_systemData = systemRow(QStringLiteral("MOOD"), 2, "warm");
const QString DBStructure::_scrCreateMood_03_systemData = systemRow(QStringLiteral("MOOD"), 3, "calm");
const QString DBStructure::_scrCreateMood_04_systemData = systemRow(QStringLiteral("MOOD"), 4, "rich");
const QString DBStructure::_scrCreateMood_05_systemData = systemRow(QStringLiteral("MOOD"), 5, "offwhite");
const QString DBStructure::_scrCreateMood_06_systemData = systemRow(QStringLiteral("MOOD"), 6, "neutral");

// Likewise numbered 1 to 8 without a gap, in step with SchemeCount.
const QString DBStructure::_scrCreateScheme_01_systemData
    = systemRow(QStringLiteral("SCHEME"), 1, "harmonic");
const QString DBStructure::_scrCreateScheme_02_systemData
    = systemRow(QStringLiteral("SCHEME"), 2, "contrast");
const QString DBStructure::_scrCreateScheme_03_systemData
    = systemRow(QStringLiteral("SCHEME"), 3, "widecontrast");
const QString DBStructure::_scrCreateScheme_04_systemData = systemRow(QStringLiteral("SCHEME"), 4, "dynamic");
const QString DBStructure::_scrCreateScheme_05_systemData
    = systemRow(QStringLiteral("SCHEME"), 5, "dramatic");
const QString DBStructure::_scrCreateScheme_06_systemData = systemRow(QStringLiteral("SCHEME"), 6, "neutral");
const QString DBStructure::_scrCreateScheme_07_systemData
    = systemRow(QStringLiteral("SCHEME"), 7, "tonalneutral");
const QString DBStructure::_scrCreateScheme_08_systemData
    = systemRow(QStringLiteral("SCHEME"), 8, "complementaryneutral");

// These stay empty until Prepare has run, and its emptiness tests rely on that.
QStringList DBStructure::_tableNamesInCreationOrder;
QHash<QString, QStringList> DBStructure::_tableCreationScripts;
QHash<QString, QStringList> DBStructure::_systemDataScripts;
QStringList DBStructure::_viewNamesInCreationOrder;
QHash<QString, QStringList> DBStructure::_viewCreationScripts;

// Fills whichever containers are still empty, so repeated calls cost little and change nothing.
// There is no lock, so the first call has to be finished before a second thread uses the lists.
void DBStructure::Prepare()
{
    if (_tableNamesInCreationOrder.isEmpty()) {
        // A table stands after every table its foreign keys refer to. The order matters most for
        // the system rows, which are inserted right after their table is created: COLLECTION has
        // to come before MOOD and SCHEME, whose rows point to the shared collection. A new table
        // belongs below the ones it references.
        _tableNamesInCreationOrder = {
            TABLE_GLOBALSETTING,
            TABLE_COLLECTION,
            TABLE_MOOD,
            TABLE_SCHEME,
            TABLE_SETTING,
            TABLE_LOCALE,
            TABLE_THEME,
            TABLE_PAGE,
            TABLE_ROW,
            TABLE_ROW_NAME,
            TABLE_PAGE_SCHEME,
            TABLE_PRODUCT_GROUP,
            TABLE_PRODUCT,
            TABLE_PRODUCT_PRODUCT_GROUP_MAP,
            TABLE_ROW_PRODUCT_MAP,
            TABLE_ROW_PRODUCT_GROUP_MAP,
            TABLE_TRENDORA_GROUP,
            TABLE_TRENDORA_ENTRY,
            TABLE_TEXTURE,
            TABLE_TEXTURE_MAP,
        };
    }
    if (_tableCreationScripts.isEmpty()) {
        // The scripts of a table run from left to right, so the one that creates the table comes
        // before its indexes. A table named above but without an entry here would yield an empty
        // script list and be passed over without an error.
        _tableCreationScripts = {
            { TABLE_GLOBALSETTING, { _scrCreateGlobalSetting } },
            { TABLE_COLLECTION,
                { _scrCreateCollection_01, _scrCreateCollection_02, _scrCreateCollection_03,
                    _scrCreateCollection_04 } },
            { TABLE_MOOD, { _scrCreateMood_01 } },
            { TABLE_SCHEME, { _scrCreateScheme_01 } },
            { TABLE_SETTING, { _scrCreateSetting_01, _scrCreateSetting_02 } },
            { TABLE_LOCALE, { _scrCreateLocale } },
            { TABLE_THEME, { _scrCreateTheme } },
            { TABLE_PAGE, { _scrCreatePage_01, _scrCreatePage_02, _scrCreatePage_03 } },
            { TABLE_ROW, { _scrCreateRow_01, _scrCreateRow_02, _scrCreateRow_03 } },
            { TABLE_ROW_NAME, { _scrCreateRowName_01, _scrCreateRowName_02 } },
            { TABLE_PAGE_SCHEME,
                { _scrCreatePageScheme_01, _scrCreatePageScheme_02, _scrCreatePageScheme_03 } },
            { TABLE_PRODUCT_GROUP, { _scrCreateProductGroup_01 } },
            { TABLE_PRODUCT, { _scrCreateProduct_01 } },
            { TABLE_PRODUCT_PRODUCT_GROUP_MAP,
                { _scrCreateProductGroupProductMap_01, _scrCreateProductGroupProductMap_02 } },
            { TABLE_ROW_PRODUCT_MAP, { _scrCreateRowProductMap_01, _scrCreateRowProductMap_02 } },
            { TABLE_ROW_PRODUCT_GROUP_MAP,
                { _scrCreateRowProductGroupMap_01, _scrCreateRowProductGroupMap_02 } },
            { TABLE_TRENDORA_GROUP, { _scrCreateTrendoraGroup } },
            { TABLE_TRENDORA_ENTRY, { _scrCreateTrendoraEntry_01, _scrCreateTrendoraEntry_02 } },
            { TABLE_TEXTURE, { _scrCreateTextures } },
            { TABLE_TEXTURE_MAP, { _scrCreateTextureMap_01, _scrCreateTextureMap_02 } },
        };
    }
    if (_systemDataScripts.isEmpty()) {
        // Tables without system rows have no entry; the look-up then gives an empty list, which
        // runScripts accepts as done.
        _systemDataScripts = {
            { TABLE_COLLECTION, { _scrCreateCollection_01_systemData } },
            { TABLE_MOOD,
                { _scrCreateMood_01_systemData, _scrCreateMood_02_systemData, _scrCreateMood_03_systemData,
                    _scrCreateMood_04_systemData, _scrCreateMood_05_systemData,
                    _scrCreateMood_06_systemData } },
            { TABLE_SCHEME,
                { _scrCreateScheme_01_systemData, _scrCreateScheme_02_systemData,
                    _scrCreateScheme_03_systemData, _scrCreateScheme_04_systemData,
                    _scrCreateScheme_05_systemData, _scrCreateScheme_06_systemData,
                    _scrCreateScheme_07_systemData, _scrCreateScheme_08_systemData } },
        };
    }
    if (_viewNamesInCreationOrder.isEmpty())
        _viewNamesInCreationOrder = { VIEW_CAPSURE_COLLECTION_IDS_BY_PRIORITY };
    if (_viewCreationScripts.isEmpty())
        _viewCreationScripts = { { VIEW_CAPSURE_COLLECTION_IDS_BY_PRIORITY,
            { _scrCreateViewCapsureCollectionIdsByPriority } } };
}

// Null and closed connections are accepted and reported as NotOpen, so callers need not test
// beforehand.
int DBStructure::HasTable(QSqlDatabase* database, const QString& tableName)
{
    if (!database || !database->isOpen())
        return NotOpen;
    QSqlQuery query(*database);
    query.prepare(QStringLiteral("SELECT NAME FROM sqlite_master WHERE type = 'table' COLLATE NOCASE "
                                 "AND name = :NAME COLLATE NOCASE"));
    query.bindValue(QStringLiteral(":NAME"), tableName);
    if (!query.exec())
        return StatementFailed;
    QStringList names;
    while (query.next())
        names.append(query.value(0).toString());
    // The query finds the name in any case, and this comparison then insists on the exact
    // spelling: asking for page in a database that has PAGE gives Absent.
    return names.contains(tableName, Qt::CaseSensitive) ? Present : Absent;
}

// Confirms that the tables exist, not that their columns, indexes or the view are as described
// here. It changes nothing in the database and stops at the first table it misses. The message
// stream may be null and receives only the report of a closed connection.
int DBStructure::CheckStructure(QSqlDatabase* database, bool checkSystemData, QTextStream* messages)
{
    Prepare();
    if (!isOpen(database, messages))
        return NotOpen;
    for (const QString& table : std::as_const(_tableNamesInCreationOrder)) {
        if (HasTable(database, table) != Present)
            return TableMissing;
    }
    if (!checkSystemData)
        return 0;
    // The shared collection is tested first, and the first test that fails ends the check, so the
    // code does not tell which of the three was at fault.
    if (!hasSystemWideCollection(database) || !hasOneRowPerId(database, TABLE_MOOD, MoodCount)
        || !hasOneRowPerId(database, TABLE_SCHEME, SchemeCount))
        return SystemDataMissing;
    return 0;
}

// Either the whole structure is there afterwards or the call's work is undone. It can be called
// inside a transaction of the caller's, which then still decides whether the new tables are kept.
int DBStructure::CreateStructure(QSqlDatabase* database, bool withSystemData, QTextStream* messages)
{
    Prepare();
    if (!isOpen(database, messages))
        return NotOpen;
    const int collection = HasTable(database, TABLE_COLLECTION);
    // A failed look-up is passed on as it is; treating it as an absent table would start the
    // scripts on a connection that does not answer.
    if (collection < 0)
        return collection;
    // COLLECTION stands for the whole structure: when it exists, the call succeeds without running
    // a script, and system rows are not added later, whatever withSystemData says.
    if (collection == Present)
        return 0;

    // The savepoint opens a transaction of its own only when none is open yet.
    const bool ownsTransaction = !isInTransaction(database);
    // Once the savepoint is set, a transaction is open in either case, so the question of who owns
    // it had to be settled before this point.
    QSqlQuery savepoint(*database);
    if (!savepoint.exec(QStringLiteral("SAVEPOINT CREATOR"))) {
        writeError(messages, savepoint);
        return StatementFailed;
    }
    // runScripts has already written the failing script and its error, so only the undoing is left
    // to do.
    if (!runAllScripts(database, withSystemData, messages)) {
        abandonSavepoint(database, savepoint, ownsTransaction);
        return StatementFailed;
    }
    // When the savepoint began the transaction, this release is the commit and can fail, for
    // instance because another connection holds a lock. The savepoint then still exists and has to
    // be abandoned like after a failed script.
    if (!savepoint.exec(QStringLiteral("RELEASE SAVEPOINT CREATOR"))) {
        // The error is written before the savepoint is abandoned, because that reuses the same
        // query and would overwrite it.
        writeError(messages, savepoint);
        abandonSavepoint(database, savepoint, ownsTransaction);
        return StatementFailed;
    }
    return 0;
}

bool DBStructure::isOpen(const QSqlDatabase* database, QTextStream* messages)
{
    if (database && database->isOpen())
        return true;
    if (messages)
        *messages << "Database is not opened." << Qt::endl;
    return false;
}

// Both the UUID and the id have to fit: other rows refer to the shared collection by number, so
// the right UUID under a different id would not do. The UUID column is unique, so looking at one
// row is enough.
bool DBStructure::hasSystemWideCollection(QSqlDatabase* database)
{
    QSqlQuery query(*database);
    const QString sql = QStringLiteral("SELECT ID FROM COLLECTION WHERE UUID = '%1' COLLATE NOCASE")
                            .arg(SystemWideCollectionUuid.toString());
    return query.exec(sql) && query.next() && query.value(0).toLongLong() == SystemWideCollectionId;
}

// Runs one count for each id from 1 to lastId, so six for the moods. Ids above lastId are ignored
// and the names are not compared. The table name is put into the text because a placeholder cannot
// stand for an identifier.
bool DBStructure::hasOneRowPerId(QSqlDatabase* database, const QString& table, int lastId)
{
    for (int id = 1; id <= lastId; ++id) {
        QSqlQuery query(*database);
        // ID is the primary key, so the count is 0 or 1 as long as the table was created by the
        // scripts above.
        if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ID = %2").arg(table).arg(id))
            || !query.next() || query.value(0).toLongLong() != 1)
            return false;
    }
    return true;
}

// Stops at the first script that fails and leaves the earlier ones in place; taking them back is
// the task of the savepoint in CreateStructure. An empty list counts as success.
bool DBStructure::runScripts(QSqlDatabase* database, const QStringList& scripts, QTextStream* messages)
{
    for (const QString& script : scripts) {
        QSqlQuery query(*database);
        if (!query.exec(script)) {
            // The script goes out before the database's error, so the two can be read together.
            if (messages)
                *messages << script << Qt::endl;
            writeError(messages, query);
            return false;
        }
    }
    return true;
}

// Each table's system rows follow its creation at once, so the shared collection exists by the
// time the first mood refers to it. The first failure ends the run, with the remaining tables not
// attempted.
bool DBStructure::runAllScripts(QSqlDatabase* database, bool withSystemData, QTextStream* messages)
{
    for (const QString& table : std::as_const(_tableNamesInCreationOrder)) {
        if (!runScripts(database, _tableCreationScripts.value(table), messages))
            return false;
        if (withSystemData && !runScripts(database, _systemDataScripts.value(table), messages))
            return false;
    }
    // Views come last because they read from the tables; the one defined here selects from
    // SETTING.
    for (const QString& view : std::as_const(_viewNamesInCreationOrder)) {
        if (!runScripts(database, _viewCreationScripts.value(view), messages))
            return false;
    }
    return true;
}

// Undoes the work of this call and ends the savepoint, so that the connection is left
// as the caller had it: inside the caller's own transaction, or outside any.
void DBStructure::abandonSavepoint(QSqlDatabase* database, QSqlQuery& savepoint, bool ownsTransaction)
{
    // Rolling back to a savepoint undoes the changes but leaves the savepoint itself open, so it
    // still has to be released.
    savepoint.exec(QStringLiteral("ROLLBACK TO SAVEPOINT CREATOR"));
    savepoint.exec(QStringLiteral("RELEASE SAVEPOINT CREATOR"));
    // Releasing commits when the savepoint began the transaction; a commit that cannot
    // take its lock fails, and the transaction is then rolled back instead.
    if (ownsTransaction && isInTransaction(database))
        savepoint.exec(QStringLiteral("ROLLBACK"));
}

// Asks SQLite itself, so a transaction begun with a plain BEGIN or SAVEPOINT statement is seen
// too, not only one begun through QSqlDatabase.
bool DBStructure::isInTransaction(const QSqlDatabase* database)
{
    sqlite3* connection = DB::sqliteHandle(*database);
    // Autocommit is off, and the call gives 0, exactly while a transaction is open. A connection
    // without a SQLite handle counts as having none.
    return connection && sqlite3_get_autocommit(connection) == 0;
}

// The query has to be the one that failed and must not have been run again since, as it keeps only
// its latest error. Without a stream or an error nothing is written.
void DBStructure::writeError(QTextStream* messages, const QSqlQuery& query)
{
    const QSqlError error = query.lastError();
    if (messages && error.isValid())
        *messages << error.nativeErrorCode() << " : " << error.text() << Qt::endl;
}

} // namespace Quarel
