/*
 * Answers questions about how a collection behaves by fetching its settings through DBManager,
 * turning loose database values into numbers, flags, sizes, enum values or lists, and filling gaps
 * with defaults. Plain readers go through cachedValue or getBoolValue, which keep the raw value
 * and convert it at each call; composed ones, such as the segment angle or the page lists, keep a
 * converted result instead. Both kinds share one hash whose keys do not name the collection, so
 * keyCacheTo has to run before the hash is read or written. A missing setting and an unreadable
 * one are treated apart: a default usually stands in for the first, while the second tends to read
 * as 0, false or a fallback word.
 */
#include "config/CollectionSettings.h"

#include "database/CollectionSettingKeys.h"
#include "database/DBManager.h"
#include "database/DBStructure.h"
#include "database/TabPageTable.h"
#include "database/UiThreadCheck.h"
#include "inc/Angles.h"

#include <QPair>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace Quarel {

namespace {

using Keys = CollectionSettingKeys;
using WordTable = std::vector<QPair<const char*, int>>;

// helpLink returns this text with the %APP% part as it stands; nothing here expands it.
const QString DefaultHelpLink = QStringLiteral("file:///%APP%/Contents/Resources/help/main.html");
constexpr int DefaultNumOfSegments = 12;
constexpr int DefaultMaxChipsOnAPage = 0;
constexpr double DefaultFirstSegmentAngle = 0.0;
const QSize DefaultColorTrendoraChipSize(64, 48);
constexpr double DefaultDeltaInterval = 0.05;
constexpr double HalfCircleDegrees = 180.0;
const QChar ListSeparator(QLatin1Char(','));

// Cache keys that are no setting keys.
const QString CacheKeyOfSegmentAngle = QStringLiteral("segmentAngleInRadians");
// The chip size is put together from two settings, width and height, so it needs a cache key of
// its own.
const QString CacheKeyOfTrendoraChipSize = QStringLiteral("ColorTrendoraChipSize");
const QString CacheKeyOfAvailableTabBarPages = QStringLiteral("availableTabBarPages");
// Mood tests: "<test>:<mood number>".
const QString MoodTestCacheKey = QStringLiteral("%1:%2");
// The test name is what keeps the three mood tests apart in the cache: two tests sharing a name
// would answer from each other's entries.
const QString TestOfMood = QStringLiteral("hasPageWithMood");
const QString TestOfNonExteriorMood = QStringLiteral("hasPageWithNonExteriorMood");
const QString TestOfExteriorMood = QStringLiteral("hasPageWithExteriorMood");

// The numbers in a table given to wordsToNumbers must not be negative, because it uses -1 to tell
// that no word matched.
const WordTable SchemeWords {
    { Keys::Value_SchemeHarmonic, SchemeHarmonic },
    { Keys::Value_SchemeContrast, SchemeContrast },
    { Keys::Value_SchemeWideContrast, SchemeWideContrast },
    { Keys::Value_SchemeDynamic, SchemeDynamic },
    { Keys::Value_SchemeDramatic, SchemeDramatic },
    { Keys::Value_SchemeNeutral, SchemeNeutral },
    { Keys::Value_SchemeTonalNeutral, SchemeTonalNeutral },
    { Keys::Value_SchemeComplementaryNeutral, SchemeComplementaryNeutral },
};
const WordTable ProductGroupModeWords {
    { Keys::Value_GroupsWithProductTooltip, GroupsWithProductTooltip },
    { Keys::Value_Products, Products },
};
const WordTable MoodModeWords { { "MoodModeNormal", MoodModeNormal },
    { "MoodModeWarmFreshEquals", MoodModeWarmFreshEquals } };
const WordTable CardModeWords { { "ModeColorToColor", ModeColorToColor },
    { "ModeCardToCard", ModeCardToCard } };
const WordTable OrientationWords { { "CW", CW }, { "CCW", CCW } };
const WordTable CardTypeWords { { "normal", CardTypeNormal }, { "pellund", CardTypePellund } };

QString key(const char* keyText)
{
    return QLatin1String(keyText);
}

// The result holds the rows' character pointers, not copies, so the words have to live as long as
// the table does.
WordTable tabBarPageWords()
{
    WordTable words;
    for (const TabPageTable::Row& row : TabPageTable::Rows)
        words.push_back({ row.word, row.page });
    return words;
}

const WordTable TabBarPageWords = tabBarPageWords();

// Every page, in the table's order.
QVariantList defaultTabBarPagesOrder()
{
    QVariantList pages;
    for (const TabPageTable::Row& row : TabPageTable::Rows)
        pages.append(row.page);
    return pages;
}

// SQLite hands back numbers as numbers and everything else as text; the
// collection format keeps numbers as their decimal text. The readers below
// take both.

bool isColumnText(const QVariant& value)
{
    // In a multi-valued setting this tells a word, or a number kept as text, from a value that
    // SQLite returned as a number, blob or null.
    return value.typeId() == QMetaType::QString;
}

// A text that is no decimal integer, or a number outside int, gives 0.
int columnInteger(const QVariant& value)
{
    bool ok = false;
    qint64 result = 0;
    // Text and blobs are parsed as decimal digits, so "12" gives 12, while "1.5" and "true" fail
    // and end as 0.
    if (isColumnText(value) || value.typeId() == QMetaType::QByteArray)
        result = value.toString().toLongLong(&ok);
    else
        result = value.toLongLong(&ok);
    // Parsing in 64 bits first lets the range be checked before narrowing: 3000000000 gives 0 here
    // instead of wrapping to a negative int.
    if (!ok || result < std::numeric_limits<int>::min() || result > std::numeric_limits<int>::max())
        return 0;
    return int(result);
}

// A text that is no finite number gives 0.0.
double columnReal(const QVariant& value)
{
    bool ok = false;
    const double result = value.toDouble(&ok);
    // The finite check is needed besides ok because Qt's text conversion accepts "inf" and "nan"
    // as valid doubles.
    return ok && std::isfinite(result) ? result : 0.0;
}

// A collection flag is on only at exactly 1 (the settings store takes any non-zero number or "true").
bool columnFlagIsOne(const QVariant& value)
{
    return columnInteger(value) == 1;
}

// The number of the word that `text` equals without regard to case, else `fallback`.
int matchWord(const QString& text, const WordTable& words, int fallback)
{
    // The first equal word wins. The text is compared untrimmed, so a caller that wants to accept
    // padded words trims them first, as wordsToNumbers does. A null setting arrives as an empty
    // text and ends at the fallback.
    for (const auto& word : words) {
        if (text.compare(QLatin1String(word.first), Qt::CaseInsensitive) == 0)
            return word.second;
    }
    return fallback;
}

// "w,h" with exactly two integer parts after dropping empty ones.
bool parseSize(const QVariant& value, QSize& size)
{
    // Since empty parts are dropped, "64,48" and ",64,,48" both give 64 by 48, while "64" and
    // "64,48,2" are refused. The sign is not checked. On failure `size` keeps the value it had.
    const QStringList parts = value.toString().split(ListSeparator, Qt::SkipEmptyParts);
    if (parts.size() != 2)
        return false;
    bool widthOk = false;
    bool heightOk = false;
    const int width = parts.at(0).toInt(&widthOk);
    const int height = parts.at(1).toInt(&heightOk);
    if (!widthOk || !heightOk)
        return false;
    size = QSize(width, height);
    return true;
}

// The positive finite numbers of a comma-separated text, in order.
QVariantList parsePositiveNumbers(const QVariant& value)
{
    QVariantList numbers;
    const QStringList parts = value.toString().split(ListSeparator, Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        const double number = columnReal(part);
        // columnReal turns unreadable parts into 0.0, so this one test drops them together with
        // zero and negative numbers: "0.05,abc,-1,0.2" gives 0.05 and 0.2.
        if (number > 0.0)
            numbers.append(number);
    }
    return numbers;
}

// Trimmed words of a multi-valued setting replaced by their numbers, other
// texts kept; `complete` is false when a value is no text.
QVariantList wordsToNumbers(const QList<QVariant>& values, const WordTable& words, bool& complete)
{
    QVariantList converted;
    complete = true;
    for (const QVariant& value : values) {
        // The list built so far is returned unfinished, so a caller has to look at `complete`
        // before using it.
        if (!isColumnText(value)) {
            complete = false;
            return converted;
        }
        const int number = matchWord(value.toString().trimmed(), words, -1);
        // An unmatched text is kept because it may be a number in decimal form: "3" stays a text
        // here and becomes 3 when the caller passes it to columnInteger. A text that is neither a
        // known word nor a number becomes 0 there.
        converted.append(number < 0 ? value : QVariant(number));
    }
    return converted;
}

// Tells a cached list from a cache miss, which yields an invalid QVariant. An empty list still
// counts as cached, so a collection without entries is not queried again. A raw text stored under
// the same key by getStringValue does not count, and the list is then read anew.
bool isList(const QVariant& value)
{
    return value.typeId() == QMetaType::QVariantList;
}

// Read straight from the database: present and a non-zero integer.
bool isSetNonZero(const QUuid& collection, const char* settingKey)
{
    // This goes around the cache on purpose of keying: isOffered also asks for the system-wide
    // collection, and a cached read would empty the cache and key it to that collection in the
    // middle of availableTabBarPages. Unlike columnFlagIsOne, a value of 2 counts as set here.
    const QVariant value = DBManager::GetSettingsEntry(collection, key(settingKey), QVariant());
    return !value.isNull() && columnInteger(value) != 0;
}

// A row without a key is offered to every collection. A row marked systemWideFlagToo needs the
// flag set twice, in the system-wide collection and in this one, so the system-wide flag can
// switch the page off everywhere but cannot switch it on alone.
bool isOffered(const QUuid& collection, const TabPageTable::Row& row)
{
    if (row.hasPageKey == nullptr)
        return true;
    if (row.systemWideFlagToo && !isSetNonZero(DBStructure::SystemWideCollectionUuid, row.hasPageKey))
        return false;
    return isSetNonZero(collection, row.hasPageKey);
}

} // namespace

