#pragma once

#include "support/TestInstallation.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QUuid>

// An installation with chips for the palette's tests: a system-wide collection
// with the theme images the palette draws, collection Alpha (display names from
// slot 0, chip tooltips showing the code, palettes savable as text) with four chips, collection Beta (display
// names from slot 1) with one, and a private settings folder for QSettings.
class ChipFixture : public TestInstallation
{
public:
    struct Chip
    {
        QUuid collection;
        qint64 pageId;
        qint64 id;
        QString code;
        QStringList names;
        QColor colour;
        QString displayName; // as Alpha's name order shows it
    };

    ChipFixture();
    ~ChipFixture();
    ChipFixture(const ChipFixture&) = delete;
    ChipFixture& operator=(const ChipFixture&) = delete;

    static const QUuid Alpha;
    static const QUuid Beta;
    static const Chip Ember; // Alpha, "AL-1 - Ember"
    static const Chip Sky; // Alpha, no name: "AL-2"
    static const Chip Moss; // Alpha, "AL-3 - Moss"
    static const Chip Slate; // Beta, names "Zero", "Slate"
    static const Chip LongName; // Alpha, a name of 200 two-byte letters
    static const qint64 MissingChipId;

    // Theme: bar image 8 x 30, palette button images 16 x 16, window background.
    static const QColor BarColour;
    static const QColor BackgroundColour;

    // A fresh, empty settings folder; answers the store file's path in it.
    QString freshStore();
    // The chip's address in the text form the settings store keeps.
    static QString itemText(const Chip& chip);

    bool isValid() const { return m_ok; }

private:
    QList<QTemporaryDir*> m_stores;
    bool m_ok = false;
};
