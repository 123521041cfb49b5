/*
 * Keeps the personal palette, the navigation state and the last used collection in a QSettings
 * store of the current user. A getter opens the store, enters a group where one applies and turns
 * the raw value into the type asked for. Setters go through writeIfChanged(), which leaves an
 * equal value alone and removes the key for an invalid QVariant. s_hostApplicationKey names the
 * store for all of them, so setHostApplicationKey() belongs before the first read or write.
 * s_lastUsedCollection saves reopening the store for the one value it caches.
 */
#include "config/Settings.h"

#include "database/TabPageTable.h"
#include "database/UiThreadCheck.h"

#include <QSettings>
#include <QStringList>

namespace Quarel {

namespace {

// These two names and the keys below decide where a value is found; after a change to one, values
// stored earlier are no longer read.
const QString Organization = QStringLiteral("Velk Ostin");
const QString BaseApplicationName = QStringLiteral("zarnet");

const QString KeyOfUuidOfLastUsedCollection = QStringLiteral("UuidOfLastUsedCollection");
const QString KeyOfHostApplicationPid = QStringLiteral("HostApplicationPID");

const QString GroupOfMyPalette = QStringLiteral("MyPalette");
const QString SuffixOfCellEntry = QStringLiteral(".Entry");
const QString SuffixOfCellSelected = QStringLiteral(".Selected");
const QString KeyOfMyPaletteGridVisible = QStringLiteral("MyPaletteGridVisible");
const QString KeyOfMyPaletteDescription = QStringLiteral("MyPaletteDescription");
const QString KeyOfMyPaletteZoomed = QStringLiteral("MyPaletteZoomed");
const QString KeyOfMyPaletteFullBackgroundColor = QStringLiteral("MyPaletteFullBackgroundColor");
const QString KeyOfMyPaletteSaveFileFormat = QStringLiteral("MyPaletteSaveFileFormat");
const QString KeyOfMyPaletteLastSavePath = QStringLiteral("MyPaletteLastSavePath");

const QString KeyOfSegmentIndex = QStringLiteral("SegmentIndex");
const QString KeyOfPageIndex = QStringLiteral("PageIndex");
const QString KeyOfRowIndex = QStringLiteral("RowIndex");
const QString KeyOfMoodFilter = QStringLiteral("MoodFilter");
const QString KeyOfExteriorColors = QStringLiteral("ExteriorColors");
const QString KeyOfShowMto = QStringLiteral("ShowMto");
const QString KeyOfTabPageIndex = QStringLiteral("TabPageIndex");
const QString KeyOfSchemeKind = QStringLiteral("SchemeKind");
const QString KeyOfSchemeNeutralSubKind = QStringLiteral("SchemeNeutralSubKind");

// Serves as the value for a missing key and for a stored type that is no number. Stored text that
// is no integer reads as 0 instead.
constexpr int DefaultIndex = 1;
constexpr bool DefaultGridVisible = true;
const QPoint DefaultZoomedCell(-1, -1);
constexpr int DefaultFullBackgroundGray = 176;

// The store, opened under the application name given; it commits and closes
// when it goes out of scope.
QSettings openStore(const QString& application)
{
    // Checked here so that whatever opens the store is covered; functions that can finish without
    // opening it make the check themselves.
    DB::assertOnUiThread("Settings");
    // QSettings cannot be copied or moved. Returning the unnamed object builds it directly in the
    // caller, while a named local returned from here would not compile.
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, Organization, application);
}

// The native store on Linux keeps every value as text across processes, and
// splits unquoted text at commas into a list. The readers below accept both
// the typed values a process wrote itself and their text forms.

bool isStoredText(const QVariant& value)
{
    return value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray;
}

// A type that is no number gives `fallback`; text that is no integer gives 0.
qint64 storedInteger(const QVariant& value, qint64 fallback)
{
    // canConvert looks at the type and not at the content, so text passes and toLongLong decides:
    // "12" gives 12, "abc" gives 0, and a list gives the fallback.
    if (!value.canConvert<qlonglong>())
        return fallback;
    bool ok = false;
    const qint64 result = value.toLongLong(&ok);
    return ok ? result : 0;
}

int storedInt(const QVariant& value, int fallback)
{
    if (!value.canConvert<int>())
        return fallback;
    bool ok = false;
    const int result = value.toInt(&ok);
    return ok ? result : 0;
}

// Flags: a bool, "true"/"false" in any case, or an integer (true unless 0).
// A type that is no flag gives `fallback`; any other text gives false.
bool storedFlag(const QVariant& value, bool fallback)
{
    // Text is handled first because QVariant's own toBool() takes other words as true. Here " TRUE
    // " and "2" give true, while "0" and "yes" give false.
    if (isStoredText(value)) {
        const QString text = value.toString().trimmed();
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        bool ok = false;
        const qint64 number = text.toLongLong(&ok);
        return ok && number != 0;
    }
    if (!value.canConvert<bool>())
        return fallback;
    return value.toBool();
}

QString storedText(const QVariant& value)
{
    // Undoes the splitting at commas: a text read back as the list "a" and "b" becomes "a,b"
    // again.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.canConvert<QString>() ? value.toString() : QString();
}

// Whether the store holds `value` already. The native store reads values written by another
// process back as text: those compare by the text the value is written as.
bool sameStoredValue(const QVariant& stored, const QVariant& value)
{
    // Values of one type compare directly. Otherwise a stored "5" equals the number 5, and a
    // stored "true" equals the flag true, so neither is written again.
    if (stored.typeId() == value.typeId())
        return stored == value;
    return isStoredText(stored) && value.canConvert<QString>() && stored.toString() == value.toString();
}

QString collectionGroup(const QUuid& collection)
{
    return collection.toString(QUuid::WithBraces);
}

} // namespace

