/*
 * Builds an SQLite collection database: opening it in create mode writes the tables, indexes and a
 * view, and the caller then fills them record by record. The helpers turn their arguments into SQL
 * text and a list of variants, which end in one routine that prepares, binds, runs and finalizes
 * the statement. The ids it returns tie records together, so a page with a database-assigned id
 * goes in before the rows that name it. The connection and the first error text are shared state.
 * An error does not stop later calls, so check isOk() after commit().
 */
#include "collectionbuilder/CollectionBuilder.h"

#include <QFile>

#include <sqlite3.h>

namespace Quarel::Tools {

namespace {

// Shared by the table definitions, the column lists and the bindings, so these three stay in step.
// A file opened with OpenExisting must have been made with the same count.
constexpr int SlotCount = 10;

// For "NAME" and "TEXT" this gives "NAME0 TEXT, NAME1 TEXT" and so on up to "NAME9 TEXT".
QString slotColumns(const QString& prefix, const QString& type)
{
    QStringList columns;
    for (int i = 0; i < SlotCount; ++i)
        columns << QStringLiteral("%1%2 %3").arg(prefix).arg(i).arg(type);
    return columns.join(QStringLiteral(", "));
}

// Names come before extras. addPage() and addRow() must append their values in the same order, or
// extras would land in the NAME columns without any SQL error.
QString slotNames()
{
    QStringList columns;
    for (int i = 0; i < SlotCount; ++i)
        columns << QStringLiteral("NAME%1").arg(i);
    for (int i = 0; i < SlotCount; ++i)
        columns << QStringLiteral("EXTRA%1").arg(i);
    return columns.join(QStringLiteral(", "));
}

// Adds exactly SlotCount values whatever the length of the list. With two texts, slots 0 and 1
// hold them and slots 2 to 9 become NULL; texts past the tenth are dropped.
void appendSlots(QVariantList& bindings, const QStringList& texts)
{
    for (int i = 0; i < SlotCount; ++i)
        bindings << (i < texts.size() ? QVariant(texts.at(i)) : QVariant());
}

QString placeholders(int count)
{
    QStringList marks;
    for (int i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks.join(QStringLiteral(", "));
}

// SQLite assigns the next free id when NULL is inserted into an INTEGER PRIMARY KEY column. Zero
// is a real id here and passes through.
QVariant idOrNull(qint64 id)
{
    return id < 0 ? QVariant() : QVariant(id);
}

bool bind(sqlite3_stmt* statement, int position, const QVariant& value)
{
    // An empty QVariant() becomes NULL. In Qt 6 a variant holding a null QString does not count as
    // null, so such a string is stored as empty text instead.
    if (!value.isValid() || value.isNull())
        return sqlite3_bind_null(statement, position) == SQLITE_OK;
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return sqlite3_bind_int64(statement, position, value.toLongLong()) == SQLITE_OK;
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(statement, position, value.toDouble()) == SQLITE_OK;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        // SQLITE_TRANSIENT makes SQLite take its own copy. The local array is gone when this
        // function returns, while the statement is only run afterwards.
        return sqlite3_bind_blob(statement, position, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT)
            == SQLITE_OK;
    }
    // Strings arrive here, and so does any type not listed above, in the form QVariant::toString()
    // gives it.
    default: {
        const QByteArray text = value.toString().toUtf8();
        return sqlite3_bind_text(statement, position, text.constData(), int(text.size()), SQLITE_TRANSIENT)
            == SQLITE_OK;
    }
    }
}

} // namespace

CollectionBuilder::CollectionBuilder(const QString& filePath, OpenMode mode)
    : m_filePath(filePath)
{
    // A leftover file would still hold its tables, and CREATE TABLE would then fail on them.
    if (mode == CreateNew)
        QFile::remove(filePath);
    // Without SQLITE_OPEN_CREATE, OpenExisting fails on a missing file instead of making an empty
    // database that has no tables.
    const int flags = mode == CreateNew ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READWRITE;
    if (sqlite3_open_v2(QFile::encodeName(filePath).constData(), &m_db, flags, nullptr) != SQLITE_OK) {
        // The message is read from the handle, so this must come before the close. SQLite usually
        // hands out a handle even when opening fails, and it has to be closed all the same.
        fail(QStringLiteral("open"));
        sqlite3_close(m_db);
        // A null handle makes insert() answer -1 at once and keeps the destructor from closing a
        // second time.
        m_db = nullptr;
        return;
    }
    // The files are written anew whenever needed: nothing waits for the disk, and no rollback
    // journal is kept.
    if (!exec(QStringLiteral("PRAGMA synchronous = OFF"))
        || !exec(QStringLiteral("PRAGMA journal_mode = OFF")))
        return;
    if (mode == CreateNew)
        createStructure();
}

