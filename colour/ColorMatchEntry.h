#pragma once

#include "colour/ColorLAB.h"

#include <QtGlobal>

namespace Quarel {

// A nearest-colour candidate: a chip's Lab colour and its row id.
struct ColorMatchEntry
{
    ColorLAB lab;
    qint64 rowId = -1;
};

} // namespace Quarel
