/*
 * Turns raw THEME row bytes into QFont, QColor and QImage values, substituting defaults where a
 * row is missing or malformed. For fonts, preferredFacesList fetches the list, parseFaces splits
 * it, preferredFontFamily keeps the first installed family with its base size, and styledFont adds
 * a size step before getFont builds or reuses the font. selectedCollectionChanged drops the kept
 * family, so the next styled font resolves it again. Colours and images are not cached: each call
 * queries DBManager and decodes the bytes anew.
 */
#include "config/Theme.h"

#include "database/DBManager.h"
#include "database/DBStructure.h"
#include "database/UiThreadCheck.h"

#include <QFontDatabase>
#include <QMap>
#include <QPainter>

namespace Quarel {

// The strings are looked up verbatim as row keys, so a changed literal no longer finds its row: an
// image then comes back as the outlined placeholder, a colour as the caller's fallback. Being
// plain literals, they need no run-time initialisation and can be used from static initialisers
// elsewhere.
const char* const Theme::KeyOfWidgetMainBackgroundImage = "image.widget.main.background";
const char* const Theme::KeyOfPreferredFontFaces = "list.of.preferred.font.faces";
const char* const Theme::KeyOfWidgetBarBackgroundImage = "image.widget.bar.background";
const char* const Theme::KeyOfDropDownArrowUpImage = "image.widget.dropdown.arrow.up";
const char* const Theme::KeyOfDropDownArrowDownImage = "image.widget.dropdown.arrow.down";
const char* const Theme::KeyOfCollectionSelectorTextColor = "color.widget.collectionselector.text";
const char* const Theme::KeyOfColorWheelWidgetBackgroundImage = "image.widget.color.wheel.background";
const char* const Theme::KeyOfMoodCalmNormalImage = "image.mood.calm.normal";
const char* const Theme::KeyOfMoodCalmSelectedImage = "image.mood.calm.selected";
const char* const Theme::KeyOfMoodFreshNormalImage = "image.mood.fresh.normal";
const char* const Theme::KeyOfMoodFreshSelectedImage = "image.mood.fresh.selected";
const char* const Theme::KeyOfMoodNeutralNormalImage = "image.mood.neutral.normal";
const char* const Theme::KeyOfMoodNeutralSelectedImage = "image.mood.neutral.selected";
const char* const Theme::KeyOfMoodOffwhiteNormalImage = "image.mood.offwhite.normal";
const char* const Theme::KeyOfMoodOffwhiteSelectedImage = "image.mood.offwhite.selected";
const char* const Theme::KeyOfMoodRichNormalImage = "image.mood.rich.normal";
const char* const Theme::KeyOfMoodRichSelectedImage = "image.mood.rich.selected";
const char* const Theme::KeyOfMoodWarmNormalImage = "image.mood.warm.normal";
const char* const Theme::KeyOfMoodWarmSelectedImage = "image.mood.warm.selected";
const char* const Theme::KeyOfTickNormalImage = "image.tick.normal";
const char* const Theme::KeyOfMoodAllMoodsImage = "image.mood.all.moods";
const char* const Theme::KeyOfMoodExternalColorsOnlyImage = "image.mood.external.colors.only";
const char* const Theme::KeyOfMoodDisabledImage = "image.mood.disabled";
const char* const Theme::KeyOfSearchWidgetMagnifyingGlassImage = "image.widget.search.magnifying.glass";
const char* const Theme::KeyOfRollBackwardNormalImage = "image.widget.roll.backward.normal";
const char* const Theme::KeyOfRollBackwardDownImage = "image.widget.roll.backward.down";
const char* const Theme::KeyOfRollForwardNormalImage = "image.widget.roll.forward.normal";
const char* const Theme::KeyOfRollForwardDownImage = "image.widget.roll.forward.down";
const char* const Theme::KeyOfSchemeContrastingNormalImage = "image.scheme.contrasting.normal";
const char* const Theme::KeyOfSchemeContrastingSelectedImage = "image.scheme.contrasting.selected";
const char* const Theme::KeyOfSchemeDramaticNormalImage = "image.scheme.dramatic.normal";
const char* const Theme::KeyOfSchemeDramaticSelectedImage = "image.scheme.dramatic.selected";
const char* const Theme::KeyOfSchemeDynamicNormalImage = "image.scheme.dynamic.normal";
const char* const Theme::KeyOfSchemeDynamicSelectedImage = "image.scheme.dynamic.selected";
const char* const Theme::KeyOfSchemeHarmonisingNormalImage = "image.scheme.harmonising.normal";
const char* const Theme::KeyOfSchemeHarmonisingSelectedImage = "image.scheme.harmonising.selected";
// The stored key says "tonal.neutral" where the constant says only Neutral; the string is what the
// lookup uses.
const char* const Theme::KeyOfSchemeNeutralNormalImage = "image.scheme.tonal.neutral.normal";
const char* const Theme::KeyOfSchemeNeutralSelectedImage = "image.scheme.tonal.neutral.selected";
const char* const Theme::KeyOfSchemeWideContrastNormalImage = "image.scheme.wide.contrast.normal";
const char* const Theme::KeyOfSchemeWideContrastSelectedImage = "image.scheme.wide.contrast.selected";
const char* const Theme::KeyOfMyPaletteEraserImage = "image.mypalette.eraser";
const char* const Theme::KeyOfMyPaletteGridOffImage = "image.mypalette.grid.off";
const char* const Theme::KeyOfMyPaletteTrashImage = "image.mypalette.trash";
const char* const Theme::KeyOfMyPaletteZoomImage = "image.mypalette.zoom";
const char* const Theme::KeyOfMyPaletteClearPaletteQuestionImage = "image.mypalette.clear.question.icon";
const char* const Theme::KeyOfMyPaletteFullBackButtonImage = "image.mypalettefull.back";
const char* const Theme::KeyOfMyPaletteFullSliderBackgroundImage = "image.mypalettefull.slider.background";
const char* const Theme::KeyOfMyPaletteFullSliderThumbImage = "image.mypalettefull.slider.thumb";
const char* const Theme::KeyOfColorTrendoraGroupOpenImage = "image.color.trendora.group.open";
const char* const Theme::KeyOfColorTrendoraGroupClosedImage = "image.color.trendora.group.closed";
const char* const Theme::KeyOfVerticalScrollbarThumbImage = "image.vertical.scrollbar.thumb";
const char* const Theme::KeyOfComplementaryNeutralMarkerNormalImage
    = "image.complementary.neutral.marker.normal";
const char* const Theme::KeyOfComplementaryNeutralMarkerSelectedImage
    = "image.complementary.neutral.marker.selected";
const char* const Theme::KeyOfHeaderImage = "image.banner";
const char* const Theme::KeyOfIconImage = "image.window.icon";
const char* const Theme::KeyOfCapsureButtonImage = "image.capsure.button.normal";
const char* const Theme::KeyOfAboutBoxLogoImage = "image.about.logo";
const char* const Theme::KeyOfMtoImage = "image.mto";

// Entries are never evicted. They stay valid across collection changes because the key holds every
// input that shapes the font.
QHash<QString, QFont> Theme::g_fontCache;
QString Theme::s_preferredFontFamily;
int Theme::s_preferredFontBaseSize = 0;
Theme::FamilyProvider Theme::s_familyProvider;

namespace {

// Last resort of parseFaces, which calls itself with this text. It must therefore parse cleanly,
// with unique names and positive sizes, or that recursion would not end.
const QByteArray BuiltInFaces = QByteArrayLiteral("Myriad Pro,12;Arial,10");
const QString MacosSuffix = QStringLiteral(".macos");
// A percentage: 100 leaves the font's own letter spacing unchanged.
constexpr int NormalSpacing = 100;
constexpr int Unstretched = 100;
// Held only between a collection change and the next preferredFontFamily call, which overwrites it
// before styledFont reads it.
constexpr int ResetBaseSize = 8;
constexpr int MinColorFields = 3;
constexpr int MaxColorFields = 4;
// Serves as the default alpha and also as the upper limit for every colour field in getColorByKey.
constexpr int OpaqueAlpha = 255;

// Qt 6 weights for the legacy 0..99 scale that the cache keys keep.
QFont::Weight weightFromLegacy(int legacy)
{
    // The higher threshold has to be tested first, since a bold value also satisfies the demi-bold
    // test.
    if (legacy >= Theme::WeightBold)
        return QFont::Bold;
    if (legacy >= Theme::WeightDemiBold)
        return QFont::DemiBold;
    return QFont::Normal;
}

// Cuts stored text at its first NUL, if there is one. Without this a terminator saved with the row
// would become part of the last field and spoil its number.
QByteArray upToNul(const QByteArray& bytes)
{
    const qsizetype nul = bytes.indexOf('\0');
    return nul < 0 ? bytes : bytes.left(nul);
}

// Offset in points from the base size of the resolved family. Normal and any value outside the
// enum give 0.
int sizeStep(Theme::FontSize size)
{
    switch (size) {
    case Theme::FontSizeXSmall:
        return -2;
    case Theme::FontSizeSmall:
        return -1;
    case Theme::FontSizeLarge:
        return 1;
    case Theme::FontSizeXLarge:
        return 2;
    default:
        return 0;
    }
}

// The list keeps the order of preference, which the map cannot do because it sorts by name.
// Comparing their counts also reveals a name that was listed twice.
struct FaceList
{
    QStringList names;
    QMap<QString, int> sizes;
};

// Parses "name,size;name,size". With "Arial,10;Foo;Bar,0" only Arial survives: Foo has no size and
// Bar's is not positive. The result always has at least one name, and preferredFontFamily relies
// on that when it calls first().
FaceList parseFaces(const QByteArray& bytes)
{
    FaceList faces;
    const QString text = QString::fromUtf8(upToNul(bytes));
    for (const QString& piece : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList parts = piece.split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (parts.size() != 2 || parts.at(0).isEmpty())
            continue;
        const int size = parts.at(1).toInt();
        // toInt gives 0 for text that is not a number, so this test rejects those entries as well.
        if (size <= 0)
            continue;
        faces.names.append(parts.at(0));
        faces.sizes.insert(parts.at(0), size);
    }
    // A repeated name is appended to the list twice but held once in the map, so
    // "Arial,10;Arial,12" gives 2 names against 1 size. The whole list is then replaced by the
    // built-in one, as it is when nothing valid was found.
    if (faces.names.isEmpty() || faces.names.size() > faces.sizes.size())
        faces = parseFaces(BuiltInFaces);
    return faces;
}

} // namespace

// Does not touch a family that is already resolved; the new provider is first consulted when
// preferredFontFamily next has to search. An empty function restores the font database as the
// source.
void Theme::setInstalledFamiliesProvider(FamilyProvider provider)
{
    DB::assertOnUiThread("Theme::setInstalledFamiliesProvider");
    s_familyProvider = std::move(provider);
}

QStringList Theme::installedFamilies()
{
    return s_familyProvider ? s_familyProvider() : QFontDatabase::families();
}

// Tries the plain key, then the same key with the ".macos" suffix, both under the system-wide
// collection, then the built-in list. Any non-negative result counts as found here, whereas the
// colour and image lookups accept only 0.
QByteArray Theme::preferredFacesList()
{
    const QString key = QLatin1String(KeyOfPreferredFontFaces);
    QByteArray bytes;
    if (DBManager::GetThemeEntry(DBStructure::SystemWideCollectionUuid, key, bytes) >= 0)
        return bytes;
    if (DBManager::GetThemeEntry(DBStructure::SystemWideCollectionUuid, key + MacosSuffix, bytes) >= 0)
        return bytes;
    return BuiltInFaces;
}

// Returns the first listed family that is installed and sets the matching base size as a side
// effect. The result may be empty, so callers must not take it for a real family name.
QString Theme::preferredFontFamily()
{
    DB::assertOnUiThread("Theme::preferredFontFamily");
    if (!s_preferredFontFamily.isEmpty())
        return s_preferredFontFamily;
    const FaceList faces = parseFaces(preferredFacesList());
    const QStringList installed = installedFamilies();
    for (const QString& name : faces.names) {
        // Case is ignored in the match, but the name is kept as spelled in the list, because the
        // size lookup below is case-sensitive.
        if (installed.contains(name, Qt::CaseInsensitive)) {
            s_preferredFontFamily = name;
            s_preferredFontBaseSize = faces.sizes.value(name);
            return s_preferredFontFamily;
        }
    }
    // No listed family is installed: the platform's default family at the first
    // entry's size, never at size 0. The family stays unresolved.
    s_preferredFontBaseSize = faces.sizes.value(faces.names.first());
    // Still empty here, so the early return above is not taken next time: each later call reads
    // the list and the installed families again until one matches.
    return s_preferredFontFamily;
}

// Looks the font up by a text key of all six arguments, for example "Arial,10,50,0,100,100", and
// builds it only on a miss. The caller receives its own QFont value, so changing it does not alter
// the cached one.
QFont Theme::getFont(
    const QString& family, int pointSize, int weight, bool italic, int letterSpacing, int stretch)
{
    DB::assertOnUiThread("Theme::getFont");
    const QString key = QStringLiteral("%1,%2,%3,%4,%5,%6")
                            .arg(family)
                            .arg(pointSize)
                            .arg(weight)
                            .arg(italic ? 1 : 0)
                            .arg(letterSpacing)
                            .arg(stretch);
    auto it = g_fontCache.constFind(key);
    if (it == g_fontCache.constEnd()) {
        QFont font(family, pointSize);
        // The key carries the legacy number while the font gets the Qt 6 weight, so 50 and 60 make
        // separate entries with equal weight.
        font.setWeight(weightFromLegacy(weight));
        font.setItalic(italic);
        font.setStyleStrategy(QFont::PreferAntialias);
        font.setLetterSpacing(QFont::PercentageSpacing, letterSpacing);
        font.setStretch(stretch);
        it = g_fontCache.insert(key, font);
    }
    return it.value();
}

// Common path of the six public style methods. With "Arial,10" resolved, FontSizeXSmall asks for
// 10 - 2 = 8 points and FontSizeXLarge for 10 + 2 = 12.
QFont Theme::styledFont(FontSize size, int weight, bool italic)
{
    // Must run as its own statement before the size is read, because it also sets
    // s_preferredFontBaseSize. Inside the call below, the order of evaluating the arguments would
    // be unspecified.
    const QString family = preferredFontFamily();
    return getFont(
        family, s_preferredFontBaseSize + sizeStep(size), weight, italic, NormalSpacing, Unstretched);
}

QFont Theme::normalFont(FontSize size)
{
    return styledFont(size, WeightNormal, false);
}

QFont Theme::italicFont(FontSize size)
{
    return styledFont(size, WeightNormal, true);
}

QFont Theme::boldFont(FontSize size)
{
    return styledFont(size, WeightBold, false);
}

QFont Theme::semiBoldFont(FontSize size)
{
    return styledFont(size, WeightDemiBold, false);
}

QFont Theme::boldItalicFont(FontSize size)
{
    return styledFont(size, WeightBold, true);
}

QFont Theme::semiBoldItalicFont(FontSize size)
{
    return styledFont(size, WeightDemiBold, true);
}

// The collection passed in is ignored, as the faces list is stored system-wide. Clearing the
// family is what forces a new search; the font cache is left alone.
void Theme::selectedCollectionChanged(const QUuid&)
{
    DB::assertOnUiThread("Theme::selectedCollectionChanged");
    s_preferredFontFamily.clear();
    s_preferredFontBaseSize = ResetBaseSize;
}

// Reads "r,g,b" or "r,g,b,a" in decimal. "255,128,0" gives an opaque orange and "255,128,0,64" a
// mostly transparent one. The fallback replaces the whole colour if any field is bad; no partial
// result is returned.
QColor Theme::getColorByKey(const QUuid& collection, const QString& key, const QColor& fallback)
{
    QByteArray bytes;
    if (DBManager::GetThemeEntry(collection, key, bytes) != 0)
        return fallback;
    const QStringList fields
        = QString::fromLatin1(upToNul(bytes)).split(QLatin1Char(','), Qt::SkipEmptyParts);
    // Also keeps the loop below within the four elements of values.
    if (fields.size() < MinColorFields || fields.size() > MaxColorFields)
        return fallback;
    // The last element is preset so that a three-field colour comes out opaque.
    int values[MaxColorFields] = { 0, 0, 0, OpaqueAlpha };
    for (int i = 0; i < fields.size(); ++i) {
        bool ok = false;
        values[i] = fields.at(i).toInt(&ok, 10);
        if (!ok || values[i] < 0 || values[i] > OpaqueAlpha)
            return fallback;
    }
    return QColor(values[0], values[1], values[2], values[3]);
}

QColor Theme::getColorByKey(const QString& key, const QColor& fallback)
{
    return getColorByKey(DBStructure::SystemWideCollectionUuid, key, fallback);
}

// A decoded image keeps its own dimensions; size applies only to the placeholder, so callers
// needing exact dimensions must scale. The placeholder is a white area with a red outline, used
// when the row is absent or its bytes do not decode.
QImage Theme::getImageByKey(const QUuid& collection, const QString& key, const QSize& size)
{
    QByteArray bytes;
    if (DBManager::GetThemeEntry(collection, key, bytes) == 0) {
        const QImage image = QImage::fromData(bytes);
        if (!image.isNull())
            return image;
    }
    QImage placeholder(size, QImage::Format_ARGB32);
    // A QImage is null when the size is empty or allocation fails, and a painter cannot draw on
    // it. Callers can therefore still receive a null image.
    if (placeholder.isNull())
        return placeholder;
    // A new QImage has uninitialised pixels, so the fill has to come before the outline.
    placeholder.fill(QColor(255, 255, 255, OpaqueAlpha));
    QPainter painter(&placeholder);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    // Width 0 makes a cosmetic pen, which draws one pixel wide.
    painter.setPen(QPen(QColor(255, 0, 0, OpaqueAlpha), 0));
    // Outline through the pixels (1, 1) and (width - 2, height - 2).
    const int right = size.width() - 2;
    // For a 10 x 10 placeholder right and bottom are both 8, which leaves a one-pixel white margin
    // around the outline.
    const int bottom = size.height() - 2;
    painter.drawLine(1, 1, right, 1);
    painter.drawLine(1, bottom, right, bottom);
    painter.drawLine(1, 1, 1, bottom);
    painter.drawLine(right, 1, right, bottom);
    return placeholder;
}

QImage Theme::getImageByKey(const QString& key, const QSize& size)
{
    return getImageByKey(DBStructure::SystemWideCollectionUuid, key, size);
}

} // namespace Quarel
