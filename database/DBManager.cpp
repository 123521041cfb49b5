#include "database/DBManager.h"

namespace Quarel {

Mood DBManager::toMood(int value)
{
    return value >= Fresh && value <= Neutral ? static_cast<Mood>(value) : NoMood;
}

} // namespace Quarel
