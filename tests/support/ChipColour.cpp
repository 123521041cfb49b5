/*
 * Copies the 8-bit channels of one colour into a chip row and the Lab computed from another beside
 * them.
 */
#include "support/ChipColour.h"

#include "colour/ColorManager.h"

void setChipColour(Quarel::Tools::CollectionBuilder::Row& row, const QColor& colour, const QColor& labOf)
{
    row.red = colour.red();
    row.green = colour.green();
    row.blue = colour.blue();
    const Quarel::ColorLAB lab = Quarel::ColorManager::fromRgb(labOf);
    row.L = lab.L;
    row.A = lab.a;
    row.B = lab.b;
}
