#pragma once

#include "database/ColorEntry.h"
#include "database/ColorPage.h"
#include "inc/PaletteFileFormat.h"
#include "palette/PaletteGrid.h"

#include <QByteArray>
#include <QString>
#include <QVector>

namespace Quarel {

// Writes the personal palette as an XML palette file (version 3.0) or as a text export.
class PaletteFileWriter
{
public:
    PaletteFileWriter() = delete;

    // A filled cell whose chip and card are still found, with the card the chip lies on.
    struct SavedCell
    {
        QPoint cell;
        DB::ItemIndex item;
        DB::ColorEntry chip;
        DB::ColorPage card;
    };

    // The cells that go into a file, rows outer, columns inner; the others are left out.
    static QVector<SavedCell> savedCells(const PaletteGrid& cells);

    static QString xmlText(const QVector<SavedCell>& cells, const QString& description);
    static QString textExport(const QVector<SavedCell>& cells);

    // The file's bytes: UTF-8 with a byte-order mark; empty when nothing is to be written
    // (a text export without saved cells, an unknown format). An XML file leaves out the characters
    // XML cannot hold (paletteFileText).
    static QByteArray fileBytes(
        PaletteFileFormat format, const PaletteGrid& cells, const QString& description);

    // Writes through a QSaveFile, so that a failed write leaves an existing file intact; in a folder
    // where no file can be created, an existing writable file is written in place. An XML palette
    // file larger than Load reads (OutsideFileLimits::PaletteFileBytes) is not written. False, with
    // the reason in `reason` when given, when the file was not written completely.
    static bool save(PaletteFileFormat format, const QString& path, const PaletteGrid& cells,
        const QString& description, QString* reason = nullptr);
};

} // namespace Quarel
