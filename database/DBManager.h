#pragma once

#include "database/ColorEntry.h"
#include "database/ColorTrendoraGroup.h"
#include "database/Texture.h"
#include "database/TextureMap.h"
#include "inc/SharedTypes.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QSharedPointer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QUuid>
#include <QVariant>
#include <QVector>

#include <initializer_list>
#include <vector>

class QColor;
class QSqlRecord;

namespace Quarel {

enum MoodMode : int; // the collection setting "mode.mood", defined with the collection settings

struct ColorMatchEntry;

namespace DB {
class Collection;
class ColorEntry;
class ColorPage;
} // namespace DB

// The static database manager: every query of the collection databases.
//
// Result codes shared by every operation: 0 success; -1 a statement failed or
// found nothing; -2 null collection uuid; -4 collection not installed; -5 its
// database file cannot be opened; -6 no card or search hit qualifies; -10 a row
// number outside the card. HasInstalledCollections answers 1 or 2.
//
// Threads: everything here runs on the UI thread (the application object's). The registry, the
// name orders, the kept statements (DB::PreparedStatement) and the kept answers are statics without
// a lock, and the collection connections belong to the thread that made them. The one exception is
// ReadSearchSuggestions, which a worker thread calls with a connection of its own and which touches
// none of them. Builds with ZUVOSKU_THREAD_CHECKS (debug builds and builds with the tests) end the
// process when another thread reads or fills the registry, opens a collection's connection,
// prepares a statement or resets the name orders; config/ checks its caches the same way.
class DBManager
{
public:
    DBManager() = delete;

    static constexpr int Success = 0;
    static constexpr int Failure = -1;
    static constexpr int NullCollection = -2;
    static constexpr int NotInstalled = -4;
    static constexpr int CannotOpen = -5;
    static constexpr int NothingQualifies = -6;
    static constexpr int RowOutsideCard = -10;
    static constexpr int CollectionsInstalled = 1;
    static constexpr int NoCollectionsInstalled = 2;

    // The SQL driver of every collection connection.
    static const QString DriverName;

    // One installed collection as discovery registered it.
    struct CollectionInfo
    {
        QUuid uuid;
        qint64 id = 0; // COLLECTION.ID, unique only within its file
        int order = 0; // COLLECTION."ORDER"
        QPair<QString, QString> pathAndSystemId; // absolute database path, SYSTEMID
        // Position in discovery (-1: not registered). Hash order is random, so
        // "first" and ties among equal orders follow this.
        int discoveryIndex = -1;
    };
    using CollectionRegistry = QHash<QUuid, CollectionInfo>;

    // The folder holding "Contents/Resources" with the database files; start-up sets it.
    static QString s_preferredLookupFolder;
    // Every installed collection; only grows.
    static CollectionRegistry s_installed_collections;

    // Slot numbers (0..9) of the current collection's name orders, in VALUE_INDEX order.
    static QVector<long long> s_page_name_search_order;
    static QVector<long long> s_page_name_display_order;
    static QVector<long long> s_page_extrainfo_display_order;
    static QVector<long long> s_row_name_search_order;
    static QVector<long long> s_row_name_display_order;
    static QVector<long long> s_row_extrainfo_display_order;

    // Registry.
    static int GetInstalledCollections(CollectionRegistry& registry, bool emptyFirst);
    static int HasInstalledCollections();
    static QList<QUuid> GetInstalledCollectionUuidsInOrder();
    static int EnsureCollectionLoaded(const QUuid& collection);
    // The connection every query of a collection runs on: EnsureCollectionLoaded's
    // code, and on 0 the collection's open, read-only connection in `database`
    // (an invalid connection otherwise).
    static int GetCollectionDatabase(const QUuid& collection, QSqlDatabase& database);
    static qint64 GetCollectionIdByUuid(const QUuid& collection);
    static QUuid GetCollectionUuidById(const qint64& id);
    static int GetCollectionUuidBySystemId(const QString& systemId, QUuid& collection);
    static int GetCollectionByUuid(const QUuid& collection, QSharedPointer<DB::Collection>& record);

    // Loads the six name orders of the collection that became current; all empty on failure.
    static void selectedCollectionChanged(const QUuid& collection);

