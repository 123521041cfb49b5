#pragma once

#include <QUuid>

namespace Quarel {

// Names and identifiers of the collection database structure.
class DBStructure
{
public:
    static constexpr QUuid SystemWideCollectionUuid {
        0xFFFFFFFFu, 0xFFFF, 0xFFFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF
    };
    static constexpr QUuid NullCollectionUuid {};
    static constexpr qint64 SystemWideCollectionId = 0;
};

} // namespace Quarel
