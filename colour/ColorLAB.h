#pragma once

namespace Quarel {

// A CIE L*a*b* colour (L from 0 to 100).
struct ColorLAB
{
    double L = 0.0;
    double a = 0.0;
    double b = 0.0;
};

} // namespace Quarel
