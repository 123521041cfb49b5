/*
 * Reads a trend colour from one record, with the ID taken by the base constructor, and orders
 * entries by their ORDER value alone.
 */
#include "database/ColorTrendoraEntry.h"

#include "database/ColumnReader.h"

namespace Quarel::DB {

ColorTrendoraEntry::ColorTrendoraEntry(const QSqlRecord& row)
    : AbstractBase(row)
{
    ColumnReader::read(row, QStringLiteral("ROW_ID"), rowId);
    ColumnReader::read(row, QStringLiteral("NAME_1"), firstName);
    ColumnReader::read(row, QStringLiteral("NAME_2"), secondName);
    // Each present channel is set on its own; the first one makes the colour valid.
    int channel = 0;
    // A channel that is not read counts as 0 once another is set: RED 200 alone gives (200, 0, 0).
    // With none read, the colour stays invalid.
    if (ColumnReader::read(row, QStringLiteral("RED"), channel))
        color.setRed(channel);
    if (ColumnReader::read(row, QStringLiteral("GREEN"), channel))
        color.setGreen(channel);
    if (ColumnReader::read(row, QStringLiteral("BLUE"), channel))
        color.setBlue(channel);
    ColumnReader::read(row, QStringLiteral("ORDER"), order);
}

bool operator<(const ColorTrendoraEntry& left, const ColorTrendoraEntry& right)
{
    return left.order < right.order;
}

} // namespace Quarel::DB
