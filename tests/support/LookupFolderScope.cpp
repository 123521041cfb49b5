/*
 * Copies two DBManager statics at construction and writes them back at destruction, so nested
 * scopes must end in reverse order.
 */
#include "support/LookupFolderScope.h"

using Quarel::DBManager;

LookupFolderScope::LookupFolderScope()
    : m_folder(DBManager::s_preferredLookupFolder)
    , m_registry(DBManager::s_installed_collections)
{ }

// Delegating first saves the old state before set() overwrites it.
LookupFolderScope::LookupFolderScope(const QString& folder)
    : LookupFolderScope()
{
    set(folder);
}

LookupFolderScope::~LookupFolderScope()
{
    DBManager::s_preferredLookupFolder = m_folder;
    DBManager::s_installed_collections = m_registry;
}

void LookupFolderScope::set(const QString& folder)
{
    DBManager::s_preferredLookupFolder = folder;
    DBManager::s_installed_collections.clear();
}
