#pragma once

#include "database/AbstractBase.h"
#include "database/ColorTrendoraEntry.h"

#include <QList>
#include <QString>

namespace Quarel::DB {

// A colour-trend group (a row of TRENDORA_GROUP) with its entries.
class ColorTrendoraGroup : public AbstractBase
{
public:
    ColorTrendoraGroup() = default;
    explicit ColorTrendoraGroup(const QSqlRecord& row);
    ColorTrendoraGroup(const ColorTrendoraGroup&) = default;
    ColorTrendoraGroup& operator=(const ColorTrendoraGroup&) = default;

    bool isValid() const override { return AbstractBase::isValid(); }

    // The first entry with the id, else one shared empty entry.
    const ColorTrendoraEntry& entryById(qint64 entryId) const;

    QString name;
    bool defaultOpen = false;
    int order = 0;
    QList<ColorTrendoraEntry> entries;
};

bool operator<(const ColorTrendoraGroup& left, const ColorTrendoraGroup& right);

} // namespace Quarel::DB
