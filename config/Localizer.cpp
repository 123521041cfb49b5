/*
 * Forwards each text lookup to the database; the overload for key constants first decodes them as
 * Latin-1.
 */
#include "config/Localizer.h"

#include "database/DBManager.h"

namespace Quarel {

QString Localizer::getTextByKey(const QUuid& collection, const QString& key)
{
    return DBManager::GetLocaleEntry(collection, key);
}

QString Localizer::getTextByKey(const QUuid& collection, const char* key)
{
    return getTextByKey(collection, QString::fromLatin1(key));
}

} // namespace Quarel