// Closing does not commit: work after begin() needs its commit() before the builder goes out of
// scope.
CollectionBuilder::~CollectionBuilder()
{
    if (m_db)
        sqlite3_close(m_db);
}

// Keeps the first error only, since later ones are often its consequences. Nothing clears it, so
// isOk() stays false for the rest of the builder's life.
void CollectionBuilder::fail(const QString& what)
{
    if (m_error.isEmpty())
        m_error
            = what + QStringLiteral(": ") + QString::fromUtf8(m_db ? sqlite3_errmsg(m_db) : "no database");
}

void CollectionBuilder::createStructure()
{
    // ORDER is an SQL keyword, hence the quotes. No foreign keys are declared, so a map row may
    // name an id that does not exist, and the map tables accept the same pair twice. The NOCASE
    // indexes serve only comparisons that also use NOCASE. The view lists a collection only if it
    // has a "capsure.priority" setting and its "capsure.enabled" casts to 1; a NULL priority value
    // gives 999, while text that is not a number casts to 0.
    const QStringList statements {
        QStringLiteral("CREATE TABLE COLLECTION (ID INTEGER PRIMARY KEY, UUID TEXT, SYSTEMID TEXT, "
                       "VERSION INTEGER, NAME TEXT, \"ORDER\" INTEGER)"),
        QStringLiteral(
            "CREATE TABLE SETTING (COLLECTION_ID INTEGER, NAME TEXT, VALUE TEXT, VALUE_INDEX INTEGER)"),
        QStringLiteral("CREATE TABLE LOCALE (COLLECTION_ID INTEGER, KEY TEXT, STRING TEXT)"),
        QStringLiteral("CREATE TABLE THEME (COLLECTION_ID INTEGER, ITEM_KEY TEXT, ITEM_DATA BLOB)"),
        QStringLiteral("CREATE TABLE COLLECTION_PAGE_MAP (COLLECTION_ID INTEGER, PAGE_ID INTEGER)"),
        QStringLiteral("CREATE TABLE PAGE (ID INTEGER PRIMARY KEY, PAGE_INDEX INTEGER, SEGMENT INTEGER, "
                       "EXTERIOR INTEGER, MOOD INTEGER, %1, %2)")
            .arg(slotColumns(QStringLiteral("NAME"), QStringLiteral("TEXT")),
                slotColumns(QStringLiteral("EXTRA"), QStringLiteral("TEXT"))),
        QStringLiteral(
            "CREATE TABLE \"ROW\" (ID INTEGER PRIMARY KEY, PAGE_ID INTEGER, ROW_INDEX INTEGER, "
            "CODE TEXT, SEGMENT INTEGER, RED INTEGER, GREEN INTEGER, BLUE INTEGER, L REAL, A REAL, "
            "B REAL, IS_MTO INTEGER, NEUTRAL INTEGER, WHITE INTEGER, MOOD INTEGER, "
            "SCHEME_POS INTEGER, NSCHEME_POS INTEGER, %1, %2)")
            .arg(slotColumns(QStringLiteral("NAME"), QStringLiteral("TEXT")),
                slotColumns(QStringLiteral("EXTRA"), QStringLiteral("TEXT"))),
        QStringLiteral(
            "CREATE TABLE ROW_SCHEME_MAP (COLLECTION_ID INTEGER, ROW_ID INTEGER, SCHEME_ID INTEGER, "
            "SCHEME_ROW_ID INTEGER, PAGE_ORDER INTEGER, ROW_ORDER INTEGER)"),
        QStringLiteral(
            "CREATE TABLE PAGE_SCHEME (PAGE_ID INTEGER, SCHEME_PAGE_ID INTEGER, SCHEME_ID INTEGER)"),
        QStringLiteral("CREATE TABLE TEXTURE (ID INTEGER PRIMARY KEY, COLLECTION_ID INTEGER, NAME TEXT, "
                       "IMAGE BLOB, BASE_ALPHA REAL)"),
        QStringLiteral(
            "CREATE TABLE TEXTURE_MAP (TEXTURE_ID INTEGER, PAGE_ID INTEGER, ALPHA REAL, NAME TEXT)"),
        QStringLiteral(
            "CREATE TABLE TRENDORA_GROUP (ID INTEGER PRIMARY KEY, COLLECTION_ID INTEGER, NAME TEXT, "
            "DEFAULT_OPEN INTEGER, \"ORDER\" INTEGER)"),
        QStringLiteral("CREATE TABLE TRENDORA_ENTRY (ID INTEGER PRIMARY KEY, TRENDORA_GROUP_ID INTEGER, "
                       "ROW_ID INTEGER, NAME_1 TEXT, NAME_2 TEXT, RED INTEGER, GREEN INTEGER, BLUE INTEGER, "
                       "\"ORDER\" INTEGER)"),
        QStringLiteral("CREATE TABLE PRODUCT_GROUP (ID INTEGER PRIMARY KEY, NAME TEXT)"),
        QStringLiteral("CREATE TABLE ROW_PRODUCT_GROUP_MAP (ROW_ID INTEGER, PRODUCT_GROUP_ID INTEGER)"),
        QStringLiteral("CREATE TABLE PRODUCT (ID INTEGER PRIMARY KEY, NAME TEXT)"),
        QStringLiteral("CREATE TABLE ROW_PRODUCT_MAP (ROW_ID INTEGER, PRODUCT_ID INTEGER)"),
        // The maker's indexes, on the columns the statements join and filter by.
        QStringLiteral("CREATE INDEX IX_SETTING ON SETTING (COLLECTION_ID, NAME COLLATE NOCASE)"),
        QStringLiteral("CREATE INDEX IX_LOCALE ON LOCALE (COLLECTION_ID, KEY COLLATE NOCASE)"),
        QStringLiteral("CREATE INDEX IX_THEME ON THEME (COLLECTION_ID, ITEM_KEY COLLATE NOCASE)"),
        QStringLiteral("CREATE INDEX IX_CPM_COLLECTION ON COLLECTION_PAGE_MAP (COLLECTION_ID, PAGE_ID)"),
        QStringLiteral("CREATE INDEX IX_CPM_PAGE ON COLLECTION_PAGE_MAP (PAGE_ID)"),
        QStringLiteral("CREATE INDEX IX_PAGE_INDEX ON PAGE (PAGE_INDEX)"),
        QStringLiteral("CREATE INDEX IX_PAGE_SEGMENT ON PAGE (SEGMENT, PAGE_INDEX)"),
        QStringLiteral("CREATE INDEX IX_ROW_PAGE ON \"ROW\" (PAGE_ID, ROW_INDEX)"),
        QStringLiteral("CREATE INDEX IX_ROW_CODE ON \"ROW\" (CODE COLLATE NOCASE)"),
        QStringLiteral("CREATE INDEX IX_ROW_RGB ON \"ROW\" (RED, GREEN, BLUE)"),
        QStringLiteral("CREATE INDEX IX_ROW_SCHEME ON ROW_SCHEME_MAP (ROW_ID, COLLECTION_ID, SCHEME_ID)"),
        QStringLiteral("CREATE INDEX IX_PAGE_SCHEME ON PAGE_SCHEME (PAGE_ID, SCHEME_ID)"),
        QStringLiteral("CREATE INDEX IX_TEXTURE_MAP ON TEXTURE_MAP (PAGE_ID)"),
        QStringLiteral("CREATE INDEX IX_TRENDORA_ENTRY ON TRENDORA_ENTRY (TRENDORA_GROUP_ID)"),
        QStringLiteral("CREATE INDEX IX_ROW_PRODUCT_GROUP ON ROW_PRODUCT_GROUP_MAP (ROW_ID)"),
        QStringLiteral("CREATE INDEX IX_ROW_PRODUCT ON ROW_PRODUCT_MAP (ROW_ID)"),
        // Collections offered for the colour device, by ascending priority (999 for none).
        QStringLiteral("CREATE VIEW CAPSURE_COLLECTION_IDS_BY_PRIORITY AS "
                       "SELECT COLLECTION_ID, COALESCE(CAST(VALUE AS INTEGER), 999) AS PRIORITY FROM SETTING "
                       "WHERE NAME = 'capsure.priority' COLLATE NOCASE AND COLLECTION_ID IN "
                       "(SELECT COLLECTION_ID FROM SETTING WHERE NAME = 'capsure.enabled' COLLATE NOCASE "
                       "AND CAST(VALUE AS INTEGER) = 1) "
                       "ORDER BY PRIORITY ASC"),
    };
    // Order matters: the tables come before the indexes on them. The first failure ends the loop,
    // and its SQL text begins the stored error.
    for (const QString& statement : statements) {
        if (!exec(statement))
            return;
    }
}

