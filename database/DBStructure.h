#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QUuid>

class QSqlDatabase;
class QSqlQuery;
class QTextStream;

namespace Quarel {

// Names and identifiers of the collection database structure, and the scripts that
// create it. The scripts' layout is not the one the statements of DBManager read:
// it has no COLLECTION_PAGE_MAP and no ROW_SCHEME_MAP, and single NAME columns.
class DBStructure
{
public:
    DBStructure() = delete;

    static constexpr QUuid SystemWideCollectionUuid { 0xFFFFFFFFu, 0xFFFF, 0xFFFF, 0xFF, 0xFF, 0xFF, 0xFF,
        0xFF, 0xFF, 0xFF, 0xFF };
    static constexpr QUuid NullCollectionUuid {};
    static constexpr qint64 SystemWideCollectionId = 0;

    // Table names, in creation order.
    static const QString TABLE_GLOBALSETTING;
    static const QString TABLE_COLLECTION;
    static const QString TABLE_MOOD;
    static const QString TABLE_SCHEME;
    static const QString TABLE_SETTING;
    static const QString TABLE_LOCALE;
    static const QString TABLE_THEME;
    static const QString TABLE_PAGE;
    static const QString TABLE_ROW;
    static const QString TABLE_ROW_NAME;
    static const QString TABLE_PAGE_SCHEME;
    static const QString TABLE_PRODUCT_GROUP;
    static const QString TABLE_PRODUCT;
    static const QString TABLE_PRODUCT_PRODUCT_GROUP_MAP;
    static const QString TABLE_ROW_PRODUCT_MAP;
    static const QString TABLE_ROW_PRODUCT_GROUP_MAP;
    static const QString TABLE_TRENDORA_GROUP;
    static const QString TABLE_TRENDORA_ENTRY;
    static const QString TABLE_TEXTURE;
    static const QString TABLE_TEXTURE_MAP;

    static const QString VIEW_CAPSURE_COLLECTION_IDS_BY_PRIORITY;

    // Creation scripts; a table's first script creates it, the further ones its indexes.
    static const QString _scrCreateGlobalSetting;
    static const QString _scrCreateCollection_01;
    static const QString _scrCreateCollection_02;
    static const QString _scrCreateCollection_03;
    static const QString _scrCreateCollection_04;
    static const QString _scrCreateMood_01;
    static const QString _scrCreateScheme_01;
    static const QString _scrCreateSetting_01;
    static const QString _scrCreateSetting_02;
    static const QString _scrCreateLocale;
    static const QString _scrCreateTheme;
    static const QString _scrCreatePage_01;
    static const QString _scrCreatePage_02;
    static const QString _scrCreatePage_03;
    static const QString _scrCreateRow_01;
    static const QString _scrCreateRow_02;
    static const QString _scrCreateRow_03;
    static const QString _scrCreateRowName_01;
    static const QString _scrCreateRowName_02;
    static const QString _scrCreatePageScheme_01;
    static const QString _scrCreatePageScheme_02;
    static const QString _scrCreatePageScheme_03;
    static const QString _scrCreateProductGroup_01;
    static const QString _scrCreateProduct_01;
    static const QString _scrCreateProductGroupProductMap_01;
    static const QString _scrCreateProductGroupProductMap_02;
    static const QString _scrCreateRowProductMap_01;
    static const QString _scrCreateRowProductMap_02;
    static const QString _scrCreateRowProductGroupMap_01;
    static const QString _scrCreateRowProductGroupMap_02;
    static const QString _scrCreateTrendoraGroup;
    static const QString _scrCreateTrendoraEntry_01;
    static const QString _scrCreateTrendoraEntry_02;
    static const QString _scrCreateTextures;
    static const QString _scrCreateTextureMap_01;
    static const QString _scrCreateTextureMap_02;

    static const QString _scrCreateViewCapsureCollectionIdsByPriority;

    // System data: the system-wide collection, the six moods and the eight scheme kinds.
    static const QString _scrCreateCollection_01_systemData;
    static const QString _scrCreateMood_01_systemData;
    static const QString _scrCreateMood_02_systemData;
    static const QString _scrCreateMood_03_systemData;
    static const QString _scrCreateMood_04_systemData;
    static const QString _scrCreateMood_05_systemData;
    static const QString _scrCreateMood_06_systemData;
    static const QString _scrCreateScheme_01_systemData;
    static const QString _scrCreateScheme_02_systemData;
    static const QString _scrCreateScheme_03_systemData;
    static const QString _scrCreateScheme_04_systemData;
    static const QString _scrCreateScheme_05_systemData;
    static const QString _scrCreateScheme_06_systemData;
    static const QString _scrCreateScheme_07_systemData;
    static const QString _scrCreateScheme_08_systemData;

    // Filled by Prepare, once.
    static QStringList _tableNamesInCreationOrder;
    static QHash<QString, QStringList> _tableCreationScripts;
    static QHash<QString, QStringList> _systemDataScripts;
    static QStringList _viewNamesInCreationOrder;
    static QHash<QString, QStringList> _viewCreationScripts;

    static void Prepare();

    // 1 present, 2 absent (a view is not a table; letter case counts), -1 database not
    // open, -7 the look-up failed.
    static int HasTable(QSqlDatabase* database, const QString& tableName);

    // 0 every table (and, when asked, the system data) present, -1 database not open,
    // -8 a table missing, -9 system data missing or wrong.
    static int CheckStructure(QSqlDatabase* database, bool checkSystemData, QTextStream* messages);

    // Gives a database without COLLECTION the whole structure, all or nothing.
    // 0 created or nothing to do, -1 database not open, -7 a statement failed; after a
    // failure the database is as it was and the connection is back where it was.
    static int CreateStructure(QSqlDatabase* database, bool withSystemData, QTextStream* messages);

private:
    static bool isOpen(const QSqlDatabase* database, QTextStream* messages);
    static bool hasSystemWideCollection(QSqlDatabase* database);
    static bool hasOneRowPerId(QSqlDatabase* database, const QString& table, int lastId);
    static bool runScripts(QSqlDatabase* database, const QStringList& scripts, QTextStream* messages);
    static bool runAllScripts(QSqlDatabase* database, bool withSystemData, QTextStream* messages);
    static void abandonSavepoint(QSqlDatabase* database, QSqlQuery& savepoint, bool ownsTransaction);
    static bool isInTransaction(const QSqlDatabase* database);
    static void writeError(QTextStream* messages, const QSqlQuery& query);
};

} // namespace Quarel
