// The nearest-colour pick: moves the picker to the chip that matches a host colour.
#include "picker/MainWidget.h"

#include "colour/ColorManager.h"
#include "config/Settings.h"
#include "database/ColorPage.h"
#include "database/DBManager.h"
#include "palette/SelectNearestColorDialog.h"

#include <QDebug>

namespace Quarel {

namespace {

// A chip nearer than this colour difference is taken without asking.
constexpr double TakeWithoutAsking = 0.01;

// The chip nearest to the colour in the table; the user chooses when two or more are near.
// The empty record when nothing is found or the choice is cancelled.
DB::ColorEntry nearestChip(
    const QUuid& collection, const QColor& color, const QVector<ColorMatchEntry>& table, QWidget* parent)
{
    DB::ColorEntry entry;
    ColorMatchResult nearest;
    ColorManager::MatchColor(
        ColorManager::fromRgb(color), table, nearest, SelectNearestColorDialog::MaxCandidates);
    if (nearest.isEmpty())
        return entry;
    if (nearest.first().first < TakeWithoutAsking || nearest.size() == 1) {
        DBManager::GetColorEntryById(collection, nearest.first().second, entry);
        return entry;
    }
    QVector<DB::ColorEntry> candidates;
    for (const auto& [difference, rowId] : nearest) {
        DB::ColorEntry candidate;
        if (DBManager::GetColorEntryById(collection, rowId, candidate) == DBManager::Success)
            candidates.append(candidate);
    }
    SelectNearestColorDialog dialog(color, candidates, parent);
    dialog.setWindowModality(Qt::WindowModal);
    if (dialog.exec() == QDialog::Accepted)
        entry = dialog.selectedEntry();
    return entry;
}

} // namespace

void MainWidget::pickNearestColor(const QColor& color)
{
    if (color == QColor(Qt::transparent))
        return;
    qDebug().noquote()
        << QStringLiteral("RGB(%1,%2,%3)").arg(color.red()).arg(color.green()).arg(color.blue());
    const QUuid collection = Settings::uuidOfLastUsedCollection();
    DB::ColorEntry entry;
    if (DBManager::GetColorEntryByColor(collection, color, entry) != DBManager::Success)
        entry = nearestChip(collection, color, m_colorMatchTable, this);

    // An empty record names no card: nothing moves.
    DB::ColorPage card;
    const bool withoutChips = true; // only the card's index is needed
    if (DBManager::GetColorPageById(collection, entry.pageId, withoutChips, card) != DBManager::Success)
        return;
    if (card.pageIndex != Settings::pageIndex(collection))
        pageChangedInteractively(card.pageIndex);
    if (entry.rowIndex != Settings::rowIndex(collection))
        rowChangedInteractively(entry.rowIndex);
}

} // namespace Quarel