bool CollectionBuilder::exec(const QString& sql, const QVariantList& bindings)
{
    // Compares with -1 and not with 0, because 0 is a valid answer: the system-wide collection has
    // ID 0, and a connection that has inserted nothing yet reports 0 too.
    return insert(sql, bindings) != -1;
}

// Runs one statement to its end. Only the first statement in the text is prepared, so several
// joined by semicolons need separate calls. Too many bindings fail; placeholders left without one
// are NULL.
qint64 CollectionBuilder::insert(const QString& sql, const QVariantList& bindings)
{
    if (!m_db)
        return -1;
    sqlite3_stmt* statement = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &statement, nullptr) != SQLITE_OK) {
        fail(sql);
        return -1;
    }
    bool ok = true;
    for (int i = 0; i < bindings.size() && ok; ++i)
        ok = bind(statement, i + 1, bindings.at(i));
    int step = SQLITE_DONE;
    while (ok && (step = sqlite3_step(statement)) == SQLITE_ROW) { }
    ok = ok && step == SQLITE_DONE;
    // Runs on success and failure alike: sqlite3_close() refuses to close a connection that still
    // has open statements.
    sqlite3_finalize(statement);
    if (!ok) {
        fail(sql);
        return -1;
    }
    // For tables without an ID column this is SQLite's implicit rowid. After a statement that
    // inserts nothing it is the id of an earlier insert, so it means something only after an
    // INSERT.
    return sqlite3_last_insert_rowid(m_db);
}