// Starts as the null UUID beside an empty hash, so the pair is consistent before the first call.
QUuid CollectionSettings::s_dataCacheCollectionUuid;
QHash<QString, QVariant> CollectionSettings::s_dataCache;

// Announcing the collection that the cache already belongs to changes nothing: its values stay
// cached and are not read again, even if the database has changed since.
void CollectionSettings::selectedCollectionChanged(const QUuid& collection)
{
    keyCacheTo(collection);
}

// Keeps the rule that everything in s_dataCache belongs to s_dataCacheCollectionUuid. The two are
// unguarded statics, hence the thread assertion, which runs even when the collection stays the
// same.
void CollectionSettings::keyCacheTo(const QUuid& collection)
{
    DB::assertOnUiThread("CollectionSettings");
    if (collection == s_dataCacheCollectionUuid)
        return;
    s_dataCache.clear();
    s_dataCacheCollectionUuid = collection;
}

// Returns the raw database value, or a null QVariant when the setting is missing, leaving the
// default to the caller. As defaults stay out of the cache, two callers may pass different ones
// for the same key.
QVariant CollectionSettings::cachedValue(const QUuid& collection, const QString& cacheKey)
{
    keyCacheTo(collection);
    const auto cached = s_dataCache.constFind(cacheKey);
    if (cached != s_dataCache.constEnd())
        return cached.value();
    const QVariant value = DBManager::GetSettingsEntry(collection, cacheKey, QVariant());
    if (!value.isNull())
        s_dataCache.insert(cacheKey, value);
    return value;
}

