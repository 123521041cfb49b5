#pragma once

#include "colour/ColorMatchEntry.h"

#include <QUuid>
#include <QVector>

namespace Quarel {

// The colour-match entries of one collection, read when they are first asked for (not
// when the collection is chosen) through DBManager::GetAllColorMatchEntryFor, which
// keeps them for the collection.
class ColorMatchTable
{
public:
    // Forgets the entries; the next use reads those of `collection`.
    void setCollection(const QUuid& collection);
    void clear() { setCollection(QUuid()); }

    const QVector<ColorMatchEntry>& entries() const;
    // Where a table of entries is expected.
    operator const QVector<ColorMatchEntry>&() const { return entries(); }
    bool isLoaded() const { return m_loaded; }

private:
    QUuid m_collection;
    mutable QVector<ColorMatchEntry> m_entries;
    mutable bool m_loaded = false;
};

} // namespace Quarel
