#pragma once

#include "inc/SharedTypes.h"

#include <QByteArray>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace Quarel::DB {

// Reads one column of a result row into a record field. A column the row lacks,
// or whose type does not convert, leaves the field as it was; a value whose type
// converts but whose content does not (text that is no number, NULL) stores 0.
class ColumnReader
{
public:
    static bool read(const QSqlRecord& row, const QString& column, qint64& field);
    static bool read(const QSqlRecord& row, const QString& column, int& field);
    static bool read(const QSqlRecord& row, const QString& column, double& field);
    static bool read(const QSqlRecord& row, const QString& column, QString& field);
    static bool read(const QSqlRecord& row, const QString& column, QByteArray& field);
    static bool readFlag(const QSqlRecord& row, const QString& column, bool& field);
    static bool readMood(const QSqlRecord& row, const QString& column, Mood& field);
    // Appends the ten NAME%1 or EXTRA%1 slots; a missing slot contributes "".
    static void readSlots(const QSqlRecord& row, const QString& pattern, QStringList& texts);

    static constexpr int SlotCount = 10;

private:
    static QVariant value(const QSqlRecord& row, const QString& column);
};

} // namespace Quarel::DB
