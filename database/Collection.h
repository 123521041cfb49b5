#pragma once

#include "database/AbstractBase.h"

#include <QString>
#include <QUuid>

namespace Quarel::DB {

// One collection (a row of COLLECTION); handed out behind a QSharedPointer.
class Collection : public AbstractBase
{
public:
    explicit Collection(const QSqlRecord& row);
    Collection(const Collection&) = delete;
    Collection& operator=(const Collection&) = delete;

    bool isValid() const override { return true; }

    QString systemId;
    qint64 version = 0;
    QUuid uuid;
    QString name;
    int order = 0;
};

} // namespace Quarel::DB
