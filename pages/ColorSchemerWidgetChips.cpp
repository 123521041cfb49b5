// Partner chips and painting of the colour-schemes page.
#include "pages/ColorSchemerWidget.h"

#include "colour/ColorManager.h"
#include "config/CollectionSettings.h"
#include "config/Localizer.h"
#include "config/LocalizerKeys.h"
#include "config/Settings.h"
#include "database/ColorPage.h"
#include "database/DBManager.h"
#include "pages/SchemePainting.h"
#include "widgets/SharedPainting.h"

#include <QDebug>
#include <QPainter>

#include <algorithm>
#include <vector>

namespace Quarel {

namespace {

// Works out which partner chips to show and paints the page. Each paint reads the stored choices
// into a source record, moves it to the schemes collection if that is not the current one, and
// hands it to the layout for that collection's mode. The layout fills m_chips only when the source
// differs from m_lastSource, so an ordinary repaint does no new partner search when the key
// matches. Painting follows, because the labels and the marker depend on what the layout found.
constexpr int ChipRowsInBand = 3;
const QColor ChipLineColour(64, 64, 64, 255);
constexpr int LabelFlags = Qt::AlignHCenter | Qt::AlignVCenter | Qt::AlignTop;

// The selected label's white glow: faint outer ring, stronger inner corners.
const QColor OuterGlow(255, 255, 255, 12);
const QColor InnerGlow(255, 255, 255, 24);
const QColor SelectedLabelColour(255, 255, 255, 255);
// Only two rows, 2 pixels above and 2 below the text, with nothing added at the sides. At an alpha
// of 12 each pass is barely visible; the glow builds up where passes overlap.
const QPoint OuterGlowOffsets[] { { -2, -2 }, { -1, -2 }, { 0, -2 }, { 1, -2 }, { 2, -2 }, { -2, 2 },
    { -1, 2 }, { 0, 2 }, { 1, 2 }, { 2, 2 } };
const QPoint InnerGlowOffsets[] { { -1, -1 }, { 1, -1 }, { 1, 1 }, { -1, 1 } };

// The neutral pair shows the chips of its stored sub-kind.
SchemeKind effectiveKind(const ColorSchemerWidget::SourceItemT& source)
{
    return source.kind == SchemeNeutral ? source.neutralSubKind : source.kind;
}

// Chip height and row step of a band of three rows in the area.
struct ChipBand
{
    int chipHeight;
    int step;
};

// Each row takes a chip plus one line pixel, and one more pixel stays free at the top. An area 100
// high gives (99 - 3) / 3 = 32 and a step of 33, so three rows fill 99 pixels. Areas that are too
// low give zero or less, which both layouts check.
ChipBand chipBandOf(const QRect& area)
{
    const int chipHeight = (area.bottom() - 3 - area.top()) / ChipRowsInBand;
    return { chipHeight, chipHeight + 1 };
}

} // namespace

void ColorSchemerWidget::paintEvent(QPaintEvent*)
{
    // The stored choices, read once per paint: only the card-to-card layout below writes one.
    const QUuid current = Settings::uuidOfLastUsedCollection();
    const SchemeKind selected = Settings::schemeKind(current);
    SchemeKind labelSubKind = Settings::schemeNeutralSubKind(current);
    SourceItemT source { current, selected, labelSubKind, Settings::pageIndex(current),
        Settings::rowIndex(current) };
    // The lookup is needed only when the chips come from another collection; page and row of the
    // current chip mean nothing there.
    if (current != m_collectionId && !resolveSchemesSource(source))
        qDebug("fake");

    SourceItemT recorded;
    switch (CollectionSettings::mode(source.collectionId)) {
    case ModeColorToColor:
        // False means that the chips on hand already fit the source, so the old key stays.
        if (calculateColorToColorColorEntries(source, recorded))
            m_lastSource = recorded;
        break;
    case ModeCardToCard:
        if (calculateCardToCardColorEntries(source, recorded)) {
            m_lastSource = recorded;
            if (labelSubKind != recorded.neutralSubKind) {
                // The layout fell back to the tonal sub-kind. Storing this keeps the setting in
                // step with the chips, and updating the local copy gives this same paint the right
                // label.
                Settings::setSchemeNeutralSubKind(current, recorded.neutralSubKind);
                labelSubKind = recorded.neutralSubKind;
            }
        }
        break;
    default:
        break;
    }

    QPainter painter(this);
    painter.setRenderHints(QPainter::TextAntialiasing);
    paintIconsAndLabels(painter, selected, labelSubKind);
    paintChips(painter);
    // Comes last because it leaves an italic font on the painter, which would otherwise reach the
    // scheme labels.
    paintHint(painter, current);
}

// Goes from the current chip's colour to the nearest entry of the schemes collection, then to that
// entry's card. The record is written only after every step has succeeded, so on failure the
// caller's source is unchanged. The scheme choice is carried over; collection, page and row are
// replaced.
bool ColorSchemerWidget::resolveSchemesSource(SourceItemT& source) const
{
    DB::ColorEntry currentChip;
    if (DBManager::GetColorEntryByPageAndRowIndex(
            source.collectionId, source.pageIndex, source.rowIndex, currentChip)
        != DBManager::Success)
        return false;
    QVector<ColorMatchEntry> table;
    if (DBManager::GetAllColorMatchEntryFor(m_collectionId, table) != DBManager::Success)
        return false;
    ColorMatchResult nearest;
    ColorManager::MatchColor(
        ColorManager::fromRgb(QColor(currentChip.red, currentChip.green, currentChip.blue)), table, nearest,
        1);
    // One match was asked for; with an empty result, first() below would have nothing to return.
    if (nearest.size() != 1)
        return false;
    DB::ColorEntry match;
    DB::ColorPage card;
    // The entry knows its card only by id, while the partner search wants a page index, so the
    // card has to be loaded too.
    if (DBManager::GetColorEntryById(m_collectionId, nearest.first().second, match) != DBManager::Success
        || DBManager::GetColorPageById(m_collectionId, match.pageId, true, card) != DBManager::Success)
        return false;
    source = { m_collectionId, source.kind, source.neutralSubKind, card.pageIndex, match.rowIndex };
    return true;
}

// The rectangle is the key, so a second chip at the same place would replace the first. The
// tooltip is built here, once per layout.
void ColorSchemerWidget::addChip(const QRect& rect, const QUuid& collection, const DB::ColorEntry& entry)
{
    DB::ItemIndex address;
    address.collection = collection;
    address.pageId = entry.pageId;
    address.rowId = entry.id;
    m_chips.insert(rect,
        ChipT(address, QColor(entry.red, entry.green, entry.blue, 255),
            DBManager::BuildToolTipForColorEntry(collection, entry.id, true)));
}

// Partners of one chip, in rows that break where the partners' segment changes. Only a
// whole number of pages of "max.chips.on.a.page" partners is shown.
bool ColorSchemerWidget::calculateColorToColorColorEntries(const SourceItemT& source, SourceItemT& recorded)
{
    // From here on the neutral scheme counts as its sub-kind, in the comparison, the search and
    // the recorded key alike. A toggle between sub-kinds therefore triggers a new layout.
    const SchemeKind kind = effectiveKind(source);
    if (m_lastSource.collectionId == source.collectionId && m_lastSource.pageIndex == source.pageIndex
        && m_lastSource.rowIndex == source.rowIndex && m_lastSource.kind == kind)
        return false;

    m_chips.clear();
    const QUuid collection = source.collectionId;
    std::vector<DB::ColorEntry> entries;
    DBManager::FindSchemeMatchesForColorToColor(collection, CollectionSettings::moodMode(collection), kind,
        source.pageIndex, source.rowIndex, entries);
    const int perPage = CollectionSettings::maxChipsOnAPage(collection);
    const int count = int(entries.size());
    const ChipBand band = chipBandOf(m_chipArea);
    const int chipWidth = fittedChipWidth(m_chipArea, perPage);
    // With 6 per page, 12 partners make two rows and 13 show nothing. The test for perPage has to
    // stand before the modulo, which would otherwise divide by zero.
    if (count > 0 && perPage > 0 && count % perPage == 0 && chipWidth > 0 && band.chipHeight > 0) {
        const int rows = count / perPage;
        // Centres the rows in the band of three. Two rows with a step of 33 move down by 33 / 2 =
        // 16, three rows by nothing.
        int y = m_chipArea.top() + 1 + ((ChipRowsInBand - rows) * band.step) / 2;
        int x = m_chipArea.left() + 1;
        int segment = entries.front().segment;
        for (const DB::ColorEntry& entry : entries) {
            // The count only served to centre the rows; the actual break follows the segment, so
            // partners of one segment have to arrive next to each other.
            if (entry.segment != segment) {
                y += band.step;
                x = m_chipArea.left() + 1;
                segment = entry.segment;
            }
            addChip(QRect(x, y, chipWidth, band.chipHeight), collection, entry);
            x += chipWidth + 1;
        }
    }
    // Recorded even when no chip was laid out, so a chip without partners is not searched again on
    // every paint.
    recorded = { collection, kind, source.neutralSubKind, source.pageIndex, source.rowIndex };
    return true;
}

// Partner cards of the chip's card, one row of chips per card. The complementary-neutral
// pair falls back to the tonal one when the card has no complementary partner.
bool ColorSchemerWidget::calculateCardToCardColorEntries(const SourceItemT& source, SourceItemT& recorded)
{
    SchemeKind kind = effectiveKind(source);
    recorded = source;
    // The row is left out on purpose of the key: the search below takes only the page, so another
    // chip of the same card has the same partners.
    if (m_lastSource.collectionId == source.collectionId && m_lastSource.pageIndex == source.pageIndex
        && m_lastSource.kind == kind)
        return false;

    m_chips.clear();
    const QUuid collection = source.collectionId;
    // Kept in a member because the marker and the keyboard toggle need it too. It must be known
    // before the fallback below.
    m_hasComplementaryNeutral = DBManager::HasComplementaryNeutralCardToCard(collection, source.pageIndex);
    if (kind == SchemeComplementaryNeutral && !m_hasComplementaryNeutral) {
        recorded.neutralSubKind = SchemeTonalNeutral;
        kind = SchemeTonalNeutral;
    }
    QList<DB::ColorPage> cards;
    DBManager::FindSchemeMatchesForCardToCard(collection, source.pageIndex, kind, cards);
    // The card with the most chips sets one width for all rows, so the columns line up and shorter
    // cards simply end earlier.
    int most = 0;
    for (const DB::ColorPage& card : qAsConst(cards))
        most = std::max(most, int(card.chips.size()));
    const ChipBand band = chipBandOf(m_chipArea);
    const int chipWidth = fittedChipWidth(m_chipArea, most);
    if (chipWidth > 0 && band.chipHeight > 0) {
        // A single card with a step of 33 starts at (3 - 1) * 33 / 2 = 33, which is the middle
        // row.
        int y = m_chipArea.top() + ((ChipRowsInBand - int(cards.size())) * band.step) / 2;
        for (const DB::ColorPage& card : qAsConst(cards)) {
            int x = m_chipArea.left();
            for (const DB::ColorEntry& chip : card.chips) {
                addChip(QRect(x + 1, y + 1, chipWidth, band.chipHeight), collection, chip);
                x += chipWidth + 1;
            }
            y += band.step;
        }
    }
    return true;
}

void ColorSchemerWidget::paintIconsAndLabels(QPainter& painter, SchemeKind selected, SchemeKind labelSubKind)
{
    for (const SchemeKind kind : qAsConst(m_schemesOrder)) {
        // Text and label rectangle follow the sub-kind, while the icon and the test for selection
        // stay with the kind in the row.
        const SchemeKind labelKind = kind == SchemeNeutral ? labelSubKind : kind;
        const QRect label = m_labelRects.value(labelKind);
        const QString text = m_labels.value(labelKind);
        const bool isSelected = kind == selected;
        painter.drawImage(QRectF(m_iconRects.value(kind)),
            isSelected ? m_selectedImages.value(kind) : m_normalImages.value(kind));
        if (isSelected) {
            // The glow has to be drawn before the text, or it would lie over the letters.
            painter.setPen(OuterGlow);
            for (const QPoint& offset : OuterGlowOffsets)
                painter.drawText(label.translated(offset), LabelFlags, text);
            painter.setPen(InnerGlow);
            for (const QPoint& offset : InnerGlowOffsets)
                painter.drawText(label.translated(offset), LabelFlags, text);
            painter.setPen(SelectedLabelColour);
        } else {
            painter.setPen(DividerGrey);
        }
        drawDarkenedText(painter, label, LabelFlags, text);
        if (kind == SchemeNeutral && m_hasComplementaryNeutral) {
            // Uses the space that the layout added to the right of the neutral text. A 9-high
            // marker in a 17-high label sits 4 pixels below its top.
            const QPoint marker(label.right() - m_markerSelectedImage.width(),
                label.top() + (label.height() - m_markerSelectedImage.height()) / 2);
            painter.drawImage(marker, isSelected ? m_markerSelectedImage : m_markerNormalImage);
        }
    }
}

void ColorSchemerWidget::paintChips(QPainter& painter)
{
    if (m_chips.isEmpty())
        return;
    painter.setPen(ChipLineColour);
    // Starts from a real chip, which the check for emptiness makes possible. The hash has no fixed
    // order, but the union does not depend on it.
    QRect united = m_chips.constBegin().key();
    for (auto chip = m_chips.constBegin(); chip != m_chips.constEnd(); ++chip) {
        const QRect& r = chip.key();
        painter.fillRect(r, chip.value().get<1>());
        // The lines lie in the one-pixel gap that the layout leaves to the right of and below each
        // chip, so they cover no chip colour.
        painter.drawLine(r.right() + 1, r.top(), r.right() + 1, r.bottom() + 1);
        painter.drawLine(r.left(), r.bottom() + 1, r.right() + 1, r.bottom() + 1);
        united |= r;
    }
    // Around the chips' bounding box grown by 1.
    drawSoftFrame(painter, united.adjusted(-1, -1, 1, 1));
}

// Takes the strip from the chip area's bottom edge to the widget's last row. The text is looked up
// for the current collection, even when the chips come from another one.
void ColorSchemerWidget::paintHint(QPainter& painter, const QUuid& current)
{
    QFont italic = font();
    italic.setStyle(QFont::StyleItalic);
    painter.setFont(italic);
    painter.setPen(DividerGrey);
    drawDarkenedText(painter, QRect(m_chipArea.bottomLeft(), QPoint(m_chipArea.right(), height() - 1)),
        HintFlags, Localizer::getTextByKey(current, LocalizerKeys::KeyOfHarmonizerDragDropMessage));
}

} // namespace Quarel