// Globals of one source file are initialised from top to bottom, so this has to stay below
// BaseApplicationName, which it copies.
QString Settings::s_hostApplicationKey = BaseApplicationName;
// A null UUID means that nothing is cached yet.
QUuid Settings::s_lastUsedCollection;

// The key is relative to the group that the caller has entered. The comparison is with the store
// and not with a default, so a value equal to its default is still written when the key is absent.
void Settings::writeIfChanged(QSettings& store, const QString& key, const QVariant& value)
{
    if (!value.isValid()) {
        if (store.contains(key))
            store.remove(key);
        return;
    }
    if (store.contains(key) && sameStoredValue(store.value(key), value))
        return;
    store.setValue(key, value);
}

void Settings::setHostApplicationKey(const QString& hostKey)
{
    DB::assertOnUiThread("Settings::setHostApplicationKey");
    // Starts from the base name each time, so a second call replaces the host part and does not
    // add to it. The host "Abc" gives the base name followed by ".abc"; an empty host gives the
    // base name alone.
    s_hostApplicationKey = BaseApplicationName;
    if (!hostKey.isEmpty())
        s_hostApplicationKey += QLatin1Char('.') + hostKey.toLower();
}

// ---- top level

bool Settings::hasUuidOfLastUsedCollection()
{
    // Only the presence of the key counts: a stored text that is no UUID also gives true, though
    // uuidOfLastUsedCollection() then returns null.
    return openStore(s_hostApplicationKey).contains(KeyOfUuidOfLastUsedCollection);
}

QUuid Settings::uuidOfLastUsedCollection()
{
    // Needed here as well, because a cached value returns before openStore() can make its check.
    DB::assertOnUiThread("Settings::uuidOfLastUsedCollection");
    if (!s_lastUsedCollection.isNull())
        return s_lastUsedCollection;
    const QSettings store = openStore(s_hostApplicationKey);
    // A missing key or an unreadable text leaves the cache null, so the next call looks in the
    // store again.
    if (store.contains(KeyOfUuidOfLastUsedCollection))
        s_lastUsedCollection = QUuid(storedText(store.value(KeyOfUuidOfLastUsedCollection)));
    return s_lastUsedCollection;
}

void Settings::setUuidOfLastUsedCollection(const QUuid& collection)
{
    QSettings store = openStore(s_hostApplicationKey);
    writeIfChanged(store, KeyOfUuidOfLastUsedCollection, collection.toString(QUuid::WithBraces));
    // Keeps the cache equal to what was just stored; otherwise the getter would go on returning
    // the former collection.
    s_lastUsedCollection = collection;
}

qint64 Settings::hostApplicationPid()
{
    // The temporary store lives until the end of the statement, long enough for the value to be
    // read out.
    return storedInteger(openStore(s_hostApplicationKey).value(KeyOfHostApplicationPid, 0), 0);
}

void Settings::setHostApplicationPid(qint64 pid)
{
    QSettings store = openStore(s_hostApplicationKey);
    writeIfChanged(store, KeyOfHostApplicationPid, pid);
}

// ---- personal palette

QString Settings::cellKey(const QPoint& cell, const QString& suffix)
{
    // The row comes first: the cell with x 3 and y 2 has the key "(2,3)" plus the suffix. Swapping
    // the two would make stored palettes read back transposed.
    return QStringLiteral("(%1,%2)").arg(cell.y()).arg(cell.x()) + suffix;
}

QVariant Settings::readPaletteValue(const QString& key, const QVariant& defaultValue)
{
    QSettings store = openStore(s_hostApplicationKey);
    // No endGroup() is needed, as the store is local and its group ends with it.
    store.beginGroup(GroupOfMyPalette);
    return store.value(key, defaultValue);
}

