/*
 * Copies one query row into a texture offer; a column that cannot be read does not stop the ones
 * after it.
 */
#include "database/TextureMap.h"

#include "database/ColumnReader.h"

namespace Quarel::DB {

TextureMap::TextureMap(const QSqlRecord& row)
{
    ColumnReader::read(row, QStringLiteral("TEXTURE_ID"), textureId);
    ColumnReader::read(row, QStringLiteral("PAGE_ID"), pageId);
    ColumnReader::read(row, QStringLiteral("ALPHA"), alpha);
    ColumnReader::read(row, QStringLiteral("NAME"), name);
}

} // namespace Quarel::DB
