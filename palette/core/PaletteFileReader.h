#pragma once

#include "database/ColorEntry.h"
#include "palette/PaletteGrid.h"

#include <QByteArray>
#include <QString>
#include <QUuid>
#include <QVector>

namespace Quarel {

// Reads XML palette files of versions 3.0 (chips named by collection, card page index, row
// index and code) and 2.0 (one collection by system id, a search phrase per cell). A file with a
// document type declaration is refused: the program writes none.
class PaletteFileReader
{
public:
    PaletteFileReader() = delete;

    enum class Outcome {
        Missing, // no file at the path
        Unreadable, // the file cannot be opened
        Rejected, // not a palette file this program reads
        Accepted, // the palette is to be replaced by the file's
    };

    // One "chip" element inside the palette's bounds, in document order. Only the chips that can
    // end up in a cell are looked up: for each cell from the last chip back to the first found one.
    struct Chip
    {
        QPoint cell; // (column, row)
        QString reference; // the colour code (3.0) or the search phrase (2.0)
        bool found = false;
        bool replaced = false; // not looked up: a later chip of the same cell was found
        DB::ItemIndex item; // when found
        DB::ColorEntry entry; // when found
    };

    struct Result
    {
        Outcome outcome = Outcome::Rejected;
        QString reason; // why the file was not accepted
        QString version;
        QString system;
        QString description;
        QVector<Chip> chips;

        // The palette the file gives: each found chip in its cell, a later one replacing an
        // earlier one; every other cell empty.
        PaletteGrid cells() const;
    };

    // Reads only a regular file of at most OutsideFileLimits::PaletteFileBytes bytes (Missing or Unreadable
    // otherwise).
    static Result read(const QString& path);
    static Result readBytes(const QByteArray& bytes);
};

} // namespace Quarel
