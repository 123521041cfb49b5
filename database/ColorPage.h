#pragma once

#include "database/AbstractBase.h"
#include "database/ColorEntry.h"
#include "inc/SharedTypes.h"

#include <QStringList>
#include <QVector>

namespace Quarel::DB {

struct ColumnList;
class StatementRow;

// One card (a row of PAGE) with its chips in ascending row index.
class ColorPage : public AbstractBase
{
public:
    ColorPage() = default;
    explicit ColorPage(const QSqlRecord& row);
    // The card of a prepared statement's current row, read as from a record.
    explicit ColorPage(const StatementRow& row);
    // The columns the row constructor reads.
    static const ColumnList& columns();
    ColorPage(const ColorPage&) = default;
    ColorPage& operator=(const ColorPage&) = default;
    ColorPage(ColorPage&&) = default;
    ColorPage& operator=(ColorPage&&) = default;

    bool isValid() const override { return pageIndex > 0 && segment > 0; }

    QString name(int slot) const { return names.value(slot); }
    QString extra(int slot) const { return extras.value(slot); }

    int pageIndex = -1;
    int segment = -1;
    bool exterior = false;
    Mood mood = MoodNone;
    QStringList names;
    QStringList extras;
    QVector<ColorEntry> chips;
};

} // namespace Quarel::DB
