// Navigation slots of the main widget: each stores one step per collection and refreshes the panels showing
// it.
#include "picker/MainWidget.h"

#include "config/CollectionSettings.h"
#include "config/Settings.h"
#include "database/ColorPage.h"
#include "database/DBManager.h"
#include "pages/ColorSchemerPellundeWidget.h"
#include "pages/ColorSchemerWidget.h"
#include "pages/ProductsWidget.h"
#include "pages/TexturesWidget.h"
#include "picker/CardRollerWidget.h"
#include "picker/ColorWheelWidget.h"
#include "picker/MoodSelectWidget.h"
#include "picker/TabBarWidget.h"

namespace Quarel {

// Refresh steps. Hidden pages are not refreshed: each reads the current state when it is shown.

void MainWidget::repaintCardRoller()
{
    // update only schedules a paint, so several calls before the event loop runs again end in a
    // single repaint.
    if (m_cardRoller)
        m_cardRoller->update();
}

void MainWidget::repaintColorWheel()
{
    if (m_colorWheel)
        m_colorWheel->update();
}

void MainWidget::repaintMoodSelect()
{
    if (m_moodSelect)
        m_moodSelect->update();
}

void MainWidget::repaintTabBar()
{
    if (m_tabBar)
        m_tabBar->update();
}

void MainWidget::repaintSchemesPage(const QUuid& collection)
{
    QWidget* page = nullptr;
    switch (CollectionSettings::cardType(collection)) {
    // Picks by the same card types as displayTabPageFor; a new card type needs a case in both.
    case CardTypeNormal:
        page = m_colorSchemer;
        break;
    case CardTypePellund:
        page = m_colorSchemerPellunde;
        break;
    default:
        break;
    }
    if (page && page->isVisible())
        page->update();
}

void MainWidget::refreshProductsPage()
{
    // isVisible is also false while the window itself is hidden, so nothing is refreshed then
    // either.
    if (m_products && m_products->isVisible())
        m_products->selectedColorChanged();
}

void MainWidget::refreshTexturesPage(TexturesRefresh refresh)
{
    if (!m_textures || !m_textures->isVisible())
        return;
    // A new card offers other textures; a new chip of the same card only tints them anew.
    if (refresh == TexturesRefresh::NewCard)
        m_textures->selectedPageChanged();
    else
        m_textures->selectedRowChanged();
}

// Leaves out the card roller, because a scheme change keeps the card. Callers that do change the
// card repaint the roller themselves.
void MainWidget::refreshAfterNewCard(const QUuid& collection)
{
    repaintSchemesPage(collection);
    refreshProductsPage();
    refreshTexturesPage(TexturesRefresh::NewCard);
}

// Slots.

void MainWidget::rowChangedInteractively(int newRow)
{
    const QUuid c = Settings::uuidOfLastUsedCollection();
    if (Settings::rowIndex(c) == newRow)
        return;
    // Stored before the refreshes, which carry no row with them.
    Settings::setRowIndex(c, newRow);
    repaintCardRoller();
    repaintSchemesPage(c);
    refreshProductsPage();
    refreshTexturesPage(TexturesRefresh::NewChip);
}

// Stores the page alone. The segment is left as it is, so a caller that moves to a card of another
// segment has to set that first.
void MainWidget::pageChangedInteractively(int newPage)
{
    const QUuid c = Settings::uuidOfLastUsedCollection();
    if (Settings::pageIndex(c) == newPage)
        return;
    Settings::setPageIndex(c, newPage);
    repaintCardRoller();
    refreshAfterNewCard(c);
}

void MainWidget::schemeKindChangedInteractively(SchemeKind scheme)
{
    const QUuid c = Settings::uuidOfLastUsedCollection();
    if (Settings::schemeKind(c) == scheme)
        return;
    Settings::setSchemeKind(c, scheme);
    // The card stays the same, yet the pages are refreshed as for a new one, including the
    // textures on offer.
    refreshAfterNewCard(c);
}

void MainWidget::schemeNeutralSubKindChangedInteractively(SchemeKind scheme)
{
    const QUuid c = Settings::uuidOfLastUsedCollection();
    if (Settings::schemeNeutralSubKind(c) == scheme)
        return;
    Settings::setSchemeNeutralSubKind(c, scheme);
    refreshAfterNewCard(c);
}

void MainWidget::tabPageSelected(TabBarPage newPage)
{
    const QUuid c = Settings::uuidOfLastUsedCollection();
    if (Settings::tabPage(c) == newPage)
        return;
    Settings::setTabPage(c, newPage);
    repaintTabBar();
    // Stored first, then shown: displayTabPageFor hides all registered pages before it shows the
    // one asked for.
    displayTabPageFor(newPage);
}

void MainWidget::searchForPhrase(QString phrase)
{
    if (phrase.trimmed().isEmpty())
        return;
    const QUuid c = Settings::uuidOfLastUsedCollection();
    // Starts at -1, and the tests below ask for values above 0, so a part of the hit that the
    // search leaves unset does not overwrite the stored state.
    int page = -1;
    int row = -1;
    int segment = -1;
    Mood mood = MoodNone;
    bool exterior = false;
    // A phrase without a hit leaves filters and selection untouched.
    if (DBManager::SearchForPhrase(c, phrase, page, row, segment, mood, exterior) != DBManager::Success)
        return;

    // All settings are stored first and the flags collect what changed. The repaints come
    // afterwards, so that no panel is refreshed from a half-updated state.
    bool wheelChanged = false;
    if (segment > 0 && segment != Settings::segmentIndex(c)) {
        Settings::setSegmentIndex(c, segment);
        wheelChanged = true;
    }
    bool filtersChanged = false;
    // Works in one direction: a hit that is not exterior turns the filter off, but an exterior hit
    // does not turn it on.
    if (!exterior && Settings::exteriorFilter(c)) {
        Settings::setExteriorFilter(c, false);
        filtersChanged = true;
    }
    // Off-white and neutral hits need their own filter; any other hit shows under "all moods".
    const Mood filter = Settings::moodFilter(c);
    // With the filter on MoodAll, a neutral hit sets it to MoodNeutral. With the filter on
    // MoodNeutral, a hit of an ordinary mood sets it to MoodAll. A filter equal to the hit's mood
    // stays.
    if (mood == MoodOffWhite || mood == MoodNeutral) {
        if (filter != mood) {
            Settings::setMoodFilter(c, mood);
            filtersChanged = true;
        }
    } else if (filter != MoodAll && filter != mood) {
        Settings::setMoodFilter(c, MoodAll);
        filtersChanged = true;
    }
    bool selectionChanged = false;
    if (page > 0 && page != Settings::pageIndex(c)) {
        Settings::setPageIndex(c, page);
        selectionChanged = true;
    }
    // A hit on another row of the same card also counts as a new selection and refreshes the pages
    // as for a new card.
    if (row > 0 && row != Settings::rowIndex(c)) {
        Settings::setRowIndex(c, row);
        selectionChanged = true;
    }

    if (wheelChanged)
        repaintColorWheel();
    if (filtersChanged)
        repaintMoodSelect();
    if (selectionChanged) {
        repaintCardRoller();
        refreshAfterNewCard(c);
    }
}

void MainWidget::rollCards(Direction dir)
{
    const QUuid c = Settings::uuidOfLastUsedCollection();
    const int page = Settings::pageIndex(c);
    DB::ColorPage card;
    // Getting the current page back means there is no other card to roll to in that direction, so
    // it is treated like a failed search.
    if (DBManager::FindNextCardByIndex(
            c, page, dir, Settings::moodFilter(c), Settings::exteriorFilter(c), card)
            != DBManager::Success
        || card.pageIndex == page)
        return;
    // The wheel follows the card: rolling past the last card of a segment moves the stored segment
    // along.
    if (card.segment != Settings::segmentIndex(c)) {
        Settings::setSegmentIndex(c, card.segment);
        repaintColorWheel();
    }
    Settings::setPageIndex(c, card.pageIndex);
    repaintCardRoller();
    refreshAfterNewCard(c);
}

void MainWidget::exteriorFilterChangedInteractively(bool exteriorFilter)
{
    const QUuid c = Settings::uuidOfLastUsedCollection();
    if (Settings::exteriorFilter(c) == exteriorFilter)
        return;
    Settings::setExteriorFilter(c, exteriorFilter);
    repaintMoodSelect();
    // Runs after the new filter is stored, because the search for a fitting card reads the filters
    // from the settings.
    updateCardSelectionIfNecessaryAfterFilterChanges();
}

void MainWidget::showMtoChangedInteractively(bool newValue)
{
    const QUuid c = Settings::uuidOfLastUsedCollection();
    if (Settings::showMto(c) == newValue)
        return;
    Settings::setShowMto(c, newValue);
    repaintMoodSelect();
    updateCardSelectionIfNecessaryAfterFilterChanges();
}

void MainWidget::moodFilterChangedInteractively(Mood newMood)
{
    const QUuid c = Settings::uuidOfLastUsedCollection();
    if (Settings::moodFilter(c) == newMood)
        return;
    Settings::setMoodFilter(c, newMood);
    repaintMoodSelect();
    updateCardSelectionIfNecessaryAfterFilterChanges();
}

void MainWidget::updateCardSelectionIfNecessaryAfterFilterChanges()
{
    const QUuid c = Settings::uuidOfLastUsedCollection();
    if (CollectionSettings::cardType(c) == CardTypePellund) {
        // Cards of this type keep their card under any filter; only their look changes.
        repaintSchemesPage(c);
        repaintCardRoller();
        return;
    }
    DB::ColorPage card;
    // The search begins at the stored segment, not at the card shown, so its result is the first
    // card there that passes the filters. If none is found the selection stays as it was.
    if (DBManager::FindFirstCardInSegment(
            c, Settings::segmentIndex(c), Settings::moodFilter(c), Settings::exteriorFilter(c), card)
        != DBManager::Success)
        return;
    // Unlike a turn of the wheel by the user, a filter change lets the wheel move to the segment
    // of the card found.
    if (card.segment != Settings::segmentIndex(c)) {
        Settings::setSegmentIndex(c, card.segment);
        repaintColorWheel();
    }
    // Tested after the segment, so that the wheel is corrected even when the card itself stays the
    // same.
    if (card.pageIndex == Settings::pageIndex(c))
        return;
    Settings::setPageIndex(c, card.pageIndex);
    refreshAfterNewCard(c);
    repaintCardRoller();
}

void MainWidget::segmentChangedInteractivelyByWheel(int newSegment)
{
    const QUuid c = Settings::uuidOfLastUsedCollection();
    if (Settings::segmentIndex(c) == newSegment)
        return;
    Settings::setSegmentIndex(c, newSegment);
    repaintColorWheel();
    // The card found may lie in a later segment; the stored segment stays the wheel's.
    int page = -1;
    if (DBManager::FindFirstCardInSegment(
            c, newSegment, Settings::moodFilter(c), Settings::exteriorFilter(c), page)
        == DBManager::Success) {
        // If no card passes the filters the previous page index stays stored, although the wheel
        // has already moved to the new segment.
        Settings::setPageIndex(c, page);
        refreshAfterNewCard(c);
    }
    // Outside the condition, so the roller is repainted for the new segment even when no card was
    // found.
    repaintCardRoller();
}

void MainWidget::capsureItemSelectedInteractively(QUuid collectionId, DB::ColorEntry colorEntry)
{
    DB::ColorPage card;
    // Looked up before the collection is switched, so an entry whose card cannot be read changes
    // nothing. Here only negative results count as failure.
    if (DBManager::GetColorPageById(collectionId, colorEntry.pageId, false, card) < 0)
        return;
    if (collectionId != Settings::uuidOfLastUsedCollection()) {
        // The switch returns nothing, so its outcome is read from the current collection
        // afterwards.
        collectionChangedInteractively(collectionId);
        // A refused switch leaves another collection current: its state must not be overwritten.
        if (collectionId != Settings::uuidOfLastUsedCollection())
            return;
    }
    // The filters stay as they are: the chosen card is shown even when they would not admit it.
    if (Settings::segmentIndex(collectionId) != card.segment)
        segmentChangedInteractivelyByWheel(card.segment);
    // Must follow the segment step, which selects a card of its own. If the chosen card is page 45
    // and the wheel step stored page 40, this line sees the difference and stores 45. In the
    // reverse order the wheel step would replace the chosen card.
    if (Settings::pageIndex(collectionId) != card.pageIndex)
        pageChangedInteractively(card.pageIndex);
    // The steps before do not touch the row, so it still holds the value from the previous
    // selection.
    if (Settings::rowIndex(collectionId) != colorEntry.rowIndex)
        rowChangedInteractively(colorEntry.rowIndex);
}

// Passes the change on as a signal of the main widget; nothing is stored or repainted here, and
// the same goes for the selection slot below.
void MainWidget::onMyPaletteChanged()
{
    emit myPaletteChanged();
}

void MainWidget::onMyPaletteSelectionChanged()
{
    emit myPaletteSelectionChanged();
}

} // namespace Quarel
