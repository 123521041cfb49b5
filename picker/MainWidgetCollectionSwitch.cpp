// The collection switch of the main widget: every part of the picker moves over to another installed
// collection.
#include "picker/MainWidget.h"

#include "config/CurrentCollection.h"
#include "config/Localizer.h"
#include "config/LocalizerKeys.h"
#include "config/Settings.h"
#include "database/DBManager.h"
#include "widgets/TaskButton.h"

namespace Quarel {

void MainWidget::collectionChangedInteractively(QUuid collectionId)
{
    // The list leaves out the system-wide collection.
    if (!DBManager::GetInstalledCollectionUuidsInOrder().contains(collectionId)
        || collectionId == Settings::uuidOfLastUsedCollection())
        return;

    m_capsureWatchFolder.clear();
    m_capsureWatchFile.clear();
    prepareCapsureWatcher();
    CurrentCollection::makeCurrent(collectionId);
    prepareForCollection(collectionId);

    // Panels load the new collection while nothing repaints and nothing takes input.
    setEnabled(false);
    setCursor(Qt::WaitCursor);
    setUpdatesEnabled(false);
    emit selectedCollectionChanged(collectionId);
    displayTabPageFor(Settings::tabPage(collectionId));
    taskButton(SavePaletteButton)
        ->setText(Localizer::getTextByKey(collectionId, LocalizerKeys::KeyOfMypalettePaletteSave));
    taskButton(LoadPaletteButton)
        ->setText(Localizer::getTextByKey(collectionId, LocalizerKeys::KeyOfMypalettePaletteLoad));
    recalculateLayout();
    prepareCapsureWatcher();
    emit onCapsureFileChanged(m_capsureWatchFile);
    setUpdatesEnabled(true);
    setCursor(Qt::ArrowCursor);
    setEnabled(true);
}

} // namespace Quarel
