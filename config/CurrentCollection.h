#pragma once

#include <QUuid>

namespace Quarel {

// The collection the picker shows. Three stores follow it: the settings store's last used
// collection, the database's name orders (captions and searches) and the collection-settings
// cache. Making a collection current updates all three, in that order.
// Threads: UI thread only (the application object's), as database/ (see DBManager.h).
class CurrentCollection
{
public:
    CurrentCollection() = delete;

    static void makeCurrent(const QUuid& collection);
};

} // namespace Quarel
