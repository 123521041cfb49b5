/*
 * Fills a colour chip from a database row by two routes: by column name from a QSqlRecord, or by
 * field number from a prepared statement's current row. Both reset the chip first and then read
 * the same columns. The second route holds only if the statement selects the columns of columns(),
 * in that order. A new column therefore has to go into the field enum, the column list, both
 * readers and reset together.
 */
#include "database/ColorEntry.h"

#include "database/ColumnReader.h"
#include "database/StatementRow.h"

#include <QDebug>

namespace Quarel::DB {

namespace {

// The fields of a chip, in the order of ColorEntry::columns().
enum ChipField : int {
    // Numbering starts at 0, so NAME0 is field 4. With n slots for each kind, EXTRA0 is field 4 +
    // n and SEGMENT field 4 + 2n; the later fields count on from there. A field inserted here
    // without its column at the same place in chipColumns shifts each read after it to the wrong
    // column.
    IdField,
    CollectionIdField,
    PageIdField,
    CodeField,
    FirstNameField,
    FirstExtraField = FirstNameField + ColumnReader::SlotCount,
    SegmentField = FirstExtraField + ColumnReader::SlotCount,
    RowIndexField,
    RedField,
    GreenField,
    BlueField,
    LField,
    AField,
    BField,
    IsMtoField,
    NeutralField,
    WhiteField,
    MoodField,
    SchemePosField,
    NSchemePosField,
};

ColumnList chipColumns()
{
    QStringList names { QStringLiteral("ID"), QStringLiteral("COLLECTION_ID"), QStringLiteral("PAGE_ID"),
        QStringLiteral("CODE") };
    // Gives NAME0, NAME1 and so on, then EXTRA0 onwards: the whole run of names precedes the
    // extras, as FirstExtraField assumes.
    for (const QString& pattern : { QStringLiteral("NAME%1"), QStringLiteral("EXTRA%1") }) {
        for (int i = 0; i < ColumnReader::SlotCount; ++i)
            names.append(pattern.arg(i));
    }
    names << QStringLiteral("SEGMENT") << QStringLiteral("ROW_INDEX") << QStringLiteral("RED")
          << QStringLiteral("GREEN") << QStringLiteral("BLUE") << QStringLiteral("L") << QStringLiteral("A")
          << QStringLiteral("B") << QStringLiteral("IS_MTO") << QStringLiteral("NEUTRAL")
          << QStringLiteral("WHITE") << QStringLiteral("MOOD") << QStringLiteral("SCHEME_POS")
          << QStringLiteral("NSCHEME_POS");
    return ColumnList { names };
}

} // namespace

ColorEntry::ColorEntry()
{
    // Needed for the id above all: the base's default constructor leaves it at 0, and reset turns
    // that into -1, no record.
    ColorEntry::reset();
}

ColorEntry::ColorEntry(const QSqlRecord& row)
    : ColorEntry()
{
    // Reads the ID as well, since the delegated constructor uses the base's default constructor
    // and not the one that takes a record.
    ColorEntry::fromSqlRecord(row);
}

ColorEntry::ColorEntry(const StatementRow& row)
    : ColorEntry()
{
    fromStatementRow(row);
}

const ColumnList& ColorEntry::columns()
{
    // Built on the first call and then kept, so the returned reference stays good for later calls.
    static const ColumnList list = chipColumns();
    return list;
}

void ColorEntry::reset()
{
    id = -1;
    collectionId = -1;
    pageId = -1;
    rowIndex = -1;
    code.clear();
    segment = -1;
    // -1 keeps an unset channel apart from a real 0, as in black; L, a and b have no such mark and
    // start at 0.0.
    red = green = blue = -1;
    L = a = b = 0.0;
    isMto = neutral = white = false;
    mood = MoodNone;
    schemePos = -1;
    nSchemePos = -1;
    names.clear();
    extras.clear();
}

int ColorEntry::fromSqlRecord(const QSqlRecord& row)
{
    // A chip that is filled again must not keep values from its previous row.
    reset();
    ColumnReader::read(row, QStringLiteral("ID"), id);
    // The one read whose outcome is checked: a failure only leaves a debug line, the remaining
    // columns are still read and the result is still 0.
    if (!ColumnReader::read(row, QStringLiteral("COLLECTION_ID"), collectionId))
        qDebug() << "Oops.";
    ColumnReader::read(row, QStringLiteral("PAGE_ID"), pageId);
    ColumnReader::read(row, QStringLiteral("CODE"), code);
    ColumnReader::readSlots(row, QStringLiteral("NAME%1"), names);
    ColumnReader::readSlots(row, QStringLiteral("EXTRA%1"), extras);
    ColumnReader::read(row, QStringLiteral("SEGMENT"), segment);
    ColumnReader::read(row, QStringLiteral("ROW_INDEX"), rowIndex);
    ColumnReader::read(row, QStringLiteral("RED"), red);
    ColumnReader::read(row, QStringLiteral("GREEN"), green);
    ColumnReader::read(row, QStringLiteral("BLUE"), blue);
    ColumnReader::read(row, QStringLiteral("L"), L);
    ColumnReader::read(row, QStringLiteral("A"), a);
    ColumnReader::read(row, QStringLiteral("B"), b);
    ColumnReader::readFlag(row, QStringLiteral("IS_MTO"), isMto);
    ColumnReader::readFlag(row, QStringLiteral("NEUTRAL"), neutral);
    ColumnReader::readFlag(row, QStringLiteral("WHITE"), white);
    ColumnReader::readMood(row, QStringLiteral("MOOD"), mood);
    ColumnReader::read(row, QStringLiteral("SCHEME_POS"), schemePos);
    ColumnReader::read(row, QStringLiteral("NSCHEME_POS"), nSchemePos);
    return 0;
}

// The same reads, in the same order, as fromSqlRecord.
void ColorEntry::fromStatementRow(const StatementRow& row)
{
    reset();
    row.read(IdField, id);
    if (!row.read(CollectionIdField, collectionId))
        qDebug() << "Oops.";
    row.read(PageIdField, pageId);
    row.read(CodeField, code);
    // Only the start of the run is passed; the enum reserves SlotCount fields from there.
    row.readSlots(FirstNameField, names);
    row.readSlots(FirstExtraField, extras);
    row.read(SegmentField, segment);
    row.read(RowIndexField, rowIndex);
    row.read(RedField, red);
    row.read(GreenField, green);
    row.read(BlueField, blue);
    row.read(LField, L);
    row.read(AField, a);
    row.read(BField, b);
    row.readFlag(IsMtoField, isMto);
    row.readFlag(NeutralField, neutral);
    row.readFlag(WhiteField, white);
    row.readMood(MoodField, mood);
    row.read(SchemePosField, schemePos);
    row.read(NSchemePosField, nSchemePos);
}

QString ColorEntry::name(int slot) const
{
    // A slot outside the list, a negative one included, gives an empty string, so callers need no
    // range check.
    return names.value(slot);
}

QString ColorEntry::extra(int slot) const
{
    return extras.value(slot);
}

} // namespace Quarel::DB
