#pragma once

namespace Quarel {

// Companded sRGB components (as displayed), 0..1 for colours in gamut.
struct ColorRGB
{
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
};

} // namespace Quarel
