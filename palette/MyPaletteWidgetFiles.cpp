// Saving the palette to a palette file or a text export, and loading it from a palette file.

#include "palette/MyPaletteWidget.h"

#include "config/Settings.h"
#include "palette/PaletteFileReader.h"
#include "palette/PaletteFileWriter.h"

#include <QLineEdit>

namespace Quarel {

void MyPaletteWidget::savePaletteTo(PaletteFileFormat fileFormat, QString path)
{
    PaletteGrid grid;
    for (int row = 0; row < RowCount; ++row)
        for (int column = 0; column < ColumnCount; ++column)
            grid[row][column] = cells[row][column].itemIndex();
    PaletteFileWriter::save(fileFormat, path, grid, descriptionEdit->text());
}

// Any file is read as a palette file. A missing or unreadable file changes nothing; a file
// that is not accepted leaves the palette as it was but still reports a change.
void MyPaletteWidget::loadPaletteFrom(PaletteFileFormat, QString path)
{
    const PaletteFileReader::Result result = PaletteFileReader::read(path);
    if (result.outcome == PaletteFileReader::Outcome::Missing
        || result.outcome == PaletteFileReader::Outcome::Unreadable)
        return;
    if (result.outcome == PaletteFileReader::Outcome::Accepted) {
        clearPalette(true, true);
        descriptionEdit->setText(result.description);
        Settings::setMyPaletteDescription(descriptionEdit->text());
        for (const PaletteFileReader::Chip& chip : result.chips) {
            if (!chip.found)
                continue;
            cellAt(chip.cell).fill(chip.item, chip.entry);
            Settings::setMyPaletteEntry(chip.cell, chip.item);
        }
    }
    update();
    updateTaskButtonState();
    emit myPaletteChanged();
}

} // namespace Quarel
