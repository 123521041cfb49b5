/*
 * Turns the current row of a SQLite statement into typed values. The numeric and text reads map a
 * field to its column position, use SQLite's direct accessor when the stored type already fits,
 * and otherwise convert through driverValue. Flags and moods build on the int read, slots on the
 * text read. Nothing here steps the statement, so a read sees whichever row it stands on.
 */
#include "database/StatementRow.h"

#include "database/ColumnReader.h"
#include "database/DBManager.h"

#include <QByteArray>

#include <sqlite3.h>

namespace Quarel::DB {

namespace {

// The text must be fetched before its size: the first call makes SQLite convert the value to
// UTF-16, and the byte count then refers to that form. The text "abc" reports 6 bytes, which gives
// 3 QChars.
QString text16(sqlite3_stmt* statement, int position)
{
    const auto* text = static_cast<const QChar*>(sqlite3_column_text16(statement, position));
    return QString(text, sqlite3_column_bytes16(statement, position) / qsizetype(sizeof(QChar)));
}

} // namespace

// Only a reference to the positions is kept, so the vector must outlive this row.
StatementRow::StatementRow(sqlite3_stmt* statement, const QVector<int>& positions)
    : m_statement(statement)
    , m_positions(positions)
{ }

QVariant StatementRow::driverValue(sqlite3_stmt* statement, int position)
{
    switch (sqlite3_column_type(statement, position)) {
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(statement, position)),
            sqlite3_column_bytes(statement, position));
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(statement, position)));
    case SQLITE_FLOAT:
        return sqlite3_column_double(statement, position);
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    default:
        return text16(statement, position);
    }
}

// Integers and reals of the matching kind are read directly; every other value goes
// through the driver's QVariant and its conversion, as ColumnReader reads it.
bool StatementRow::read(int field, qint64& value) const
{
    const int column = position(field);
    if (column < 0)
        return false;
    // SQLite's own conversion would turn the text "12abc" into 12; the QVariant route gives 0.
    if (sqlite3_column_type(m_statement, column) == SQLITE_INTEGER)
        value = sqlite3_column_int64(m_statement, column);
    else
        value = driverValue(m_statement, column).toLongLong();
    return true;
}

bool StatementRow::read(int field, int& value) const
{
    const int column = position(field);
    if (column < 0)
        return false;
    // For example 4294967301, which is 2^32 + 5, is stored as 5.
    if (sqlite3_column_type(m_statement, column) == SQLITE_INTEGER)
        value = int(sqlite3_column_int64(m_statement, column)); // the low 32 bits, as QVariant::toInt
    else
        value = driverValue(m_statement, column).toInt();
    return true;
}

bool StatementRow::read(int field, double& value) const
{
    const int column = position(field);
    if (column < 0)
        return false;
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_FLOAT:
        value = sqlite3_column_double(m_statement, column);
        break;
    case SQLITE_INTEGER:
        value = double(sqlite3_column_int64(m_statement, column));
        break;
    default:
        value = driverValue(m_statement, column).toDouble();
    }
    return true;
}

bool StatementRow::read(int field, QString& value) const
{
    const int column = position(field);
    if (column < 0)
        return false;
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_TEXT:
        value = text16(m_statement, column);
        break;
    case SQLITE_NULL:
        value = QString();
        break;
    default:
        value = driverValue(m_statement, column).toString();
    }
    return true;
}

bool StatementRow::readFlag(int field, bool& value) const
{
    int number = 0;
    if (!read(field, number))
        return false;
    value = number != 0;
    return true;
}

bool StatementRow::readMood(int field, Mood& value) const
{
    int number = 0;
    if (!read(field, number))
        return false;
    const Mood mood = DBManager::toMood(number);
    // A number that maps to no mood leaves the caller's value alone and returns false, just as a
    // missing column does.
    if (mood == MoodNone)
        return false;
    value = mood;
    return true;
}

void StatementRow::readSlots(int firstField, QStringList& texts) const
{
    texts.reserve(texts.size() + ColumnReader::SlotCount);
    for (int i = 0; i < ColumnReader::SlotCount; ++i) {
        // A fresh text each turn: a missing column then adds an empty entry instead of repeating
        // the previous slot, and later slots keep their index.
        QString text;
        read(firstField + i, text);
        texts.append(text);
    }
}

} // namespace Quarel::DB
