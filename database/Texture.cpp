/*
 * Fills a texture record from one query row, decoding the image from its stored bytes.
 */
#include "database/Texture.h"

#include "database/ColumnReader.h"

#include <QDebug>

namespace Quarel::DB {

Texture::Texture(const QSqlRecord& row)
    : AbstractBase(row)
{
    if (!ColumnReader::read(row, QStringLiteral("COLLECTION_ID"), collectionId))
        qDebug() << "Oops.";
    ColumnReader::read(row, QStringLiteral("NAME"), name);
    ColumnReader::read(row, QStringLiteral("BASE_ALPHA"), baseAlpha);
    QByteArray bytes;
    // Bytes that QImage cannot decode give a null image; the other fields stay set.
    if (ColumnReader::read(row, QStringLiteral("IMAGE"), bytes))
        image = QImage::fromData(bytes);
}

} // namespace Quarel::DB
