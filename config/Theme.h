/*
 * Static access point for the look of the picker: callers pass a key or a font size and get a
 * finished Qt value back. Font requests share a lazily resolved family, its base size and a font
 * cache, all held in static members. Whoever switches the collection has to call
 * selectedCollectionChanged, otherwise the resolved family stays in use. Colour and image requests
 * keep no state, and their overloads without a collection read the system-wide one.
 */
#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>

namespace Quarel {

// Fonts, colours and images of the picker, read from THEME rows.
// Threads: UI thread only (the application object's), as database/ (see DBManager.h).
class Theme
{
public:
    // All state is static, so there is nothing to instantiate.
    Theme() = delete;

    // Relative steps, not point sizes: the actual size depends on the base size listed for the
    // resolved family.
    enum FontSize {
        FontSizeXSmall = 0,
        FontSizeSmall = 1,
        FontSizeNormal = 2,
        FontSizeLarge = 3,
        FontSizeXLarge = 4,
    };

    // Legacy weights (0..99 scale); they also appear in the font cache key.
    static constexpr int WeightNormal = 50;
    // These values act as lower bounds when mapped to Qt weights: 63 to 74 gives demi-bold, 75 and
    // above bold, anything lower normal.
    static constexpr int WeightDemiBold = 63;
    static constexpr int WeightBold = 75;

    // Empty when none of the preferred families is installed; a QFont built with that name falls
    // back to the platform default.
    static QString preferredFontFamily();
    // Takes exact values and bypasses the preferred family. The weight is on the legacy scale
    // above, not a QFont::Weight, and letterSpacing is a percentage where 100 means unchanged.
    static QFont getFont(
        const QString& family, int pointSize, int weight, bool italic, int letterSpacing, int stretch);
    static QFont normalFont(FontSize size);
    static QFont italicFont(FontSize size);
    static QFont boldFont(FontSize size);
    static QFont semiBoldFont(FontSize size);
    static QFont boldItalicFont(FontSize size);
    static QFont semiBoldItalicFont(FontSize size);
    // Makes the next styled font resolve the family again. QFont values already handed out do not
    // change, so widgets must ask for new ones.
    static void selectedCollectionChanged(const QUuid& collection);

    // Returns the fallback unchanged if the row is absent or is not three or four decimal numbers
    // from 0 to 255.
    static QColor getColorByKey(const QUuid& collection, const QString& key, const QColor& fallback);
    static QColor getColorByKey(const QString& key, const QColor& fallback);
    // The size only shapes the placeholder for an absent or undecodable image; a stored image is
    // returned in its own dimensions.
    static QImage getImageByKey(const QUuid& collection, const QString& key, const QSize& size);
    static QImage getImageByKey(const QString& key, const QSize& size);

    // The families the font database offers; replaceable so that callers can
    // state which families are installed.
    using FamilyProvider = std::function<QStringList()>;
    // Takes effect at the next search, so set it before the first styled font or call
    // selectedCollectionChanged afterwards.
    static void setInstalledFamiliesProvider(FamilyProvider provider);

    static const char* const KeyOfWidgetMainBackgroundImage;
    // Unlike its neighbours this names a text row, a list of "family,size" entries separated by
    // semicolons and read by preferredFontFamily.
    static const char* const KeyOfPreferredFontFaces;
    static const char* const KeyOfWidgetBarBackgroundImage;
    static const char* const KeyOfDropDownArrowUpImage;
    static const char* const KeyOfDropDownArrowDownImage;
    static const char* const KeyOfCollectionSelectorTextColor;
    static const char* const KeyOfColorWheelWidgetBackgroundImage;
    static const char* const KeyOfMoodCalmNormalImage;
    static const char* const KeyOfMoodCalmSelectedImage;
    static const char* const KeyOfMoodFreshNormalImage;
    static const char* const KeyOfMoodFreshSelectedImage;
    static const char* const KeyOfMoodNeutralNormalImage;
    static const char* const KeyOfMoodNeutralSelectedImage;
    static const char* const KeyOfMoodOffwhiteNormalImage;
    static const char* const KeyOfMoodOffwhiteSelectedImage;
    static const char* const KeyOfMoodRichNormalImage;
    static const char* const KeyOfMoodRichSelectedImage;
    static const char* const KeyOfMoodWarmNormalImage;
    static const char* const KeyOfMoodWarmSelectedImage;
    static const char* const KeyOfTickNormalImage;
    static const char* const KeyOfMoodAllMoodsImage;
    static const char* const KeyOfMoodExternalColorsOnlyImage;
    static const char* const KeyOfMoodDisabledImage;
    static const char* const KeyOfSearchWidgetMagnifyingGlassImage;
    static const char* const KeyOfRollBackwardNormalImage;
    static const char* const KeyOfRollBackwardDownImage;
    static const char* const KeyOfRollForwardNormalImage;
    static const char* const KeyOfRollForwardDownImage;
    static const char* const KeyOfSchemeContrastingNormalImage;
    static const char* const KeyOfSchemeContrastingSelectedImage;
    static const char* const KeyOfSchemeDramaticNormalImage;
    static const char* const KeyOfSchemeDramaticSelectedImage;
    static const char* const KeyOfSchemeDynamicNormalImage;
    static const char* const KeyOfSchemeDynamicSelectedImage;
    static const char* const KeyOfSchemeHarmonisingNormalImage;
    static const char* const KeyOfSchemeHarmonisingSelectedImage;
    static const char* const KeyOfSchemeNeutralNormalImage;
    static const char* const KeyOfSchemeNeutralSelectedImage;
    static const char* const KeyOfSchemeWideContrastNormalImage;
    static const char* const KeyOfSchemeWideContrastSelectedImage;
    static const char* const KeyOfMyPaletteEraserImage;
    static const char* const KeyOfMyPaletteGridOffImage;
    static const char* const KeyOfMyPaletteTrashImage;
    static const char* const KeyOfMyPaletteZoomImage;
    static const char* const KeyOfMyPaletteClearPaletteQuestionImage;
    static const char* const KeyOfMyPaletteFullBackButtonImage;
    static const char* const KeyOfMyPaletteFullSliderBackgroundImage;
    static const char* const KeyOfMyPaletteFullSliderThumbImage;
    static const char* const KeyOfColorTrendoraGroupOpenImage;
    static const char* const KeyOfColorTrendoraGroupClosedImage;
    static const char* const KeyOfVerticalScrollbarThumbImage;
    static const char* const KeyOfComplementaryNeutralMarkerNormalImage;
    static const char* const KeyOfComplementaryNeutralMarkerSelectedImage;
    static const char* const KeyOfHeaderImage;
    static const char* const KeyOfIconImage;
    static const char* const KeyOfCapsureButtonImage;
    static const char* const KeyOfAboutBoxLogoImage;
    static const char* const KeyOfMtoImage;

private:
    // Resolves the family first, then adds the size step to its base size.
    static QFont styledFont(FontSize size, int weight, bool italic);
    static QByteArray preferredFacesList();
    static QStringList installedFamilies();

    // Keyed by the text form of all getFont arguments, so it needs no clearing when the family
    // changes.
    static QHash<QString, QFont> g_fontCache;
    // Empty means unresolved and triggers a new search on the next request.
    static QString s_preferredFontFamily;
    // Meaningful only after preferredFontFamily has run; it belongs to the resolved family, or to
    // the first listed one if none is installed.
    static int s_preferredFontBaseSize;
    // Empty by default, in which case the families come from QFontDatabase.
    static FamilyProvider s_familyProvider;
};

} // namespace Quarel