// Without this each insert is a transaction of its own, which is slow in bulk. Transactions do not
// nest, so a second call before commit() fails. It gives no undo either, as the journal is off.
bool CollectionBuilder::begin()
{
    return exec(QStringLiteral("BEGIN"));
}

bool CollectionBuilder::commit()
{
    return exec(QStringLiteral("COMMIT"));
}

qint64 CollectionBuilder::addSystemWideCollection()
{
    // Goes through the text variant because QUuid::toString() writes lower case, while this uuid
    // is stored in upper case.
    return addCollectionWithUuidText(0, QStringLiteral("{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}"),
        QStringLiteral("SystemWide Collection"), 0);
}

// The id is stored as given, without the -1 convention of pages and rows, so pass a real one. A
// null systemId is replaced by the upper-cased name, "Demo" giving "DEMO", but an empty string
// that is not null is kept.
qint64 CollectionBuilder::addCollection(
    qint64 id, const QUuid& uuid, const QString& name, int order, const QString& systemId, qint64 version)
{
    return insert(QStringLiteral("INSERT INTO COLLECTION (ID, UUID, SYSTEMID, VERSION, NAME, \"ORDER\") "
                                 "VALUES (?, ?, ?, ?, ?, ?)"),
        { id, uuid.toString(), systemId.isNull() ? name.toUpper() : systemId, version, name, order });
}

qint64 CollectionBuilder::addCollectionWithUuidText(
    qint64 id, const QString& uuidText, const QString& name, int order)
{
    // ID 0 marks the system-wide collection, so no other collection may use it.
    const bool systemWide = id == 0;
    return insert(QStringLiteral("INSERT INTO COLLECTION (ID, UUID, SYSTEMID, VERSION, NAME, \"ORDER\") "
                                 "VALUES (?, ?, ?, 1, ?, ?)"),
        { id, uuidText, systemWide ? QStringLiteral("VIRTUAL") : name.toUpper(), name, order });
}

