#pragma once

#include <QSqlRecord>
#include <QString>

namespace Quarel::DB {

// The offer of a texture on a card (a row of TEXTURE_MAP).
class TextureMap
{
public:
    TextureMap() = default;
    explicit TextureMap(const QSqlRecord& row);

    qint64 textureId = -1;
    qint64 pageId = -1;
    QString name;
    double alpha = 1.0;
};

} // namespace Quarel::DB
