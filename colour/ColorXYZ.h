#pragma once

namespace Quarel {

// CIE XYZ tristimulus values, scaled so that the white's Y is 1.0.
struct ColorXYZ
{
    double X = 0.0;
    double Y = 0.0;
    double Z = 0.0;
};

} // namespace Quarel
