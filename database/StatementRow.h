#pragma once

#include "inc/SharedTypes.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

struct sqlite3_stmt;

namespace Quarel::DB {

// The names of the columns a record reads, in the order of its fields; a statement
// resolves them to positions once (see PreparedStatement::row).
struct ColumnList
{
    QStringList names;
};

// Reads the current row of a raw SQLite statement into record fields, with the
// contract of ColumnReader: the value is the one the SQL driver would hand out for the
// column and converts the same way (a field whose column the statement lacks is left
// as it was; NULL and text that is no number store 0). Fields are addressed by their
// place in the record's ColumnList.
class StatementRow
{
public:
    StatementRow(sqlite3_stmt* statement, const QVector<int>& positions);

    bool read(int field, qint64& value) const;
    bool read(int field, int& value) const;
    bool read(int field, double& value) const;
    bool read(int field, QString& value) const;
    bool readFlag(int field, bool& value) const;
    bool readMood(int field, Mood& value) const;
    // Appends ColumnReader::SlotCount texts from the fields `firstField` on; a missing
    // slot contributes "".
    void readSlots(int firstField, QStringList& texts) const;

    // The column's value as the SQL driver hands it out (text as QString, integers as
    // qlonglong, reals as double, blobs as QByteArray, NULL as a null QString).
    static QVariant driverValue(sqlite3_stmt* statement, int position);

private:
    int position(int field) const { return m_positions.value(field, -1); }

    sqlite3_stmt* m_statement;
    const QVector<int>& m_positions;
};

} // namespace Quarel::DB
