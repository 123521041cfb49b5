#pragma once

#include "database/ColorEntry.h"

#include <QStringList>
#include <QVector>

namespace Quarel {

// The chips that the names of an exchange file name in the collections that take device
// colours: grouped by collection in the collections' device priority, within a group in the
// order of the names (several chips of one name in the order the search gives them), each chip
// at most once per collection. A name of more than OutsideFileLimits::ExchangeNameCharacters
// characters matches nothing and is not searched; nor is an empty one (Name=""), which would match
// every chip with an empty name slot (DBManager leaves it out).
class CapsureCandidates
{
public:
    CapsureCandidates() = delete;

    // Empty when no collection takes device colours, the lookup fails or nothing matches.
    static QVector<DB::ColorEntry> find(const QStringList& names);
};

} // namespace Quarel
