// DBManager: the tooltip text of a chip.

#include "database/DBManager.h"

#include "config/CollectionSettings.h"
#include "database/Collection.h"
#include "database/ColorPage.h"

namespace Quarel {

namespace {

const QString RichFrame = QStringLiteral("<div style=\"margin:2px;\">%1</div>");
const QString RichSeparator = QStringLiteral("<br/>");
const QString PlainSeparator = QStringLiteral("\n");
const QString ItalicSpan = QStringLiteral("<span style=\"font-style:italic;\">%1</span>");

// The text of a slot; a slot outside the list gives the empty text.
QString slotText(const QStringList& texts, long long slot)
{
    // Slots come from stored settings and can be any whole number, so the range is checked on the
    // wide type before narrowing to int. With three texts, slots 0 to 2 are valid.
    return slot >= 0 && slot < texts.size() ? texts.at(int(slot)) : QString();
}

// Appends the non-empty texts of the order's slots, each through `format` when given.
void appendSlotTexts(QStringList& parts, const QStringList& texts, const QVector<long long>& order,
    const QString& format = QString())
{
    // For the texts Red, an empty one and Rouge, the order 2, 1, 0 appends Rouge and then Red. An
    // empty order appends nothing.
    for (const long long slot : order) {
        const QString text = slotText(texts, slot);
        if (!text.isEmpty())
            parts.append(format.isEmpty() ? text : format.arg(text));
    }
}

} // namespace

// The order of the blocks below is the order of the lines in the tooltip. Names and extras follow
// the lists that selectedCollectionChanged filled last, so before its first call they contribute
// no lines.
QString DBManager::BuildToolTipForColorEntry(const QUuid& collection, qint64 rowId, bool richText)
{
    const bool showsCollectionName = CollectionSettings::tooltipShowsCollectionName(collection);
    const bool showsPageName = CollectionSettings::tooltipShowsPageName(collection);
    const bool showsRowCode = CollectionSettings::tooltipShowsRowCode(collection);
    const bool showsRowName = CollectionSettings::tooltipShowsRowName(collection);
    const bool showsRowExtras = CollectionSettings::tooltipShowsRowAuxiliaryInfo(collection);
    const bool showsPageIndex = CollectionSettings::tooltipShowsPageIndex(collection);
    const bool showsRowIndex = CollectionSettings::tooltipShowsRowIndex(collection);

    DB::ColorEntry chip;
    // Without the chip there is no tooltip at all, even if only the collection's name was wanted.
    if (GetColorEntryById(collection, rowId, chip) != Success)
        return QString();

    QStringList parts;
    if (showsCollectionName) {
        QSharedPointer<DB::Collection> record;
        // A collection or card that cannot be read just loses its lines; the rest of the tooltip
        // is still built.
        if (GetCollectionByUuid(collection, record) == Success)
            parts.append(record->name);
    }
    DB::ColorPage card;
    bool cardFound = false;
    // The card is read once for both its names and its index, and not at all when neither is
    // shown.
    if (showsPageName || showsPageIndex) {
        const bool withoutChips = true;
        cardFound = GetColorPageById(collection, chip.pageId, withoutChips, card) == Success;
    }
    if (showsPageName && cardFound)
        appendSlotTexts(parts, card.names, s_page_name_display_order);
    if (showsRowCode && !chip.code.isEmpty())
        parts.append(chip.code);
    if (showsRowName)
        appendSlotTexts(parts, chip.names, s_row_name_display_order);
    // Each extra gets its own italic span in rich text; the empty format leaves plain text
    // unchanged.
    if (showsRowExtras)
        appendSlotTexts(parts, chip.extras, s_row_extrainfo_display_order, richText ? ItalicSpan : QString());
    if (showsPageIndex && cardFound)
        parts.append(QString::number(card.pageIndex));
    if (showsRowIndex)
        parts.append(QString::number(chip.rowIndex));

    // Separators go only between parts, so a single part has none. The parts Blue and 12 become
    // two lines in either form.
    const QString joined = parts.join(richText ? RichSeparator : PlainSeparator);
    // Nothing to show stays the empty text: a frame around nothing would show an empty box.
    return richText && !joined.isEmpty() ? RichFrame.arg(joined) : joined;
}

} // namespace Quarel
