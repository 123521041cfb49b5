#pragma once

#include "support/TestFolder.h"
#include "support/TestInstallation.h"

#include <QUuid>

// An installation for the picker's tests: a system-wide collection file with theme
// images and two collections (A first in the chooser, B second) in a second file,
// plus a private settings folder for QSettings.
class PickerFixture : public TestInstallation
{
public:
    PickerFixture();

    static const QUuid CollectionA;
    static const QUuid CollectionB;

    // Writes only the system-wide collection into a second data folder.
    QString systemWideOnlyFolder();

    bool isValid() const { return m_ok; }

private:
    TestFolder m_systemWideOnly;
    bool m_ok = false;
};
