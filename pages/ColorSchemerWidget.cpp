// Set-up, scheme icons and labels, layout and the Ctrl+S chords of the colour-schemes page.
#include "pages/ColorSchemerWidget.h"

#include "config/CollectionSettings.h"
#include "config/Localizer.h"
#include "config/LocalizerKeys.h"
#include "config/Settings.h"
#include "config/Theme.h"
#include "database/DBManager.h"
#include "database/DBStructure.h"

#include <QAction>
#include <QFontMetrics>
#include <QKeySequence>

#include <algorithm>

namespace Quarel {

namespace {

// Prepares the colour-schemes page for a collection and keeps its geometry ready for painting.
// prepareForCollection picks the collection that supplies the partner chips, resets what the
// previous one left behind, loads images and labels in scheme order and then runs the layout; a
// resize repeats only the layout. The results sit in hashes keyed by scheme kind, which the
// painting code reads. The keyboard chords end in switchToNthScheme, which stores nothing itself
// and only emits a signal with the requested kind.
constexpr QSize IconPlaceholderSize(44, 44);
constexpr QSize MarkerPlaceholderSize(9, 9);
constexpr int IconTop = 8;
constexpr int IconGap = 40;
// The hit ellipse is the icon shrunk by this on every side.
constexpr int HitInset = 6;
// Labels: text width plus this, starting one row below the icon.
constexpr int LabelPadding = 4;
// Counted from the icon's height, not from its bottom edge, so it has to contain IconTop: 8 + 1. A
// 44-high icon covers rows 8 to 51 and its label starts at row 53. Change it together with
// IconTop.
constexpr int LabelGapBelowIcon = 9;
// layoutIconsAndLabels also writes this gap as a literal 3 for the two neutral sub-kinds, because
// the right edge of a QRect is inclusive. Both places have to change together.
constexpr int MarkerGap = 4;
// Chip area: insets from the page area and the gap under the labels.
constexpr int ChipAreaSideInset = 24;
constexpr int ChipAreaBottomInset = 32;
constexpr int ChipAreaGapBelowLabels = 16;
constexpr int ChipAreaMaxHeight = 100;
// The painting code has its own constant of this name for splitting the area into rows. Both must
// hold the same number, or the height rounded here no longer fits the rows there.
constexpr int ChipRowsInBand = 3;

struct SchemeImages
{
    SchemeKind kind;
    const char* normal;
    const char* selected;
};

// The neutral kinds share one pair of images, so the icon stays the same when the sub-kind
// changes. A kind without a row here gets no image and is painted with an empty one.
const SchemeImages SchemeImageTable[] {
    { SchemeHarmonic, Theme::KeyOfSchemeHarmonisingNormalImage, Theme::KeyOfSchemeHarmonisingSelectedImage },
    { SchemeContrast, Theme::KeyOfSchemeContrastingNormalImage, Theme::KeyOfSchemeContrastingSelectedImage },
    { SchemeWideContrast, Theme::KeyOfSchemeWideContrastNormalImage,
        Theme::KeyOfSchemeWideContrastSelectedImage },
    { SchemeDynamic, Theme::KeyOfSchemeDynamicNormalImage, Theme::KeyOfSchemeDynamicSelectedImage },
    { SchemeDramatic, Theme::KeyOfSchemeDramaticNormalImage, Theme::KeyOfSchemeDramaticSelectedImage },
    { SchemeNeutral, Theme::KeyOfSchemeNeutralNormalImage, Theme::KeyOfSchemeNeutralSelectedImage },
    { SchemeTonalNeutral, Theme::KeyOfSchemeNeutralNormalImage, Theme::KeyOfSchemeNeutralSelectedImage },
    { SchemeComplementaryNeutral, Theme::KeyOfSchemeNeutralNormalImage,
        Theme::KeyOfSchemeNeutralSelectedImage },
};

// Returns null for SchemeNone, so a caller with an arbitrary kind has to test the result before
// looking up the text. SchemeNeutral and its tonal sub-kind share one text.
const char* labelKeyOf(SchemeKind kind)
{
    switch (kind) {
    case SchemeHarmonic:
        return LocalizerKeys::KeyOfHarmonizerPaletteSchemeHarmonic;
    case SchemeContrast:
        return LocalizerKeys::KeyOfHarmonizerPaletteSchemeContrast;
    case SchemeWideContrast:
        return LocalizerKeys::KeyOfHarmonizerPaletteSchemeWideContrast;
    case SchemeDynamic:
        return LocalizerKeys::KeyOfHarmonizerPaletteSchemeDynamic;
    case SchemeDramatic:
        return LocalizerKeys::KeyOfHarmonizerPaletteSchemeDramatic;
    case SchemeNeutral:
    case SchemeTonalNeutral:
        return LocalizerKeys::KeyOfHarmonizerPaletteSchemeTonalNeutral;
    case SchemeComplementaryNeutral:
        return LocalizerKeys::KeyOfHarmonizerPaletteSchemeComplementaryNeutral;
    case SchemeNone:
        break;
    }
    return nullptr;
}

} // namespace

ColorSchemerWidget::ColorSchemerWidget(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_MouseTracking);
    prepareForCollection(Settings::uuidOfLastUsedCollection());
    setFont(Theme::normalFont(Theme::FontSizeNormal));

