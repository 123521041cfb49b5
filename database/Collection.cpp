/*
 * Builds a collection from one record: the base constructor takes the ID, then this body reads the
 * remaining columns into members already at their defaults.
 */
#include "database/Collection.h"

#include "database/ColumnReader.h"

namespace Quarel::DB {

Collection::Collection(const QSqlRecord& row)
    : AbstractBase(row)
{
    QString uuidText;
    ColumnReader::read(row, QStringLiteral("UUID"), uuidText);
    // Malformed or empty text parses to a null QUuid, and uuid then stays null.
    const QUuid parsed(uuidText);
    if (!parsed.isNull())
        uuid = parsed;
    ColumnReader::read(row, QStringLiteral("SYSTEMID"), systemId);
    ColumnReader::read(row, QStringLiteral("VERSION"), version);
    ColumnReader::read(row, QStringLiteral("NAME"), name);
    ColumnReader::read(row, QStringLiteral("ORDER"), order);
}

} // namespace Quarel::DB