// Keeps the word itself rather than its number, so the matching against the word table is repeated
// at each call.
QVariant CollectionSettings::cachedWord(const QUuid& collection, const char* settingKey)
{
    return cachedValue(collection, key(settingKey));
}

QString CollectionSettings::getStringValue(
    const QUuid& collection, const QString& settingKey, const QString& defaultValue)
{
    const QVariant value = cachedValue(collection, settingKey);
    return value.isNull() ? defaultValue : value.toString();
}

// The default applies only when both keys are missing. A value that is present but is not 1 gives
// false even where the default is true: with "yes" stored for its key, mustFill returns false.
bool CollectionSettings::getBoolValue(
    const QUuid& collection, const QString& settingKey, const QString& fallbackKey, bool defaultValue)
{
    keyCacheTo(collection);
    const auto cached = s_dataCache.constFind(settingKey);
    if (cached != s_dataCache.constEnd())
        return columnFlagIsOne(cached.value());
    QVariant value = DBManager::GetSettingsEntry(collection, settingKey, QVariant());
    if (value.isNull() && !fallbackKey.isEmpty())
        value = DBManager::GetSettingsEntry(collection, fallbackKey, QVariant());
    if (value.isNull())
        return defaultValue;
    // A value found under the fallback key is stored under the main key, so later calls need
    // neither query. The raw value is kept, not the bool, which is why the cached branch above
    // converts it again.
    s_dataCache.insert(settingKey, value);
    return columnFlagIsOne(value);
}

