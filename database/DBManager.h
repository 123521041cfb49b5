#pragma once

#include "inc/SharedTypes.h"

namespace Quarel {

// The static database manager: every query of the collection databases.
class DBManager
{
public:
    DBManager() = delete;

    // The value as a mood when it lies in 1..6, else no mood.
    static Mood toMood(int value);
};

} // namespace Quarel
