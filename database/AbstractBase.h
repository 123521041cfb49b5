#pragma once

#include <QSqlRecord>
#include <QtGlobal>

namespace Quarel::DB {

// Base of the record types: the row's 64-bit ID, -1 for no record.
class AbstractBase
{
public:
    AbstractBase() = default;
    explicit AbstractBase(const QSqlRecord& row);
    virtual ~AbstractBase() = default;

    virtual bool isValid() const = 0;
    virtual void reset();
    virtual int fromSqlRecord(const QSqlRecord& row);

    qint64 id = 0;

protected:
    AbstractBase(const AbstractBase&) = default;
    AbstractBase& operator=(const AbstractBase&) = default;
};

} // namespace Quarel::DB
