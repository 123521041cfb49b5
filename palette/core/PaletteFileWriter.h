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

    // The XML palette file's text; a null string, with the reason in `reason` when given, when the
    // description or a colour code alone is longer than a palette file may be
    // (OutsideFileLimits::PaletteFileBytes in UTF-8), or when the document libxml2 built lacks part
    // of what was written. The characters XML cannot hold are left out (paletteFileText).
    static QString xmlText(
        const QVector<SavedCell>& cells, const QString& description, QString* reason = nullptr);
    static QString textExport(const QVector<SavedCell>& cells);

    // The file's bytes: UTF-8 with a byte-order mark; empty, with the reason in `reason` when given,
    // when nothing is to be written (an XML text that failed, a text export without saved cells, an
    // unknown format).
    static QByteArray fileBytes(PaletteFileFormat format, const PaletteGrid& cells,
        const QString& description, QString* reason = nullptr);

    // Writes the file's bytes (saveBytes). An XML palette file larger than Load reads
    // (OutsideFileLimits::PaletteFileBytes) is not written. False, with the reason in `reason` when
    // given, when the file was not written completely.
    static bool save(PaletteFileFormat format, const QString& path, const PaletteGrid& cells,
        const QString& description, QString* reason = nullptr);

    // Writes through a QSaveFile, so that a failed write leaves an existing file intact. Where the
    // folder refuses the temporary file for lack of permission, an existing writable file is
    // written in place by InPlaceFileWriter, which keeps the old bytes on every failure. False,
    // with the reason in `reason` when given, when the file does not hold the bytes.
    static bool saveBytes(const QString& path, const QByteArray& bytes, QString* reason = nullptr);
};

} // namespace Quarel