    using Slot = void (ColorSchemerWidget::*)();
    // Entry n - 1 belongs to digit n; the loop below relies on this order.
    const Slot chordSlots[] { &ColorSchemerWidget::switchToScheme1, &ColorSchemerWidget::switchToScheme2,
        &ColorSchemerWidget::switchToScheme3, &ColorSchemerWidget::switchToScheme4,
        &ColorSchemerWidget::switchToScheme5, &ColorSchemerWidget::switchToScheme6,
        &ColorSchemerWidget::switchToScheme7, &ColorSchemerWidget::switchToScheme8,
        &ColorSchemerWidget::switchToScheme9 };
    for (int digit = 1; digit <= 9; ++digit) {
        auto* action = new QAction(this);
        // A two-step chord: Ctrl+S, then Ctrl with the digit. The digit keys have consecutive
        // codes, so Key_0 + 3 is Key_3.
        action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S, Qt::CTRL | Qt::Key(Qt::Key_0 + digit)));
        connect(action, &QAction::triggered, this, chordSlots[digit - 1]);
        // The shortcut works only once the action is attached to a widget; the parent passed to
        // its constructor just settles ownership.
        addAction(action);
    }
}

ColorSchemerWidget::~ColorSchemerWidget() = default;

void ColorSchemerWidget::selectedCollectionChanged(QUuid collectionId)
{
    prepareForCollection(collectionId);
}

// Can be called repeatedly, as it drops the old state first. The order of the steps matters: the
// scheme order comes before the images and labels, which are loaded for the kinds in it, and these
// come before the layout, which measures them.
void ColorSchemerWidget::prepareForCollection(const QUuid& collection)
{
    m_collectionId = collection;
    if (!CollectionSettings::hasColorSchemer(collection)) {
        // Stays in place when no installed collection has schemes either.
        m_collectionId = DBStructure::SystemWideCollectionUuid;
        const QList<QUuid> installed = DBManager::GetInstalledCollectionUuidsInOrder();
        const auto withSchemes = std::find_if(installed.cbegin(), installed.cend(),
            [](const QUuid& candidate) { return CollectionSettings::hasColorSchemer(candidate); });
        if (withSchemes != installed.cend())
            m_collectionId = *withSchemes;
    }

    // Belongs with clearing the chips. If the old key stayed, a paint for the same chip and scheme
    // would count as already laid out and the page would remain without chips.
    m_lastSource = { DBStructure::SystemWideCollectionUuid, SchemeNone, SchemeNone, -1, -1 };
    m_chips.clear();
    // Stays false until a paint in card-to-card mode looks the partner up again.
    m_hasComplementaryNeutral = false;
    // Inserting would replace only the kinds of the new order. Images left over from other kinds
    // would still count towards the common icon size.
    m_normalImages.clear();
    m_selectedImages.clear();
    m_labels.clear();
    // Order and labels follow the current collection; the chips follow the schemes collection.
    m_schemesOrder = CollectionSettings::schemesOrder(collection);
    m_markerNormalImage = Theme::getImageByKey(
        QLatin1String(Theme::KeyOfComplementaryNeutralMarkerNormalImage), MarkerPlaceholderSize);
    m_markerSelectedImage = Theme::getImageByKey(
        QLatin1String(Theme::KeyOfComplementaryNeutralMarkerSelectedImage), MarkerPlaceholderSize);
    loadSchemeImagesAndLabels(collection);
    doResize(QRect(0, 0, width(), height()));
}

