#pragma once

#include "database/DBManager.h"

#include <QString>

// Points the database manager at a data folder (the lookup folder start-up hands it) with an
// empty collection registry, so that the next lookup discovers that folder's collections. On
// destruction the lookup folder and the registry are put back as they were at construction, also
// when a failed check left the test function early.
class LookupFolderScope
{
public:
    // Remembers the lookup folder and the registry; changes nothing until set().
    LookupFolderScope();
    // Remembers them, then set(folder).
    explicit LookupFolderScope(const QString& folder);
    ~LookupFolderScope();
    LookupFolderScope(const LookupFolderScope&) = delete;
    LookupFolderScope& operator=(const LookupFolderScope&) = delete;

    // The lookup folder `folder` with an emptied registry (the same folder again: discovered anew).
    void set(const QString& folder);

private:
    const QString m_folder;
    const Quarel::DBManager::CollectionRegistry m_registry;
};