void Settings::writePaletteValue(const QString& key, const QVariant& value)
{
    QSettings store = openStore(s_hostApplicationKey);
    store.beginGroup(GroupOfMyPalette);
    writeIfChanged(store, key, value);
}

DB::ItemIndex Settings::myPaletteEntry(const QPoint& cell)
{
    return DB::ItemIndex(storedText(readPaletteValue(cellKey(cell, SuffixOfCellEntry), QString())));
}

void Settings::setMyPaletteEntry(const QPoint& cell, const DB::ItemIndex& item)
{
    // An item that is not filled becomes an invalid QVariant, which removes the key, so an empty
    // cell takes no space in the store.
    writePaletteValue(
        cellKey(cell, SuffixOfCellEntry), item.isFilled() ? QVariant(item.toString()) : QVariant());
}

bool Settings::myPaletteEntryState(const QPoint& cell)
{
    return storedFlag(readPaletteValue(cellKey(cell, SuffixOfCellSelected), false), false);
}

void Settings::setMyPaletteEntryState(const QPoint& cell, bool selected)
{
    // A cleared selection is stored as no key at all.
    writePaletteValue(cellKey(cell, SuffixOfCellSelected), selected ? QVariant(true) : QVariant());
}

bool Settings::myPaletteGridState()
{
    // The two defaults differ: a missing key shows the grid, while a stored value that is no flag
    // gives false.
    return storedFlag(readPaletteValue(KeyOfMyPaletteGridVisible, DefaultGridVisible), false);
}

void Settings::setMyPaletteGridState(bool visible)
{
    writePaletteValue(KeyOfMyPaletteGridVisible, visible);
}

QString Settings::myPaletteDescription()
{
    return storedText(readPaletteValue(KeyOfMyPaletteDescription, QString()));
}

void Settings::setMyPaletteDescription(const QString& description)
{
    // An empty description is a valid QVariant, so it is stored as empty text and the key stays.
    writePaletteValue(KeyOfMyPaletteDescription, description);
}

QPoint Settings::myPaletteZoomState()
{
    // The default applies only to a missing key; a stored value that is no point reads as (0,0)
    // through toPoint().
    return readPaletteValue(KeyOfMyPaletteZoomed, DefaultZoomedCell).toPoint();
}

void Settings::setMyPaletteZoomState(const QPoint& cell)
{
    writePaletteValue(KeyOfMyPaletteZoomed, cell);
}

int Settings::myPaletteFullBackgroundGray()
{
    // A missing key gives 176, whereas a stored value that is no number gives 0.
    return storedInt(readPaletteValue(KeyOfMyPaletteFullBackgroundColor, DefaultFullBackgroundGray), 0);
}

void Settings::setMyPaletteFullBackgroundGray(int gray)
{
    writePaletteValue(KeyOfMyPaletteFullBackgroundColor, gray);
}

PaletteFileFormat Settings::myPaletteSaveFormat()
{
    const int stored = storedInt(readPaletteValue(KeyOfMyPaletteSaveFileFormat, XmlPaletteFile), 0);
    // Whatever is not TextExport reads as XmlPaletteFile, which matters because the setter stores
    // its int unchecked.
    return stored == TextExport ? TextExport : XmlPaletteFile;
}

void Settings::setMyPaletteSaveFormat(int format)
{
    writePaletteValue(KeyOfMyPaletteSaveFileFormat, format);
}

QString Settings::myPaletteLastPath()
{
    return storedText(readPaletteValue(KeyOfMyPaletteLastSavePath, QString()));
}

void Settings::setMyPaletteLastPath(const QString& path)
{
    writePaletteValue(KeyOfMyPaletteLastSavePath, path);
}

// ---- navigation state per collection

QString Settings::trendoraGroupKey(qint64 groupId)
{
    // Each group has its own key: group 7 gives "ColorTrendoraGroup_7_OpenState".
    return QStringLiteral("ColorTrendoraGroup_%1_OpenState").arg(groupId);
}

void Settings::writeCollectionValue(const QUuid& collection, const QString& key, const QVariant& value)
{
    QSettings store = openStore(s_hostApplicationKey);
    store.beginGroup(collectionGroup(collection));
    writeIfChanged(store, key, value);
}

// `defaultValue` stands in for a missing key and `fallback` for a stored type that is no number.
// Callers still have to expect 0 from unreadable text.
int Settings::readCollectionInt(const QUuid& collection, const QString& key, int defaultValue, int fallback)
{
    QSettings store = openStore(s_hostApplicationKey);
    store.beginGroup(collectionGroup(collection));
    return storedInt(store.value(key, defaultValue), fallback);
}

bool Settings::readCollectionFlag(
    const QUuid& collection, const QString& key, bool defaultValue, bool fallback)
{
    QSettings store = openStore(s_hostApplicationKey);
    store.beginGroup(collectionGroup(collection));
    return storedFlag(store.value(key, defaultValue), fallback);
}

