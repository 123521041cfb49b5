/*
 * Gives pi and the full turn, in radians, as compile-time constants.
 */
#pragma once

namespace Quarel {

constexpr double Pi = 3.14159265358979323846;
constexpr double TwoPi = 2.0 * Pi;

} // namespace Quarel
