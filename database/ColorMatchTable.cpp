/*
 * Lazy loading hangs on one flag: setCollection lowers it, and the next entries call raises it.
 */
#include "database/ColorMatchTable.h"

#include "database/DBManager.h"

namespace Quarel {

void ColorMatchTable::setCollection(const QUuid& collection)
{
    m_collection = collection;
    m_entries.clear();
    m_loaded = false;
}

const QVector<ColorMatchEntry>& ColorMatchTable::entries() const
{
    if (!m_loaded) {
        // Raised before the read, so an empty result also stands until setCollection.
        m_loaded = true;
        if (!m_collection.isNull())
            DBManager::GetAllColorMatchEntryFor(m_collection, m_entries);
    }
    return m_entries;
}

} // namespace Quarel
