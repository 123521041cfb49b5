#include "config/Localizer.h"

#include "database/DBManager.h"

namespace Quarel {

QString Localizer::getTextByKey(const QUuid& collection, const QString& key)
{
    return DBManager::GetLocaleEntry(collection, key);
}

} // namespace Quarel