// Text settings.

QString CollectionSettings::headerLink(const QUuid& collection)
{
    return DBManager::GetSettingsEntry(collection, key(Keys::KeyOfHeaderLink), QString()).toString();
}

// An empty stored link counts as missing and also gives the default.
QString CollectionSettings::helpLink(const QUuid& collection)
{
    const QString link
        = DBManager::GetSettingsEntry(collection, key(Keys::KeyOfHelpLink), QString()).toString();
    return link.isEmpty() ? DefaultHelpLink : link;
}

QString CollectionSettings::capsureWatchFileName(const QUuid& collection)
{
    return getStringValue(collection, key(Keys::KeyOfCapsureFileNameToWatch), QString());
}

QString CollectionSettings::capsureWatchFolder(const QUuid& collection)
{
    return getStringValue(collection, key(Keys::KeyOfCapsureFolderToWatch_MACOS), QString());
}

QString CollectionSettings::collectionName(const QUuid& collection)
{
    return getStringValue(collection, key(Keys::KeyOfCollectionName), QString());
}

// Flags.

bool CollectionSettings::capsureAvailable(const QUuid& collection)
{
    return getBoolValue(collection, key(Keys::KeyOfCapsureEnabled), QString(), false);
}

bool CollectionSettings::tooltipShowsRowIndex(const QUuid& collection)
{
    return getBoolValue(collection, key(Keys::KeyOfColorTooltipShowsRowIndex), QString(), false);
}

bool CollectionSettings::tooltipShowsRowSegment(const QUuid& collection)
{
    return getBoolValue(collection, key(Keys::KeyOfColorTooltipShowsRowSegment), QString(), false);
}

bool CollectionSettings::tooltipShowsRowAdditionalNames(const QUuid& collection)
{
    return getBoolValue(collection, key(Keys::KeyOfColorTooltipShowsRowAdditionalNames), QString(), false);
}

bool CollectionSettings::tooltipShowsPageSegment(const QUuid& collection)
{
    return getBoolValue(collection, key(Keys::KeyOfColorTooltipShowsPageSegment), QString(), false);
}

bool CollectionSettings::tooltipShowsPageIndex(const QUuid& collection)
{
    return getBoolValue(collection, key(Keys::KeyOfColorTooltipShowsPageIndex), QString(), false);
}

bool CollectionSettings::tooltipShowsCollectionName(const QUuid& collection)
{
    return getBoolValue(collection, key(Keys::KeyOfColorTooltipShowsCollectionName), QString(), false);
}

// This flag and the three after it pass a second key, which is asked only if the first has no
// value; a 0 under the first key therefore wins over a 1 under the second.
bool CollectionSettings::tooltipShowsRowAuxiliaryInfo(const QUuid& collection)
{
    return getBoolValue(collection, key(Keys::KeyOfColorTooltipShowsRowAuxiliaryInfo),
        key(Keys::KeyOfColorTooltipShowsAuxiliaryInfo), false);
}

bool CollectionSettings::tooltipShowsRowCode(const QUuid& collection)
{
    return getBoolValue(collection, key(Keys::KeyOfColorTooltipShowsRowCode),
        key(Keys::KeyOfColorTooltipShowsColorCode), false);
}

bool CollectionSettings::tooltipShowsRowName(const QUuid& collection)
{
    return getBoolValue(collection, key(Keys::KeyOfColorTooltipShowsRowName),
        key(Keys::KeyOfColorTooltipShowsColorName), false);
}

bool CollectionSettings::tooltipShowsPageName(const QUuid& collection)
{
    return getBoolValue(collection, key(Keys::KeyOfColorTooltipShowsPageName),
        key(Keys::KeyOfColorTooltipShowsCardName), false);
}

// The caller's default is not cached, so each call gets the default it passed for as long as the
// setting is missing.
bool CollectionSettings::savePaletteTextFormatAvailable(const QUuid& collection, bool defaultValue)
{
    return getBoolValue(collection, key(Keys::KeyOfSavePaletteTextFormatAlloved), QString(), defaultValue);
}

