#pragma once

#include "picker/SKUPickerData.h"

#include <QString>

// Marks an entry point the host may look up; every other symbol stays hidden.
#define ZUVOSKU_ENTRY __attribute__((visibility("default")))

// Entry points of the extension, with plain symbol names.
extern "C" {
ZUVOSKU_ENTRY int InitPlugin();
ZUVOSKU_ENTRY int ShowPickerDialog(SKUPickerData* data);
ZUVOSKU_ENTRY int ShowPickerAboutDialog();
}

// True on the application object's thread (inc/ApplicationThread.h) when it is Qt's main thread: the
// one thread that may open a window.
bool IsApplicationThread();

// The extension's bundle folder, found from the loaded image; null when unknown.
QString GetBundlePath();
