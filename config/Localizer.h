#pragma once

#include <QString>
#include <QUuid>

namespace Quarel {

// User-interface texts, read from the collection's LOCALE rows at every call.
// Threads: UI thread only (the application object's), as database/ (see DBManager.h).
class Localizer
{
public:
    Localizer() = delete;

    // The collection's text for the key; the key itself when there is none.
    static QString getTextByKey(const QUuid& collection, const QString& key);
    // For the key constants of LocalizerKeys.
    static QString getTextByKey(const QUuid& collection, const char* key);
};

} // namespace Quarel
