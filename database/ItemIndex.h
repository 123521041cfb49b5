#pragma once

#include <QString>
#include <QUuid>

namespace Quarel::DB {

// The address of a chip: collection, card id and chip (row) id.
class ItemIndex
{
public:
    ItemIndex() = default;
    explicit ItemIndex(const QString& text);

    QString toString() const;
    // A palette cell holding this address is filled.
    bool isFilled() const { return rowId > 0; }

    QUuid collection;
    qint64 pageId = -1;
    qint64 rowId = -1;
};

} // namespace Quarel::DB
