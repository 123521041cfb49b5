// Saving the palette to a palette file or a text export, and loading it from a palette file.

#include "palette/MyPaletteWidget.h"

#include "config/Settings.h"
#include "palette/core/PaletteFileReader.h"
#include "palette/core/PaletteFileWriter.h"

#include <QDebug>
#include <QLineEdit>

namespace Quarel {

void MyPaletteWidget::savePaletteTo(PaletteFileFormat fileFormat, QString path)
{
    PaletteGrid grid;
    for (int row = 0; row < RowCount; ++row)
        for (int column = 0; column < ColumnCount; ++column)
            grid[row][column] = cells[row][column].itemIndex();
    QString reason;
    if (PaletteFileWriter::save(fileFormat, path, grid, descriptionEdit->text(), &reason))
        emit paletteSavedTo(fileFormat, path);
    else
        qDebug().noquote() << "Palette not saved to" << path << "-" << reason;
}

// Any file is read as a palette file. A missing or unreadable file changes nothing; a file
// that is not accepted leaves the palette as it was but still reports a change. An accepted file
// leaves the store as clearing the palette and then storing each found chip would, but each cell
// is written once, after the final palette is known (and not at all when it holds that already).
void MyPaletteWidget::loadPaletteFrom(PaletteFileFormat, QString path)
{
    const PaletteFileReader::Result result = PaletteFileReader::read(path);
    if (result.outcome == PaletteFileReader::Outcome::Missing
        || result.outcome == PaletteFileReader::Outcome::Unreadable)
        return;
    if (result.outcome == PaletteFileReader::Outcome::Accepted) {
        descriptionEdit->setText(result.description);
        Settings::setMyPaletteDescription(descriptionEdit->text());
        const PaletteFileReader::Chip* chipIn[RowCount][ColumnCount] = {};
        for (const PaletteFileReader::Chip& chip : result.chips) {
            if (chip.found)
                chipIn[chip.cell.y()][chip.cell.x()] = &chip;
        }
        for (int row = 0; row < RowCount; ++row) {
            for (int column = 0; column < ColumnCount; ++column) {
                ColorEntry& cell = cells[row][column];
                if (const PaletteFileReader::Chip* chip = chipIn[row][column])
                    cell.fill(chip->item, chip->entry);
                else
                    cell.clear();
                Settings::setMyPaletteEntry(QPoint(column, row), cell.itemIndex());
            }
        }
    }
    update();
    updateTaskButtonState();
    emit myPaletteChanged();
}

} // namespace Quarel
