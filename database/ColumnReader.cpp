/*
 * Turns cells of an SQL result row into typed record fields. Each typed read fetches the cell
 * through value(), tests it and assigns last, so after a false return the field still holds what
 * the caller put there. Flags and moods go through the int overload and then interpret its number,
 * while slots go through the QString overload. Nothing is kept between calls.
 */
#include "database/ColumnReader.h"

#include "database/DBManager.h"

namespace Quarel::DB {

QVariant ColumnReader::value(const QSqlRecord& row, const QString& column)
{
    const int index = row.indexOf(column);
    // The invalid variant is what makes each overload's isValid() test fail for a column the row
    // lacks.
    return index < 0 ? QVariant() : row.value(index);
}

bool ColumnReader::read(const QSqlRecord& row, const QString& column, qint64& field)
{
    const QVariant v = value(row, column);
    if (!v.isValid() || !v.canConvert<qlonglong>())
        return false;
    field = v.toLongLong();
    return true;
}

bool ColumnReader::read(const QSqlRecord& row, const QString& column, int& field)
{
    const QVariant v = value(row, column);
    if (!v.isValid() || !v.canConvert<int>())
        return false;
    field = v.toInt();
    return true;
}

bool ColumnReader::read(const QSqlRecord& row, const QString& column, double& field)
{
    const QVariant v = value(row, column);
    if (!v.isValid() || !v.canConvert<double>())
        return false;
    field = v.toDouble();
    return true;
}

bool ColumnReader::read(const QSqlRecord& row, const QString& column, QString& field)
{
    const QVariant v = value(row, column);
    if (!v.isValid() || !v.canConvert<QString>())
        return false;
    field = v.toString();
    return true;
}

bool ColumnReader::read(const QSqlRecord& row, const QString& column, QByteArray& field)
{
    const QVariant v = value(row, column);
    if (!v.isValid() || !v.canConvert<QByteArray>())
        return false;
    field = v.toByteArray();
    return true;
}

bool ColumnReader::readFlag(const QSqlRecord& row, const QString& column, bool& field)
{
    int number = 0;
    if (!read(row, column, number))
        return false;
    // Any number but 0 sets the flag, so 1 and -1 both give true.
    field = number != 0;
    return true;
}

bool ColumnReader::readMood(const QSqlRecord& row, const QString& column, Mood& field)
{
    int number = 0;
    if (!read(row, column, number))
        return false;
    const Mood mood = DBManager::toMood(number);
    // A number outside the mood range, such as 0 or 7, is refused here, so the field keeps its
    // earlier mood.
    if (mood == MoodNone)
        return false;
    field = mood;
    return true;
}

void ColumnReader::readSlots(const QSqlRecord& row, const QString& pattern, QStringList& texts)
{
    for (int i = 0; i < SlotCount; ++i) {
        QString text;
        // The result can be ignored because text is new in each round: a failed read still appends
        // an entry, which keeps slot 3 at the fourth place appended.
        read(row, pattern.arg(i), text);
        texts.append(text);
    }
}

} // namespace Quarel::DB
