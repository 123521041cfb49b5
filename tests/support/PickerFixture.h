#pragma once

#include "support/TestFolder.h"

#include <QTemporaryDir>
#include <QUuid>

// An installation for the picker's tests: a system-wide collection file with theme
// images and two collections (A first in the chooser, B second) in a second file,
// plus a private settings folder for QSettings.
class PickerFixture
{
public:
    PickerFixture();

    static const QUuid CollectionA;
    static const QUuid CollectionB;

    // Folders as start-up receives them.
    QString dataFolder() const { return m_data.root(); }
    QString settingsFolder() const { return m_settings.path(); }

    // Writes only the system-wide collection into a second data folder.
    QString systemWideOnlyFolder();

    bool isValid() const { return m_ok; }

private:
    TestFolder m_data;
    TestFolder m_systemWideOnly;
    QTemporaryDir m_settings;
    bool m_ok = false;
};