int Settings::segmentIndex(const QUuid& collection)
{
    return readCollectionInt(collection, KeyOfSegmentIndex, DefaultIndex, DefaultIndex);
}

void Settings::setSegmentIndex(const QUuid& collection, int segment)
{
    writeCollectionValue(collection, KeyOfSegmentIndex, segment);
}

int Settings::pageIndex(const QUuid& collection)
{
    return readCollectionInt(collection, KeyOfPageIndex, DefaultIndex, DefaultIndex);
}

void Settings::setPageIndex(const QUuid& collection, int page)
{
    writeCollectionValue(collection, KeyOfPageIndex, page);
}

int Settings::rowIndex(const QUuid& collection)
{
    return readCollectionInt(collection, KeyOfRowIndex, DefaultIndex, DefaultIndex);
}

void Settings::setRowIndex(const QUuid& collection, int row)
{
    writeCollectionValue(collection, KeyOfRowIndex, row);
}

Mood Settings::moodFilter(const QUuid& collection)
{
    const int stored = readCollectionInt(collection, KeyOfMoodFilter, MoodAll, MoodAll);
    // The test relies on MoodFresh being the lowest mood and MoodAll the highest, with no gaps
    // between them; a number outside that range gives MoodAll.
    return stored >= MoodFresh && stored <= MoodAll ? static_cast<Mood>(stored) : MoodAll;
}

void Settings::setMoodFilter(const QUuid& collection, Mood mood)
{
    writeCollectionValue(collection, KeyOfMoodFilter, static_cast<int>(mood));
}

bool Settings::exteriorFilter(const QUuid& collection)
{
    return readCollectionFlag(collection, KeyOfExteriorColors, false, false);
}

void Settings::setExteriorFilter(const QUuid& collection, bool on)
{
    writeCollectionValue(collection, KeyOfExteriorColors, on);
}

bool Settings::showMto(const QUuid& collection)
{
    return readCollectionFlag(collection, KeyOfShowMto, false, false);
}

void Settings::setShowMto(const QUuid& collection, bool show)
{
    writeCollectionValue(collection, KeyOfShowMto, show);
}

TabBarPage Settings::tabPage(const QUuid& collection)
{
    const int stored = readCollectionInt(collection, KeyOfTabPageIndex, PageNone, PageNone);
    // The table decides which numbers are pages, so a stored page whose row has been removed gives
    // PageNone.
    return TabPageTable::indexOf(stored) >= 0 ? static_cast<TabBarPage>(stored) : PageNone;
}

void Settings::setTabPage(const QUuid& collection, TabBarPage page)
{
    writeCollectionValue(collection, KeyOfTabPageIndex, static_cast<int>(page));
}

SchemeKind Settings::schemeKind(const QUuid& collection)
{
    const int stored = readCollectionInt(collection, KeyOfSchemeKind, SchemeNone, SchemeNone);
    // As with the moods, the scheme values must run without gaps from SchemeHarmonic to
    // SchemeComplementaryNeutral for this cast to give a real kind.
    return stored >= SchemeHarmonic && stored <= SchemeComplementaryNeutral ? static_cast<SchemeKind>(stored)
                                                                            : SchemeNone;
}

void Settings::setSchemeKind(const QUuid& collection, SchemeKind kind)
{
    writeCollectionValue(collection, KeyOfSchemeKind, static_cast<int>(kind));
}

SchemeKind Settings::schemeNeutralSubKind(const QUuid& collection)
{
    const int stored
        = readCollectionInt(collection, KeyOfSchemeNeutralSubKind, SchemeTonalNeutral, SchemeTonalNeutral);
    return stored == SchemeComplementaryNeutral ? SchemeComplementaryNeutral : SchemeTonalNeutral;
}

void Settings::setSchemeNeutralSubKind(const QUuid& collection, SchemeKind kind)
{
    // Reduces any other kind to SchemeTonalNeutral before storing, the same rule that the getter
    // applies to what it reads.
    const SchemeKind stored
        = kind == SchemeComplementaryNeutral ? SchemeComplementaryNeutral : SchemeTonalNeutral;
    writeCollectionValue(collection, KeyOfSchemeNeutralSubKind, static_cast<int>(stored));
}

bool Settings::trendoraGroupOpen(const QUuid& collection, qint64 groupId, bool defaultOpen)
{
    // The caller's default also serves as the fallback, but stored text that is no flag still
    // gives false, even with `defaultOpen` true.
    return readCollectionFlag(collection, trendoraGroupKey(groupId), defaultOpen, defaultOpen);
}

void Settings::setTrendoraGroupOpen(const QUuid& collection, qint64 groupId, bool open)
{
    writeCollectionValue(collection, trendoraGroupKey(groupId), open);
}

} // namespace Quarel
