#pragma once

#include <QString>

// Writes the second demo collection, "Pastel Colours": card type 2 with made-to-order chips,
// 12 segments numbered clockwise from twelve o'clock, no exterior filter.
bool writePastelDemo(const QString& path);
