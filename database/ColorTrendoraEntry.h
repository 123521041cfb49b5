/*
 * Declares a trend colour as a copyable value, with the same ordering offered as an operator and
 * as a function object for sorted containers and algorithms.
 */
#pragma once

#include "database/AbstractBase.h"

#include <QColor>
#include <QString>

namespace Quarel::DB {

// A trend colour (a row of TRENDORA_ENTRY).
class ColorTrendoraEntry : public AbstractBase
{
public:
    ColorTrendoraEntry() = default;
    explicit ColorTrendoraEntry(const QSqlRecord& row);
    ColorTrendoraEntry(const ColorTrendoraEntry&) = default;
    ColorTrendoraEntry& operator=(const ColorTrendoraEntry&) = default;

    // The base declares this pure but gives it a body; overriding it makes the class concrete and
    // keeps the id != -1 test.
    bool isValid() const override { return AbstractBase::isValid(); }

    qint64 rowId = -1;
    QString firstName;
    QString secondName;
    QColor color;
    int order = 0;
};

bool operator<(const ColorTrendoraEntry& left, const ColorTrendoraEntry& right);

// Trend entries in ascending order.
struct ColorTrendoraEntryLess
{
    // Entries with equal order count as equivalent, even if their ids differ.
    bool operator()(const ColorTrendoraEntry& left, const ColorTrendoraEntry& right) const
    {
        return left.order < right.order;
    }
};

} // namespace Quarel::DB
