#pragma once

#include <QString>

namespace Quarel::Tools {
class CollectionBuilder;
}

// Writes the second demo collection, "Pastel Colours": card type 2 with made-to-order chips,
// 12 segments numbered clockwise from twelve o'clock, no exterior filter.
// The banner opens `headerLink`.
bool writePastelDemo(const QString& path, const QString& headerLink);

// The pastel collection's record, "collection.enabled" set to `enabledValue`, and its cards and
// chips under the ids of its own file: what the look-ups over all collections read.
void addPastelCardsForLookups(Quarel::Tools::CollectionBuilder& builder, const QString& enabledValue);
