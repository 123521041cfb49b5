#include "database/ColorPage.h"

#include "database/ColumnReader.h"

namespace Quarel::DB {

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

} // namespace Quarel::DB
