#pragma once

#include "database/AbstractBase.h"

#include <QImage>
#include <QString>

namespace Quarel::DB {

// A texture image (a row of TEXTURE); COLLECTION_ID 0 is shared by the file's collections.
class Texture : public AbstractBase
{
public:
    Texture() = default;
    explicit Texture(const QSqlRecord& row);
    Texture(const Texture&) = default;
    Texture& operator=(const Texture&) = default;

    bool isValid() const override { return AbstractBase::isValid(); }

    qint64 collectionId = -1;
    QString name;
    double baseAlpha = 1.0;
    QImage image;
};

} // namespace Quarel::DB
