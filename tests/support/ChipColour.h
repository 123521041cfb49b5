#pragma once

#include "collectionbuilder/CollectionBuilder.h"

#include <QColor>

// Gives the chip row the colour `colour` and the stored Lab of `labOf`: its own colour's, unless
// a test masks it with another.
void setChipColour(Quarel::Tools::CollectionBuilder::Row& row, const QColor& colour, const QColor& labOf);
inline void setChipColour(Quarel::Tools::CollectionBuilder::Row& row, const QColor& colour)
{
    setChipColour(row, colour, colour);
}
