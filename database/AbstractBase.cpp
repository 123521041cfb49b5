#include "database/AbstractBase.h"

#include "database/ColumnReader.h"

namespace Quarel::DB {

AbstractBase::AbstractBase(const QSqlRecord& row)
{
    // Runs the base's own operations: derived overrides are not yet in place.
    AbstractBase::reset();
    AbstractBase::fromSqlRecord(row);
}

bool AbstractBase::isValid() const
{
    return id != -1;
}

void AbstractBase::reset()
{
    id = -1;
}

int AbstractBase::fromSqlRecord(const QSqlRecord& row)
{
    reset();
    ColumnReader::read(row, QStringLiteral("ID"), id);
    return 0;
}

} // namespace Quarel::DB