// The value is free text: the demo data writes "1" for collections to install and "2" for those
// that only take part in look-ups. A second call adds another row and does not replace the first.
void CollectionBuilder::enableCollection(qint64 collectionId, const QString& value)
{
    addSetting(collectionId, QStringLiteral("collection.enabled"), value);
}

qint64 CollectionBuilder::addSetting(
    qint64 collectionId, const QString& name, const QVariant& value, int valueIndex)
{
    return insert(QStringLiteral("INSERT INTO SETTING (COLLECTION_ID, NAME, VALUE, VALUE_INDEX) "
                                 "VALUES (?, ?, ?, ?)"),
        { collectionId, name, value, valueIndex });
}

// Stores a list as rows with the same name, numbered from 0: two values get VALUE_INDEX 0 and 1.
// An empty list writes nothing.
void CollectionBuilder::addSettingValues(qint64 collectionId, const QString& name, const QStringList& values)
{
    for (int i = 0; i < values.size(); ++i)
        addSetting(collectionId, name, values.at(i), i);
}

qint64 CollectionBuilder::addText(qint64 collectionId, const QString& key, const QString& text)
{
    return insert(QStringLiteral("INSERT INTO LOCALE (COLLECTION_ID, KEY, STRING) VALUES (?, ?, ?)"),
        { collectionId, key, text });
}

// The data is bound as a blob even when it is text, such as the colour "255,255,255".
qint64 CollectionBuilder::addTheme(qint64 collectionId, const QString& key, const QByteArray& data)
{
    return insert(QStringLiteral("INSERT INTO THEME (COLLECTION_ID, ITEM_KEY, ITEM_DATA) VALUES (?, ?, ?)"),
        { collectionId, key, data });
}

// The page belongs to no collection until mapPage() links it.
qint64 CollectionBuilder::addPage(const Page& page)
{
    QVariantList bindings { idOrNull(page.id), page.pageIndex, page.segment, int(page.exterior), page.mood };
    appendSlots(bindings, page.names);
    appendSlots(bindings, page.extras);
    // The placeholder count comes from the finished list, so the slots must be appended first: 5
    // values and 20 slots give 25 marks. A new column needs its name here and its value at the
    // same place in the list.
    return insert(QStringLiteral("INSERT INTO PAGE (ID, PAGE_INDEX, SEGMENT, EXTERIOR, MOOD, %1) VALUES (%2)")
                      .arg(slotNames(), placeholders(int(bindings.size()))),
        bindings);
}

void CollectionBuilder::mapPage(qint64 collectionId, qint64 pageId)
{
    insert(QStringLiteral("INSERT INTO COLLECTION_PAGE_MAP (COLLECTION_ID, PAGE_ID) VALUES (?, ?)"),
        { collectionId, pageId });
}

// row.pageId should be the id addPage() returned. Unset scheme positions are stored as -1, not
// NULL, because only the id goes through idOrNull().
qint64 CollectionBuilder::addRow(const Row& row)
{
    QVariantList bindings { idOrNull(row.id), row.pageId, row.rowIndex, row.code, row.segment, row.red,
        row.green, row.blue, row.L, row.A, row.B, int(row.isMto), int(row.neutral), int(row.white), row.mood,
        row.schemePos, row.nSchemePos };
    appendSlots(bindings, row.names);
    appendSlots(bindings, row.extras);
    // 17 fixed columns and 20 slots make 37 values. SQLite rejects a differing count, but two
    // swapped values would go unnoticed.
    return insert(
        QStringLiteral("INSERT INTO \"ROW\" (ID, PAGE_ID, ROW_INDEX, CODE, SEGMENT, RED, GREEN, BLUE, "
                       "L, A, B, IS_MTO, NEUTRAL, WHITE, MOOD, SCHEME_POS, NSCHEME_POS, %1) "
                       "VALUES (%2)")
            .arg(slotNames(), placeholders(int(bindings.size()))),
        bindings);
}