bool CollectionSettings::mustFill(const QUuid& collection)
{
    return getBoolValue(collection, key(Keys::KeyOfMustFill), QString(), true);
}

bool CollectionSettings::hasTextures(const QUuid& collection)
{
    return getBoolValue(collection, key(Keys::KeyOfHasTexturesPage), QString(), false);
}

bool CollectionSettings::hasProductGroups(const QUuid& collection)
{
    return getBoolValue(collection, key(Keys::KeyOfHasProductGroupsPage), QString(), false);
}

bool CollectionSettings::hasColorSchemer(const QUuid& collection)
{
    return getBoolValue(collection, key(Keys::KeyOfHasColorSchemesPage), QString(), false);
}

bool CollectionSettings::moodVisible(const QUuid& collection)
{
    return getBoolValue(collection, key(Keys::KeyOfMoodVisible), QString(), true);
}

bool CollectionSettings::hasExteriorFilter(const QUuid& collection)
{
    return getBoolValue(collection, key(Keys::KeyOfHasExteriorFilter), QString(), true);
}

// Numbers and sizes.

int CollectionSettings::numOfSegments(const QUuid& collection)
{
    // Only a missing setting gives 12. Unreadable text gives 0 and a negative number passes
    // through, so code that divides by the count has to check it, as segmentAngleInRadians does.
    const QVariant value = cachedValue(collection, key(Keys::KeyOfNumOfSegments));
    return value.isNull() ? DefaultNumOfSegments : columnInteger(value);
}

int CollectionSettings::maxChipsOnAPage(const QUuid& collection)
{
    const QVariant value = cachedValue(collection, key(Keys::KeyOfMaxChipsOnAPage));
    return value.isNull() ? DefaultMaxChipsOnAPage : columnInteger(value);
}

double CollectionSettings::firstSegmentAngle(const QUuid& collection)
{
    const QVariant value = cachedValue(collection, key(Keys::KeyOfFirstSegmentAngle));
    return value.isNull() ? DefaultFirstSegmentAngle : columnReal(value);
}

double CollectionSettings::segmentAngleInRadians(const QUuid& collection)
{
    keyCacheTo(collection);
    const auto cached = s_dataCache.constFind(CacheKeyOfSegmentAngle);
    if (cached != s_dataCache.constEnd())
        return cached.value().toDouble();
    // numOfSegments keys the cache to the same collection again, which leaves it untouched, so the
    // insert below still lands under the right one.
    const int segments = numOfSegments(collection);
    // No positive segment count: no angle rather than inf or NaN.
    const double angle = segments > 0 ? TwoPi / segments : 0.0;
    // The angle is kept even if it came from the default count: with no setting, TwoPi / 12, about
    // 0.5236, stays cached until the cache moves to another collection.
    s_dataCache.insert(CacheKeyOfSegmentAngle, angle);
    return angle;
}

double CollectionSettings::segmentAngleInDegrees(const QUuid& collection)
{
    // With 12 segments this gives 30 degrees; without a positive count it gives 0.0, as the
    // radians do.
    return segmentAngleInRadians(collection) * HalfCircleDegrees / Pi;
}

QSize CollectionSettings::colorTrendoraChipSize(const QUuid& collection)
{
    keyCacheTo(collection);
    const auto cached = s_dataCache.constFind(CacheKeyOfTrendoraChipSize);
    if (cached != s_dataCache.constEnd())
        return cached.value().toSize();
    const QVariant width
        = DBManager::GetSettingsEntry(collection, key(Keys::KeyOfColorTrendoraChipWidth), QVariant());
    // Width and height count only as a pair: if either is missing, the whole default of 64 by 48
    // is returned, not a mix of stored and default sides, and nothing is cached.
    if (width.isNull())
        return DefaultColorTrendoraChipSize;
    const QVariant height
        = DBManager::GetSettingsEntry(collection, key(Keys::KeyOfColorTrendoraChipHeight), QVariant());
    if (height.isNull())
        return DefaultColorTrendoraChipSize;
    // A side that is present but unreadable becomes 0 and is cached that way; it does not bring
    // back the default.
    const QSize size(columnInteger(width), columnInteger(height));
    s_dataCache.insert(CacheKeyOfTrendoraChipSize, size);
    return size;
}

