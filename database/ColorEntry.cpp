#include "database/ColorEntry.h"

#include "database/ColumnReader.h"

#include <QDebug>

namespace Quarel::DB {

ColorEntry::ColorEntry()
{
    ColorEntry::reset();
}

ColorEntry::ColorEntry(const QSqlRecord& row)
    : ColorEntry()
{
    ColorEntry::fromSqlRecord(row);
}

void ColorEntry::reset()
{
    id = -1;
    collectionId = -1;
    pageId = -1;
    rowIndex = -1;
    code.clear();
    segment = -1;
    red = green = blue = -1;
    L = a = b = 0.0;
    isMto = neutral = white = false;
    mood = MoodNone;
    schemePos = -1;
    nSchemePos = -1;
    names.clear();
    extras.clear();
}

int ColorEntry::fromSqlRecord(const QSqlRecord& row)
{
    reset();
    ColumnReader::read(row, QStringLiteral("ID"), id);
    if (!ColumnReader::read(row, QStringLiteral("COLLECTION_ID"), collectionId))
        qDebug() << "Oops.";
    ColumnReader::read(row, QStringLiteral("PAGE_ID"), pageId);
    ColumnReader::read(row, QStringLiteral("CODE"), code);
    ColumnReader::readSlots(row, QStringLiteral("NAME%1"), names);
    ColumnReader::readSlots(row, QStringLiteral("EXTRA%1"), extras);
    ColumnReader::read(row, QStringLiteral("SEGMENT"), segment);
    ColumnReader::read(row, QStringLiteral("ROW_INDEX"), rowIndex);
    ColumnReader::read(row, QStringLiteral("RED"), red);
    ColumnReader::read(row, QStringLiteral("GREEN"), green);
    ColumnReader::read(row, QStringLiteral("BLUE"), blue);
    ColumnReader::read(row, QStringLiteral("L"), L);
    ColumnReader::read(row, QStringLiteral("A"), a);
    ColumnReader::read(row, QStringLiteral("B"), b);
    ColumnReader::readFlag(row, QStringLiteral("IS_MTO"), isMto);
    ColumnReader::readFlag(row, QStringLiteral("NEUTRAL"), neutral);
    ColumnReader::readFlag(row, QStringLiteral("WHITE"), white);
    ColumnReader::readMood(row, QStringLiteral("MOOD"), mood);
    ColumnReader::read(row, QStringLiteral("SCHEME_POS"), schemePos);
    ColumnReader::read(row, QStringLiteral("NSCHEME_POS"), nSchemePos);
    return 0;
}

QString ColorEntry::name(int slot) const
{
    return names.value(slot);
}

QString ColorEntry::extra(int slot) const
{
    return extras.value(slot);
}

} // namespace Quarel::DB