// Returns nothing, like the other map helpers, so a failure shows only in lastError().
void CollectionBuilder::addRowScheme(
    qint64 collectionId, qint64 rowId, int schemeId, qint64 schemeRowId, int pageOrder, int rowOrder)
{
    insert(QStringLiteral("INSERT INTO ROW_SCHEME_MAP (COLLECTION_ID, ROW_ID, SCHEME_ID, SCHEME_ROW_ID, "
                          "PAGE_ORDER, ROW_ORDER) VALUES (?, ?, ?, ?, ?, ?)"),
        { collectionId, rowId, schemeId, schemeRowId, pageOrder, rowOrder });
}

void CollectionBuilder::addPageScheme(qint64 pageId, int schemeId, qint64 schemePageId)
{
    // The table has the scheme's page before the scheme, the reverse of the parameters, so the
    // bindings follow the column order.
    insert(QStringLiteral("INSERT INTO PAGE_SCHEME (PAGE_ID, SCHEME_PAGE_ID, SCHEME_ID) VALUES (?, ?, ?)"),
        { pageId, schemePageId, schemeId });
}

// ID is left out, so the database assigns it; the result is what addTextureMap() takes as
// textureId.
qint64 CollectionBuilder::addTexture(
    qint64 collectionId, const QString& name, const QByteArray& image, double baseAlpha)
{
    return insert(QStringLiteral("INSERT INTO TEXTURE (COLLECTION_ID, NAME, IMAGE, BASE_ALPHA) "
                                 "VALUES (?, ?, ?, ?)"),
        { collectionId, name, image, baseAlpha });
}

void CollectionBuilder::addTextureMap(qint64 textureId, qint64 pageId, double alpha, const QString& name)
{
    insert(QStringLiteral("INSERT INTO TEXTURE_MAP (TEXTURE_ID, PAGE_ID, ALPHA, NAME) VALUES (?, ?, ?, ?)"),
        { textureId, pageId, alpha, name });
}

qint64 CollectionBuilder::addTrendGroup(qint64 collectionId, const QString& name, bool defaultOpen, int order)
{
    return insert(QStringLiteral("INSERT INTO TRENDORA_GROUP (COLLECTION_ID, NAME, DEFAULT_OPEN, \"ORDER\") "
                                 "VALUES (?, ?, ?, ?)"),
        { collectionId, name, int(defaultOpen), order });
}

// rowId is a variant so that an entry can stand without a row: pass QVariant() for NULL, as -1
// would be stored as a number. The colour is stored as given and not compared with the row's.
qint64 CollectionBuilder::addTrendEntry(qint64 groupId, const QVariant& rowId, const QString& name1,
    const QString& name2, int red, int green, int blue, int order)
{
    return insert(
        QStringLiteral("INSERT INTO TRENDORA_ENTRY (TRENDORA_GROUP_ID, ROW_ID, NAME_1, NAME_2, RED, "
                       "GREEN, BLUE, \"ORDER\") VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        { groupId, rowId, name1, name2, red, green, blue, order });
}

// Names are not unique: a second call with the same name makes a second group, so keep the id for
// mapRowProductGroup().
qint64 CollectionBuilder::addProductGroup(const QString& name)
{
    return insert(QStringLiteral("INSERT INTO PRODUCT_GROUP (NAME) VALUES (?)"), { name });
}

void CollectionBuilder::mapRowProductGroup(qint64 rowId, qint64 productGroupId)
{
    insert(QStringLiteral("INSERT INTO ROW_PRODUCT_GROUP_MAP (ROW_ID, PRODUCT_GROUP_ID) VALUES (?, ?)"),
        { rowId, productGroupId });
}

qint64 CollectionBuilder::addProduct(const QString& name)
{
    return insert(QStringLiteral("INSERT INTO PRODUCT (NAME) VALUES (?)"), { name });
}

// Takes the ids from addRow() and addProduct(). Products carry no collection id, so they are tied
// to a collection only through their rows.
void CollectionBuilder::mapRowProduct(qint64 rowId, qint64 productId)
{
    insert(QStringLiteral("INSERT INTO ROW_PRODUCT_MAP (ROW_ID, PRODUCT_ID) VALUES (?, ?)"),
        { rowId, productId });
}

} // namespace Quarel::Tools