QSize CollectionSettings::textureSize(const QUuid& collection, const QSize& defaultSize)
{
    // Under this key the cache holds the parsed QSize, not the setting's text.
    const QString sizeKey = key(Keys::KeyOfTextureSize);
    keyCacheTo(collection);
    const auto cached = s_dataCache.constFind(sizeKey);
    if (cached != s_dataCache.constEnd())
        return cached.value().toSize();
    QVariant value = DBManager::GetSettingsEntry(collection, sizeKey, QVariant());
    // The system-wide size is asked for only when the collection has none of its own. It is read
    // directly because a cached read would key the cache to the system-wide collection; the result
    // is then stored as this collection's size.
    if (value.isNull())
        value = DBManager::GetSettingsEntry(DBStructure::SystemWideCollectionUuid, sizeKey, QVariant());
    QSize size;
    // A text of its own that does not parse gives defaultSize without trying the system-wide one.
    // The default is not cached, since it belongs to the caller.
    if (value.isNull() || !parseSize(value, size))
        return defaultSize;
    s_dataCache.insert(sizeKey, size);
    return size;
}

// Words.

ProductGroupMode CollectionSettings::productGroupMode(const QUuid& collection)
{
    const QVariant value = cachedWord(collection, Keys::KeyOfProductGroupsMode);
    // Here a missing or unknown word gives a working mode, while the other word readers below
    // return their Unknown value.
    return ProductGroupMode(matchWord(value.toString(), ProductGroupModeWords, GroupsWithProductTooltip));
}

MoodMode CollectionSettings::moodMode(const QUuid& collection)
{
    const QVariant value = cachedWord(collection, Keys::KeyOfMoodMode);
    return MoodMode(matchWord(value.toString(), MoodModeWords, MoodModeUnknown));
}

CardMode CollectionSettings::mode(const QUuid& collection)
{
    const QVariant value = cachedWord(collection, Keys::KeyOfCardMode);
    return CardMode(matchWord(value.toString(), CardModeWords, CardModeUnknown));
}

SegmentIncrementOrientation CollectionSettings::segmentIncrementOrientation(const QUuid& collection)
{
    const QVariant value = cachedWord(collection, Keys::KeyOfSegmentIncrementOrientation);
    return SegmentIncrementOrientation(
        matchWord(value.toString(), OrientationWords, SegmentIncrementOrientationUnknown));
}

CardType CollectionSettings::cardType(const QUuid& collection)
{
    const QVariant value = cachedWord(collection, Keys::KeyOfCardType);
    return CardType(matchWord(value.toString(), CardTypeWords, CardTypeUnknown));
}

// Lists and composed answers.

TabBarPages CollectionSettings::availableTabBarPages(const QUuid& collection)
{
    keyCacheTo(collection);
    const auto cached = s_dataCache.constFind(CacheKeyOfAvailableTabBarPages);
    if (cached != s_dataCache.constEnd())
        return TabBarPages::fromInt(cached.value().toInt());
    // The finished mask is cached, even when it is empty, so a page flag changed in the database
    // shows only after the cache has moved to another collection. It is stored as a plain int and
    // rebuilt with fromInt.
    TabBarPages pages;
    for (const TabPageTable::Row& row : TabPageTable::Rows) {
        if (isOffered(collection, row))
            pages |= row.page;
    }
    s_dataCache.insert(CacheKeyOfAvailableTabBarPages, pages.toInt());
    return pages;
}

QVector<SchemeKind> CollectionSettings::schemesOrder(const QUuid& collection)
{
    const QString schemesKey = key(Keys::KeyOfSchemes);
    keyCacheTo(collection);
    QVariant list = s_dataCache.value(schemesKey);
    if (!isList(list)) {
        bool complete = true;
        // Without any entries the conversion is complete but empty, so the order is empty too, and
        // that answer is cached.
        const QVariantList converted
            = wordsToNumbers(DBManager::GetSettingsEntries(collection, schemesKey), SchemeWords, complete);
        // A value that is no text spoils the whole order.
        list = complete ? converted : QVariantList();
        s_dataCache.insert(schemesKey, list);
    }
    QVector<SchemeKind> order;
    const QVariantList elements = list.toList();
    // Elements are either numbers from the word table or texts that matched no word; columnInteger
    // reads both.
    for (const QVariant& element : elements)
        order.append(SchemeKind(columnInteger(element)));
    return order;
}

