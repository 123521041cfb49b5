/*
 * Builds a card from a database row, either by column name from a record or by field number from a
 * statement that selects the columns of columns() in their order. The enum, the column list and
 * both constructors must change together. Neither constructor fills chips; that list starts empty.
 */
#include "database/ColorPage.h"

#include "database/ColumnReader.h"
#include "database/StatementRow.h"

namespace Quarel::DB {

namespace {

// The fields of a card, in the order of ColorPage::columns().
enum CardField : int {
    IdField,
    PageIndexField,
    SegmentField,
    FirstNameField,
    // NAME0 is field 3; with n slots for each kind, EXTRA0 is field 3 + n, EXTERIOR 3 + 2n and
    // MOOD 4 + 2n.
    FirstExtraField = FirstNameField + ColumnReader::SlotCount,
    ExteriorField = FirstExtraField + ColumnReader::SlotCount,
    MoodField,
};

ColumnList cardColumns()
{
    QStringList names { QStringLiteral("ID"), QStringLiteral("PAGE_INDEX"), QStringLiteral("SEGMENT") };
    for (const QString& pattern : { QStringLiteral("NAME%1"), QStringLiteral("EXTRA%1") }) {
        for (int i = 0; i < ColumnReader::SlotCount; ++i)
            names.append(pattern.arg(i));
    }
    names << QStringLiteral("EXTERIOR") << QStringLiteral("MOOD");
    return ColumnList { names };
}

} // namespace

ColorPage::ColorPage(const QSqlRecord& row)
    : AbstractBase(row)
{
    ColumnReader::read(row, QStringLiteral("PAGE_INDEX"), pageIndex);
    ColumnReader::read(row, QStringLiteral("SEGMENT"), segment);
    ColumnReader::readSlots(row, QStringLiteral("NAME%1"), names);
    ColumnReader::readSlots(row, QStringLiteral("EXTRA%1"), extras);
    ColumnReader::readFlag(row, QStringLiteral("EXTERIOR"), exterior);
    ColumnReader::readMood(row, QStringLiteral("MOOD"), mood);
}

// The same reads, in the same order, as the record constructor.
ColorPage::ColorPage(const StatementRow& row)
{
    // The base's default constructor leaves 0 here, whereas the record route starts from -1
    // through AbstractBase(row).
    id = -1;
    row.read(IdField, id);
    row.read(PageIndexField, pageIndex);
    row.read(SegmentField, segment);
    row.readSlots(FirstNameField, names);
    row.readSlots(FirstExtraField, extras);
    row.readFlag(ExteriorField, exterior);
    row.readMood(MoodField, mood);
}

const ColumnList& ColorPage::columns()
{
    static const ColumnList list = cardColumns();
    return list;
}

} // namespace Quarel::DB