    // Phrase search and exchange-file search. Names and codes are compared for
    // equality after upper-casing every letter on both sides; the slots searched are
    // those of the current collection's search orders. Outside text is only bound.
    // SearchForPhrase presets -1, -1, -1, no mood, false; 0 a hit (row index -1 for a
    // card hit), -6 no hit or an empty phrase, -1 a failed statement.
    static int SearchForPhrase(const QUuid& collection, const QString& phrase, int& pageIndex, int& rowIndex,
        int& segment, Mood& mood, bool& exterior);
    // Distinct non-empty card names, chip names and codes, sorted without regard to
    // case; 0 when there is at least one, else -1.
    static int GetAvailableSearchSuggestions(const QUuid& collection, QStringList& suggestions);
    // Whether GetAvailableSearchSuggestions has a word for the collection, without reading them all.
    static bool HasSearchSuggestions(const QUuid& collection);
    // The suggestions read away from the host's thread: the collection's file and statement,
    // taken on the host's thread, and the words they give, read on the calling thread through
    // a read-only connection of its own that is closed again (the same words, in the same order,
    // as GetAvailableSearchSuggestions).
    struct SuggestionsQuery
    {
        QString databasePath;
        QByteArray statement;
    };
    static int GetSearchSuggestionsQuery(const QUuid& collection, SuggestionsQuery& query);
    static int ReadSearchSuggestions(const SuggestionsQuery& query, QStringList& suggestions);
    // Chips of the device-enabled collections of the system-wide collection's file
    // whose name or code equals the colour name, by ascending priority; 0 also when
    // none (an empty name matches none).
    static int SearchForCapsureColorEntries(const QString& colorName, QVector<DB::ColorEntry>& entries);
    // A chip found by the search over many names: the index (in the list searched) of the first
    // name that names it.
    struct CapsureMatch
    {
        int nameIndex = -1;
        DB::ColorEntry entry;
    };
    // The search above for every name of the list at once, in one statement: the chips in the order
    // of the first name that names each, then as the search for that name gives them (a chip named
    // by several names comes once, with the first). 0 also when none.
    static int SearchForCapsureColorEntries(const QStringList& colorNames, QVector<CapsureMatch>& matches);
    static int GetCapsurableCollectionIdsInOrder(QVector<long long>& collectionIds);

    // Scheme matches. A chip is addressed by its card's PAGE_INDEX and a 1-based row
    // number in ROW_INDEX order (-10 outside the card). Partner chips carry the
    // collection's id and their ROW_ORDER as row index. Kind 8 needs a rich source
    // chip and kind 5 a neutral or white one, else 0 and no partners. The mood mode
    // has no effect. Failed statements are logged ("number : text") and give -1.
    static int FindSchemeMatchesForColorToColor(const QUuid& collection, MoodMode moodMode, SchemeKind kind,
        int pageIndex, int rowNumber, std::vector<DB::ColorEntry>& entries);
    // Contrast and wide-contrast partners for the three-column page: wide contrast of
    // group 0, contrast of group 0, wide contrast of group 1, then the others.
    static int FindPellundSchemeMatchesForColor(
        const QUuid& collection, int pageIndex, int rowNumber, std::vector<DB::ColorEntry>& entries);
    // Partner cards with their chips; cards that cannot be loaded are left out.
    static int FindSchemeMatchesForCardToCard(
        const QUuid& collection, int pageIndex, SchemeKind kind, QList<DB::ColorPage>& cards);
    static bool HasComplementaryNeutralCardToCard(const QUuid& collection, int pageIndex);

    // The tooltip of a chip: collection name, card names, code, chip names, extra
    // texts, card index and row index, each as the collection's settings ask, name
    // slots in the current collection's display orders. Rich text: parts joined by
    // "<br/>" in a div; plain: one part per line. Empty when the chip is not found.
    static QString BuildToolTipForColorEntry(const QUuid& collection, qint64 rowId, bool richText);

    // Textures, trend groups and products. Each empties its out-parameter first;
    // 0 (also when nothing is found), -1 a failed statement, or the collection's code.
    // Textures and trend groups with COLLECTION_ID 0 are shared by the file's collections.
    static int GetTextureMapForPageById(
        const QUuid& collection, qint64 pageId, QVector<DB::TextureMap>& textureMaps);
    static int GetTexturesForCollection(const QUuid& collection, QHash<qint64, DB::Texture>& textures);
    // Entries of each group in ascending order; a group whose entries cannot be read has none.
    static int GetColorTrendoraFor(const QUuid& collection, QHash<qint64, DB::ColorTrendoraGroup>& groups);
    static int GetProductGroupsFor(const QUuid& collection, qint64 rowId, QVector<QString>& names);
    static int GetProductsFor(const QUuid& collection, qint64 rowId, QVector<QString>& names);

    // Setting, text and theme rows, keys compared without regard to ASCII case.
    // The last two arguments of GetSettingsEntries have no effect.
    static QList<QVariant> GetSettingsEntries(const QUuid& collection, const QString& key,
        unsigned long unusedCount = 0, const QVariant& unusedDefault = QVariant());
    static QVariant GetSettingsEntry(
        const QUuid& collection, const QString& key, const QVariant& defaultValue);
    static QString GetLocaleEntry(const QUuid& collection, const QString& key);
    static int GetThemeEntry(const QUuid& collection, const QString& key, QByteArray& data);

