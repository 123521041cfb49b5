#pragma once

#include "database/AbstractBase.h"
#include "inc/SharedTypes.h"

#include <QString>
#include <QStringList>

namespace Quarel::DB {

struct ColumnList;
class StatementRow;

// One colour chip: a row of "ROW", read through one collection.
class ColorEntry : public AbstractBase
{
public:
    ColorEntry();
    explicit ColorEntry(const QSqlRecord& row);
    // The chip of a prepared statement's current row, read as from a record.
    explicit ColorEntry(const StatementRow& row);
    ColorEntry(const ColorEntry&) = default;
    ColorEntry& operator=(const ColorEntry&) = default;
    ColorEntry(ColorEntry&&) = default;
    ColorEntry& operator=(ColorEntry&&) = default;

    bool isValid() const override { return true; }
    void reset() override;
    int fromSqlRecord(const QSqlRecord& row) override;
    void fromStatementRow(const StatementRow& row);
    // The columns fromStatementRow reads.
    static const ColumnList& columns();

    QString name(int slot) const;
    QString extra(int slot) const;

    qint64 collectionId = -1;
    qint64 pageId = -1;
    int rowIndex = -1;
    QString code;
    int segment = -1;
    int red = -1;
    int green = -1;
    int blue = -1;
    double L = 0.0;
    double a = 0.0;
    double b = 0.0;
    bool isMto = false;
    bool neutral = false;
    bool white = false;
    Mood mood = MoodNone;
    int schemePos = -1;
    int nSchemePos = -1;
    QStringList names;
    QStringList extras;
};

} // namespace Quarel::DB