QVector<TabBarPage> CollectionSettings::tabBarPagesOrder(const QUuid& collection)
{
    const QString pagesKey = key(Keys::KeyOfTabBarPages);
    keyCacheTo(collection);
    QVariant list = s_dataCache.value(pagesKey);
    if (!isList(list)) {
        bool complete = true;
        const QList<QVariant> values = DBManager::GetSettingsEntries(collection, pagesKey);
        const QVariantList converted = wordsToNumbers(values, TabBarPageWords, complete);
        // A value that is empty or no text gives every page in its natural order.
        const bool hasEmptyValue = std::any_of(values.cbegin(), values.cend(),
            [](const QVariant& value) { return value.toString().trimmed().isEmpty(); });
        // No entries at all give an empty list, and so only the first page below. The full default
        // order needs at least one entry that is empty or no text.
        list = complete && !hasEmptyValue ? converted : defaultTabBarPagesOrder();
        s_dataCache.insert(pagesKey, list);
    }
    // The first page always comes first, and only once.
    QVector<TabBarPage> order { TabPageTable::FirstPage };
    const QVariantList elements = list.toList();
    for (const QVariant& element : elements) {
        const int page = columnInteger(element);
        // Skips the first page wherever the setting lists it, as it already heads the order. Other
        // pages are not checked for duplicates and appear as often as they are listed.
        if (page != TabPageTable::FirstPage)
            order.append(TabBarPage(page));
    }
    return order;
}

QVector<double> CollectionSettings::cie200DeltaIntervals(const QUuid& collection)
{
    const QString intervalsKey = key(Keys::KeyOfCie2000DDeltaIntervals);
    keyCacheTo(collection);
    QVariant list = s_dataCache.value(intervalsKey);
    if (!isList(list)) {
        const QVariant value = DBManager::GetSettingsEntry(collection, intervalsKey, QVariant());
        const QVariantList numbers = value.isNull() ? QVariantList() : parsePositiveNumbers(value);
        // Covers a missing setting as well as one without a positive number, such as "0,abc".
        // Returning before the insert keeps the single default of 0.05 out of the cache, so the
        // setting is read again next time.
        if (numbers.isEmpty())
            return { DefaultDeltaInterval };
        list = numbers;
        s_dataCache.insert(intervalsKey, list);
    }
    QVector<double> intervals;
    const QVariantList elements = list.toList();
    // No check is needed here, because the list holds only the positive finite doubles that
    // parsePositiveNumbers let through.
    for (const QVariant& element : elements)
        intervals.append(element.toDouble());
    return intervals;
}

// Runs `test` once per collection, test name and mood, and remembers a negative answer as well as
// a positive one. `test` is a plain function pointer, so it cannot carry state of its own.
bool CollectionSettings::cachedMoodTest(
    const QUuid& collection, Mood mood, const QString& testName, bool (*test)(const QUuid&, Mood))
{
    // Gives for example "hasPageWithMood:3" for mood number 3. The second arg call also scans the
    // inserted name, so a test name must not contain a place marker such as %1.
    const QString cacheKey = MoodTestCacheKey.arg(testName).arg(int(mood));
    keyCacheTo(collection);
    const auto cached = s_dataCache.constFind(cacheKey);
    if (cached != s_dataCache.constEnd())
        return cached.value().toBool();
    const bool found = test(collection, mood);
    s_dataCache.insert(cacheKey, found);
    return found;
}

bool CollectionSettings::hasPageWithMood(const QUuid& collection, Mood mood)
{
    return cachedMoodTest(collection, mood, TestOfMood, &DBManager::hasPageWithMood);
}

bool CollectionSettings::hasPageWithNonExteriorMood(const QUuid& collection, Mood mood)
{
    return cachedMoodTest(collection, mood, TestOfNonExteriorMood, &DBManager::hasPageWithNonExteriorMood);
}

bool CollectionSettings::hasPageWithExteriorMood(const QUuid& collection, Mood mood)
{
    return cachedMoodTest(collection, mood, TestOfExteriorMood, &DBManager::hasPageWithExteriorMood);
}

} // namespace Quarel