void ColorSchemerWidget::loadSchemeImagesAndLabels(const QUuid& collection)
{
    for (const SchemeKind kind : qAsConst(m_schemesOrder)) {
        for (const SchemeImages& images : SchemeImageTable) {
            if (images.kind != kind)
                continue;
            m_normalImages.insert(
                kind, Theme::getImageByKey(QLatin1String(images.normal), IconPlaceholderSize));
            m_selectedImages.insert(
                kind, Theme::getImageByKey(QLatin1String(images.selected), IconPlaceholderSize));
        }
        const auto setLabel = [&](SchemeKind labelKind) {
            m_labels.insert(labelKind, Localizer::getTextByKey(collection, labelKeyOf(labelKind)));
        };
        // The neutral icon stands for two sub-kinds, so their texts are loaded along with its own
        // even though the order lists only SchemeNeutral.
        if (kind == SchemeNeutral) {
            setLabel(SchemeNeutral);
            setLabel(SchemeTonalNeutral);
            setLabel(SchemeComplementaryNeutral);
        } else if (labelKeyOf(kind)) {
            setLabel(kind);
        }
    }
    // One size for the whole row: the largest width and the largest height over both image sets,
    // so an icon keeps its place and size when it becomes selected.
    m_iconSize = QSize(0, 0);
    for (const auto* images : { &m_normalImages, &m_selectedImages }) {
        for (const QImage& image : *images)
            m_iconSize = m_iconSize.expandedTo(image.size());
    }
}

void ColorSchemerWidget::resizeEvent(QResizeEvent*)
{
    doResize(QRect(0, 0, width(), height()));
}

// The labels go first, since their bottom edge decides where the chip area starts. The icon row is
// centred on the widget's width and takes no notice of the area's position.
void ColorSchemerWidget::doResize(const QRect& area)
{
    int labelsBottom = 0;
    layoutIconsAndLabels(labelsBottom);
    layoutChipArea(area, labelsBottom);
}

// Icons in one row centred on the page, 40 pixels apart; each label centred under its
// icon. All labels share the tallest label's height; `labelsBottom` is their bottom edge.
void ColorSchemerWidget::layoutIconsAndLabels(int& labelsBottom)
{
    m_iconRects.clear();
    m_iconHitPaths.clear();
    m_labelRects.clear();
    const QFontMetrics metrics(font());
    const int count = int(m_schemesOrder.size());
    const int iconWidth = m_iconSize.width();
    const int iconHeight = m_iconSize.height();
    const int labelTop = iconHeight + LabelGapBelowIcon;
    const int markerWidth = m_markerNormalImage.width();
    // The extra IconGap makes up for the gap counted after the last icon. With a width of 600 and
    // five 44-wide icons, (640 - 5 * 84) / 2 = 110; the row is 380 wide, which leaves 110 on the
    // right as well.
    int left = (width() + IconGap - count * (iconWidth + IconGap)) / 2;
    int tallest = 0;
    for (const SchemeKind kind : qAsConst(m_schemesOrder)) {
        m_iconRects.insert(kind, QRect(left, IconTop, iconWidth, iconHeight));
        QPainterPath hitPath;
        hitPath.addEllipse(
            QRectF(left + HitInset, IconTop + HitInset, iconWidth - 2 * HitInset, iconHeight - 2 * HitInset));
        m_iconHitPaths.insert(kind, hitPath);

        const int centre = left + iconWidth / 2;
        const QSize text = metrics.size(0, m_labels.value(kind));
        const int half = (text.width() + LabelPadding) / 2;
        // Both corners are inclusive. A text 61 wide and 15 high gives half = 32 and a label 64
        // wide and 17 high.
        QRect label(QPoint(centre - half, labelTop), QPoint(centre - 1 + half, labelTop + 1 + text.height()));
        if (kind == SchemeNeutral) {
            label.setRight(label.right() + markerWidth + MarkerGap);
            const QSize tonal = metrics.size(0, m_labels.value(SchemeTonalNeutral));
            const QSize complementary = metrics.size(0, m_labels.value(SchemeComplementaryNeutral));
            // Both sub-kinds get one rectangle, sized for the wider and taller text, so the label
            // and its marker do not jump on a toggle. Texts 50 and 70 wide with a 9-wide marker
            // give 74 + 4 + 9 = 87 pixels.
            const int neutralWidth = std::max(tonal.width(), complementary.width()) + LabelPadding;
            const int neutralHeight = std::max(tonal.height(), complementary.height()) + 2;
            const QRect neutral(QPoint(centre - neutralWidth / 2, labelTop),
                QPoint(centre + neutralWidth / 2 + 3 + markerWidth, labelTop - 1 + neutralHeight));
            m_labelRects.insert(SchemeTonalNeutral, neutral);
            m_labelRects.insert(SchemeComplementaryNeutral, neutral);
            tallest = std::max(tallest, neutral.height());
        }
        m_labelRects.insert(kind, label);
        tallest = std::max(tallest, label.height());
        left += iconWidth + IconGap;
    }
    // Only possible after the loop, when the tallest label is known. It includes the sub-kind
    // rectangles.
    for (QRect& label : m_labelRects)
        label.setBottom(label.top() + tallest - 1);
    labelsBottom = labelTop - 1 + tallest;
}

