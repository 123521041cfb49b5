#pragma once

#include "extension/SKUPickerData.h"

#include <QString>

// Entry points of the extension, with plain symbol names.
extern "C" {
int InitPlugin();
int ShowPickerDialog(SKUPickerData* data);
int ShowPickerAboutDialog();
}

// The extension's bundle folder, found from the loaded image; null when unknown.
QString GetBundlePath();
