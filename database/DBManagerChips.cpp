// DBManager: chip look-ups by id, position, colour and code, and the colour-match entries.

#include "database/DBManager.h"
#include "database/DBManager_p.h"

#include "colour/ColorMatchEntry.h"
#include "database/CollectionSettingKeys.h"
#include "database/ColorEntry.h"
#include "database/DBStructure.h"

#include "database/PreparedStatement.h"

#include <QColor>
#include <QHash>

namespace Quarel {

using DBManagerPrivate::openCollection;
using DBManagerPrivate::OpenedCollection;

namespace {

// Channels of a colour match within this distance, inclusive.
constexpr int ColorTolerance = 2;

// ?1 the collection id, ?2 the row id.
const QByteArray ChipByIdStatement
    = QByteArrayLiteral("SELECT R.*, ?1 AS COLLECTION_ID FROM \"ROW\" R WHERE R.ID = ?2");
// Chips with the collection id of the card's map entry; a condition follows. In the
// conditions a unary "+" keeps the planner from walking every chip of the collection(s):
// the chips are found by their own columns first and their membership checked.
const QByteArray MappedChips
    = QByteArrayLiteral("SELECT R.*, CMAP.COLLECTION_ID FROM \"ROW\" R JOIN PAGE P ON R.PAGE_ID = P.ID "
                        "JOIN COLLECTION_PAGE_MAP CMAP ON P.ID = CMAP.PAGE_ID WHERE ");
// ?1 the collection id, ?2 the page index, ?3 the row index.
const QByteArray ByPageAndRowIndex
    = QByteArrayLiteral("+CMAP.COLLECTION_ID = ?1 AND P.PAGE_INDEX = ?2 AND R.ROW_INDEX = ?3");
// ?1 the collection id, ?2 to ?7 the lower and upper bounds of red, green and blue.
const QByteArray NearColor = QByteArrayLiteral("+CMAP.COLLECTION_ID = ?1 AND R.RED BETWEEN ?2 AND ?3 "
                                               "AND R.GREEN BETWEEN ?4 AND ?5 AND R.BLUE BETWEEN ?6 AND ?7");
// %1 the setting key: the collections whose "collection.enabled" is other than "0".
const QString InEnabledCollections = QStringLiteral(
    "+CMAP.COLLECTION_ID IN (SELECT C.ID FROM COLLECTION C JOIN SETTING S ON S.COLLECTION_ID = C.ID "
    "WHERE S.NAME = '%1' COLLATE NOCASE AND S.VALUE <> '0')");
// ?1 to ?3 red, green and blue.
const QByteArray ExactColor = QByteArrayLiteral(" AND R.RED = ?1 AND R.GREEN = ?2 AND R.BLUE = ?3");
// ?1 the code.
const QByteArray EqualCode = QByteArrayLiteral(" AND R.CODE = ?1 COLLATE NOCASE");
// ?1 the collection id.
const QByteArray MatchEntriesStatement
    = QByteArrayLiteral("SELECT R.ID, R.L, R.A, R.B FROM \"ROW\" R JOIN PAGE P ON R.PAGE_ID = P.ID "
                        "JOIN COLLECTION_PAGE_MAP CMAP ON P.ID = CMAP.PAGE_ID WHERE CMAP.COLLECTION_ID = ?1");

// The fields of a colour-match entry.
enum MatchField : int { RowIdField, LField, AField, BField };
const DB::ColumnList MatchColumns { { QStringLiteral("ID"), QStringLiteral("L"), QStringLiteral("A"),
    QStringLiteral("B") } };

// A collection's colour-match entries as read at the connection's content version `version`.
struct KeptMatchEntries
{
    quint64 version = 0;
    QVector<ColorMatchEntry> entries;
};

QHash<QUuid, KeptMatchEntries>& keptMatchEntries()
{
    static QHash<QUuid, KeptMatchEntries> byCollection;
    return byCollection;
}

// Fills `entry` from the first row of the bound statement.
int firstChip(DB::PreparedStatement& statement, DB::ColorEntry& entry)
{
    if (!statement.next())
        return DBManager::Failure;
    entry.fromStatementRow(statement.row(DB::ColorEntry::columns()));
    return DBManager::Success;
}

const QByteArray& inEnabledCollections()
{
    static const QByteArray statement = MappedChips
        + InEnabledCollections.arg(QLatin1String(CollectionSettingKeys::KeyOfCollectionEnabled)).toUtf8();
    return statement;
}

} // namespace

int DBManager::GetColorEntryById(const QUuid& collection, qint64 rowId, DB::ColorEntry& entry)
{
    entry.reset();
    const OpenedCollection opened = openCollection(collection);
    if (!opened.isOpen())
        return opened.result;
    DB::PreparedStatement chip(opened.database, ChipByIdStatement);
    chip.bind(1, opened.id);
    chip.bind(2, rowId);
    return firstChip(chip, entry);
}

int DBManager::GetColorEntryByPageAndRowIndex(
    const QUuid& collection, int pageIndex, int rowIndex, DB::ColorEntry& entry)
{
    entry.reset();
    const OpenedCollection opened = openCollection(collection);
    if (!opened.isOpen())
        return opened.result;
    DB::PreparedStatement chip(opened.database, MappedChips + ByPageAndRowIndex);
    chip.bind(1, opened.id);
    chip.bind(2, pageIndex);
    chip.bind(3, rowIndex);
    return firstChip(chip, entry);
}

int DBManager::GetColorEntryByColor(const QUuid& collection, const QColor& color, DB::ColorEntry& entry)
{
    entry.reset();
    const OpenedCollection opened = openCollection(collection);
    if (!opened.isOpen())
        return opened.result;
    // Ranges, so that the colour index serves the look-up.
    DB::PreparedStatement chip(opened.database, MappedChips + NearColor);
    chip.bind(1, opened.id);
    int parameter = 2;
    for (const int channel : { color.red(), color.green(), color.blue() }) {
        chip.bind(parameter++, channel - ColorTolerance);
        chip.bind(parameter++, channel + ColorTolerance);
    }
    return firstChip(chip, entry);
}

int DBManager::GetColorEntryByColor(const QColor& color, DB::ColorEntry& entry)
{
    entry.reset();
    // Through the system-wide collection's file, loaded first.
    const OpenedCollection opened = openCollection(DBStructure::SystemWideCollectionUuid);
    if (!opened.isOpen())
        return Failure;
    DB::PreparedStatement chip(opened.database, inEnabledCollections() + ExactColor);
    chip.bind(1, color.red());
    chip.bind(2, color.green());
    chip.bind(3, color.blue());
    return firstChip(chip, entry);
}

int DBManager::GetColorEntryByColorCode(const QString& code, DB::ColorEntry& entry)
{
    entry.reset();
    // Through the system-wide collection's file, loaded first.
    const OpenedCollection opened = openCollection(DBStructure::SystemWideCollectionUuid);
    if (!opened.isOpen())
        return Failure;
    DB::PreparedStatement chip(opened.database, inEnabledCollections() + EqualCode);
    chip.bind(1, code);
    return firstChip(chip, entry);
}

// Read once and kept per collection until the connection is reopened or its file
// changes; a read that fails is not kept.
int DBManager::GetAllColorMatchEntryFor(const QUuid& collection, QVector<ColorMatchEntry>& entries)
{
    entries.clear();
    const OpenedCollection opened = openCollection(collection);
    if (!opened.isOpen())
        return opened.result;
    const quint64 version = DB::PreparedStatement::contentVersion(opened.database);
    const auto kept = keptMatchEntries().constFind(collection);
    if (kept != keptMatchEntries().constEnd() && kept->version == version) {
        entries = kept->entries;
        return Success;
    }
    DB::PreparedStatement rows(opened.database, MatchEntriesStatement);
    rows.bind(1, opened.id);
    // Values that are no numbers count as 0.
    const DB::StatementRow row = rows.row(MatchColumns);
    while (rows.next()) {
        ColorMatchEntry entry;
        row.read(RowIdField, entry.rowId);
        row.read(LField, entry.lab.L);
        row.read(AField, entry.lab.a);
        row.read(BField, entry.lab.b);
        entries.append(entry);
    }
    if (!rows.failed())
        keptMatchEntries().insert(collection, KeptMatchEntries { version, entries });
    return Success;
}

} // namespace Quarel