    // Card loading. Written only on success, wholly; -1 when the collection has no
    // such card. With `withoutChips` the card comes without its chips.
    static int GetColorPageById(
        const QUuid& collection, qint64 pageId, bool withoutChips, DB::ColorPage& card);
    static int GetColorPageByIndex(const QUuid& collection, int pageIndex, DB::ColorPage& card);
    // Chips in ascending row index.
    struct RowOrder
    {
        bool operator()(const DB::ColorEntry& left, const DB::ColorEntry& right) const;
    };

    // Chip lookups. Each empties its out-parameter first; -1 when nothing matches.
    // By row id: any chip of the collection's file, carrying the collection's id.
    static int GetColorEntryById(const QUuid& collection, qint64 rowId, DB::ColorEntry& entry);
    static int GetColorEntryByPageAndRowIndex(
        const QUuid& collection, int pageIndex, int rowIndex, DB::ColorEntry& entry);
    // The first chip whose red, green and blue each lie within 2 of the colour's.
    static int GetColorEntryByColor(const QUuid& collection, const QColor& color, DB::ColorEntry& entry);
    // Over the enabled collections of the system-wide collection's file: an exact
    // colour, or a code compared without regard to ASCII case.
    static int GetColorEntryByColor(const QColor& color, DB::ColorEntry& entry);
    static int GetColorEntryByColorCode(const QString& code, DB::ColorEntry& entry);
    // Lab colour and row id of every chip of the collection; 0 also when the statement fails.
    // Read on the first call and kept (later calls share it) until the collection's
    // connection is reopened or its file changes.
    static int GetAllColorMatchEntryFor(const QUuid& collection, QVector<ColorMatchEntry>& entries);

    // Card navigation under a mood filter and the exterior flag. Mood 7 leaves out
    // off-white and neutral cards, except that rolling under mood 7 with the exterior
    // flag admits every exterior card. -6 when no card qualifies. Card forms write
    // the card (with its chips) only on success.
    static int FindNextCardByIndex(const QUuid& collection, int pageIndex, Direction direction, Mood mood,
        bool exterior, DB::ColorPage& card);
    static int FindNextCardByIndex(const QUuid& collection, int pageIndex, Direction direction, Mood mood,
        bool exterior, int& nextPageIndex);
    // Presets `pageIndex` to -1.
    static int FindFirstCardInSegment(
        const QUuid& collection, int segment, Mood mood, bool exterior, int& pageIndex);
    static int FindFirstCardInSegment(
        const QUuid& collection, int segment, Mood mood, bool exterior, DB::ColorPage& card);
    // Presets `correctedSegment` to `segment`.
    static int FindFirstCardInSegmentAndCorrectSegmentIfNecessary(
        const QUuid& collection, int segment, Mood mood, bool exterior, int& correctedSegment);
    // Distinct segments of the collection's cards, ascending; -1 when there are none.
    static int GetValidSegments(const QUuid& collection, QVector<int>& segments);
    static bool hasPageWithMood(const QUuid& collection, Mood mood);
    static bool hasPageWithNonExteriorMood(const QUuid& collection, Mood mood);
    static bool hasPageWithExteriorMood(const QUuid& collection, Mood mood);
    // Statements of the searches above; "%1 %2" stays open for an operator and a number.
    static QString BuildFindCardByIndexQuery(
        const QUuid& collection, const QString& columns, Direction direction, Mood mood, bool exterior);
    static QString BuildFindFirstCardInSegmentQuery(
        const QUuid& collection, const QString& columns, Mood mood, bool exterior);

    // The value as a mood when it lies in 1..6, else no mood.
    static Mood toMood(int value);

private:
    // Scheme matches: chip `rowNumber` (1-based) of the card, and the partner rows of a statement.
    static int sourceChip(const QUuid& collection, int pageIndex, int rowNumber, DB::ColorEntry& source);
    // Partner rows of a kept statement: ?1 the collection id, then `values` from ?2 on.
    static int appendPartners(const QUuid& collection, const QByteArray& statement,
        std::initializer_list<qint64> values, std::vector<DB::ColorEntry>& entries);
    // Appends the chips of the card, each carrying `collectionId`, in ascending row index.
    static void appendChipsOfCard(const QSqlDatabase& database, qint64 collectionId, DB::ColorPage& card);
    static bool hasPageWith(const QUuid& collection, Mood mood, const QString& exteriorCondition);
    static QString searchSuggestionSources(const QUuid& collection, const QString& glue);
    static QList<CollectionInfo> inDiscoveryOrder(const CollectionRegistry& registry);
    static void registerDatabaseFile(CollectionRegistry& registry, const QString& path);
    static bool openConnection(const QString& path);
};

} // namespace Quarel
