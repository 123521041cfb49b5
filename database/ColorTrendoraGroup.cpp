/*
 * Reads a trend group's own columns, finds entries by id and orders groups by their ORDER value;
 * the constructor leaves entries empty.
 */
#include "database/ColorTrendoraGroup.h"

#include "database/ColumnReader.h"

namespace Quarel::DB {

ColorTrendoraGroup::ColorTrendoraGroup(const QSqlRecord& row)
    : AbstractBase(row)
{
    ColumnReader::read(row, QStringLiteral("NAME"), name);
    ColumnReader::readFlag(row, QStringLiteral("DEFAULT_OPEN"), defaultOpen);
    ColumnReader::read(row, QStringLiteral("ORDER"), order);
}

const ColorTrendoraEntry& ColorTrendoraGroup::entryById(qint64 entryId) const
{
    // A linear search, and the result refers into the list, so it lasts only while the list is
    // unchanged.
    for (const ColorTrendoraEntry& entry : entries) {
        if (entry.id == entryId)
            return entry;
    }
    // Static, so that the reference outlives the call.
    static const ColorTrendoraEntry emptyEntry;
    return emptyEntry;
}

bool operator<(const ColorTrendoraGroup& left, const ColorTrendoraGroup& right)
{
    return left.order < right.order;
}

} // namespace Quarel::DB
