#pragma once

#include "support/TestFolder.h"

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QTemporaryDir>

namespace Quarel::Tools {
class CollectionBuilder;
}

// A private installation for a test: a data folder laid out as start-up expects it, and a
// settings folder that QSettings uses from construction on. The fixtures derive from it; a
// test that builds its own collections holds one.
class TestInstallation
{
public:
    TestInstallation();

    // Folders as start-up receives them.
    QString dataFolder() const { return m_data.root(); }
    QString settingsFolder() const { return m_settings.path(); }
    QString databasePath(const QString& fileName) const { return m_data.databasePath(fileName); }
    // The settings file the native store writes for the application name "zarnet".
    QString settingsFile() const;
    // The settings file's modification time, read after a pause longer than the file system's time
    // stamp step, so that a write after this call gets a time stamp different from the one returned.
    QDateTime settingsStamp() const;

    // Adds the system-wide collection (id 0) with the font pinned to DejaVu Sans 10, so that
    // text-derived geometry is the same on every machine, and, when `background` is valid, an
    // 800 x 600 main background of that colour.
    static void addSystemWide(Quarel::Tools::CollectionBuilder& builder, const QColor& background = QColor());

private:
    TestFolder m_data;
    QTemporaryDir m_settings;
};