// Between the labels and the hint line; one more than a multiple of 3 high, at most 100.
void ColorSchemerWidget::layoutChipArea(const QRect& area, int labelsBottom)
{
    QRect chips(QPoint(area.left() + ChipAreaSideInset, area.top() + labelsBottom + ChipAreaGapBelowLabels),
        QPoint(area.right() - ChipAreaSideInset, area.bottom() - ChipAreaBottomInset));
    const int height = chips.height();
    // A height of 182 rounds to 180, and the inclusive bottom edge makes that 181 rows. The loop
    // below then takes 27 steps of 3 and ends at exactly 100, still one more than a multiple of 3.
    // A height of zero or less is not rounded; no chips fit into it later.
    const int rounded = height > 0 ? height - height % ChipRowsInBand : height;
    chips.setBottom(chips.top() + rounded);
    // Shrinks by 3 a step, alternately more at the bottom and more at the top.
    for (bool moreAtBottom = true; chips.height() > ChipAreaMaxHeight; moreAtBottom = !moreAtBottom)
        chips.adjust(0, moreAtBottom ? 1 : 2, 0, moreAtBottom ? -2 : -1);
    m_chipArea = chips;
}

// The triggered signal carries no digit, so each chord needs a slot of its own to supply the
// number.
void ColorSchemerWidget::switchToScheme1()
{
    switchToNthScheme(1);
}

void ColorSchemerWidget::switchToScheme2()
{
    switchToNthScheme(2);
}

void ColorSchemerWidget::switchToScheme3()
{
    switchToNthScheme(3);
}

void ColorSchemerWidget::switchToScheme4()
{
    switchToNthScheme(4);
}

void ColorSchemerWidget::switchToScheme5()
{
    switchToNthScheme(5);
}

void ColorSchemerWidget::switchToScheme6()
{
    switchToNthScheme(6);
}

void ColorSchemerWidget::switchToScheme7()
{
    switchToNthScheme(7);
}

void ColorSchemerWidget::switchToScheme8()
{
    switchToNthScheme(8);
}

void ColorSchemerWidget::switchToScheme9()
{
    switchToNthScheme(9);
}

// The n-th icon of the row, not kind n. With the neutral scheme already selected the
// chord toggles its sub-kind (tonal when there is no complementary partner).
void ColorSchemerWidget::switchToNthScheme(int n)
{
    // The chords exist for all nine digits whatever the length of the row, so a digit past the
    // last icon has to be ignored here.
    if (!isVisible() || n < 1 || n > m_schemesOrder.size())
        return;
    const SchemeKind kind = m_schemesOrder.at(n - 1);
    const QUuid current = Settings::uuidOfLastUsedCollection();
    const SchemeKind stored = Settings::schemeKind(current);
    if (kind == SchemeNeutral && stored == SchemeNeutral) {
        // The flag comes from the last card-to-card paint, so the answer matches the marker on
        // screen. From the complementary sub-kind the toggle leads back to the tonal one.
        const bool toComplementary
            = m_hasComplementaryNeutral && Settings::schemeNeutralSubKind(current) == SchemeTonalNeutral;
        emit schemeNeutralSubKindChangedInteractively(
            toComplementary ? SchemeComplementaryNeutral : SchemeTonalNeutral);
    } else if (kind != stored) {
        // Reached only for a real change; choosing the selected scheme again emits nothing unless
        // it is the neutral one.
        emit schemeKindChangedInteractively(kind);
    }
}

} // namespace Quarel
