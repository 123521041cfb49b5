/*
 * Passes the UUID on unchecked and unconditionally, so naming the collection that is already
 * current notifies all three stores again.
 */
#include "config/CurrentCollection.h"

#include "config/CollectionSettings.h"
#include "config/Settings.h"
#include "database/DBManager.h"

namespace Quarel {

void CurrentCollection::makeCurrent(const QUuid& collection)
{
    Settings::setUuidOfLastUsedCollection(collection);
    DBManager::selectedCollectionChanged(collection);
    CollectionSettings::selectedCollectionChanged(collection);
}

} // namespace Quarel
