#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariant>
#include <QVariantList>

struct sqlite3;

namespace Quarel::Tools {

// Writes a collection database file in the layout the picker reads: every table,
// the columns the statements read and the device-priority view. Columns carry no
// NOT NULL constraints, so rows with NULLs can be built. Every add* answers the
// new row's id, or -1 when the statement failed (see lastError()).
class CollectionBuilder
{
public:
    struct Page
    {
        qint64 id = -1; // -1: assigned by the database
        int pageIndex = 1;
        int segment = 1;
        bool exterior = false;
        int mood = 0;
        QStringList names; // NAME0.. in order; missing slots stay NULL
        QStringList extras;
    };

    struct Row
    {
        qint64 id = -1;
        qint64 pageId = 0;
        int rowIndex = 1;
        QString code;
        int segment = 1;
        int red = 0;
        int green = 0;
        int blue = 0;
        double L = 0.0;
        double A = 0.0;
        double B = 0.0;
        bool isMto = false;
        bool neutral = false;
        bool white = false;
        int mood = 0;
        int schemePos = -1;
        int nSchemePos = -1;
        QStringList names;
        QStringList extras;
    };

    enum OpenMode {
        CreateNew, // replaces the file and writes the structure
        OpenExisting, // writes into an existing file
    };

    explicit CollectionBuilder(const QString& filePath, OpenMode mode = CreateNew);
    ~CollectionBuilder();
    CollectionBuilder(const CollectionBuilder&) = delete;
    CollectionBuilder& operator=(const CollectionBuilder&) = delete;

    bool isOk() const { return m_db != nullptr && m_error.isEmpty(); }
    QString lastError() const { return m_error; }
    QString filePath() const { return m_filePath; }

    // The system-wide collection row: ID 0, SYSTEMID "VIRTUAL", VERSION 1,
    // NAME "SystemWide Collection", ORDER 0.
    qint64 addSystemWideCollection();
    qint64 addCollection(qint64 id, const QUuid& uuid, const QString& name, int order,
        const QString& systemId = QString(), qint64 version = 1);
    // Text form of the uuid as stored (e.g. upper case); written unchanged.
    qint64 addCollectionWithUuidText(qint64 id, const QString& uuidText, const QString& name, int order);
    // Adds "collection.enabled" = "1" for the collection.
    void enableCollection(qint64 collectionId, const QString& value = QStringLiteral("1"));

    qint64 addSetting(qint64 collectionId, const QString& name, const QVariant& value, int valueIndex = 0);
    void addSettingValues(qint64 collectionId, const QString& name, const QStringList& values);
    qint64 addText(qint64 collectionId, const QString& key, const QString& text);
    qint64 addTheme(qint64 collectionId, const QString& key, const QByteArray& data);

    qint64 addPage(const Page& page);
    void mapPage(qint64 collectionId, qint64 pageId);
    qint64 addRow(const Row& row);

    void addRowScheme(
        qint64 collectionId, qint64 rowId, int schemeId, qint64 schemeRowId, int pageOrder, int rowOrder);
    void addPageScheme(qint64 pageId, int schemeId, qint64 schemePageId);

    qint64 addTexture(qint64 collectionId, const QString& name, const QByteArray& image, double baseAlpha);
    void addTextureMap(qint64 textureId, qint64 pageId, double alpha, const QString& name);

    qint64 addTrendGroup(qint64 collectionId, const QString& name, bool defaultOpen, int order);
    qint64 addTrendEntry(qint64 groupId, const QVariant& rowId, const QString& name1, const QString& name2,
        int red, int green, int blue, int order);

    qint64 addProductGroup(const QString& name);
    void mapRowProductGroup(qint64 rowId, qint64 productGroupId);
    qint64 addProduct(const QString& name);
    void mapRowProduct(qint64 rowId, qint64 productId);

    // Any statement, with positional bindings; for cases the helpers do not cover.
    bool exec(const QString& sql, const QVariantList& bindings = {});

    // Wraps many inserts in one transaction.
    bool begin();
    bool commit();

private:
    qint64 insert(const QString& sql, const QVariantList& bindings);
    void createStructure();
    void fail(const QString& what);

    QString m_filePath;
    sqlite3* m_db = nullptr;
    QString m_error;
};

} // namespace Quarel::Tools
