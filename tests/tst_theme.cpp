/*
 * Runs Theme's colour, image and font lookups against a database file that the tests fill
 * themselves. initTestCase builds the file once with two collections and hands its folder to the
 * lookup scope; tests then swap single THEME rows through a second, short-lived builder on the
 * same path. Theme is called through static functions, so its state carries over from one test to
 * the next, and init has to put the font rows, the family provider and the selected collection
 * back first. Data-driven tests write a row, ask Theme for the key and compare the answer with the
 * expected column.
 */
#include "config/Theme.h"
#include "database/DBManager.h"
#include "database/DBStructure.h"

#include "collectionbuilder/CollectionBuilder.h"
#include "support/LookupFolderScope.h"
#include "support/TestFolder.h"
#include "support/TestImages.h"

#include <QGuiApplication>
#include <QTest>

using namespace Quarel;
using Tools::CollectionBuilder;

namespace {
// The same collection under two handles: rows are written with PaintsId, while Theme is asked with
// this UUID.
const QUuid Paints(QStringLiteral("{11111111-2222-3333-4444-555555555555}"));
constexpr qint64 PaintsId = 1;
// Its alpha of 4 tells a refused item from a parsed one: the text 1,2,3 would parse to alpha 255,
// so the two never compare equal.
const QColor Fallback(1, 2, 3, 4);
const QString FacesKey = QString::fromLatin1(Theme::KeyOfPreferredFontFaces);
const QString MacosFacesKey = FacesKey + QStringLiteral(".macos");

} // namespace

class TestTheme : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void color_data();
    void color();
    void colorOfCollectionAndSystemWide();
    void imageDecodedAtOwnSize();
    void placeholder_data();
    void placeholder();
    void fontFamily_data();
    void fontFamily();
    void fontSteps();
    void fontCache();
    void noListedFamilyInstalled();

private:
    // Leaves one row for the key at most, whatever collection held it before.
    void setThemeItem(qint64 collectionId, const QString& key, const QVariant& data);
    void removeThemeItem(const QString& key);

    // Declared before m_lookup, so it is destroyed after it: the lookup scope ends while the
    // folder object still exists.
    TestFolder m_folder;
    LookupFolderScope m_lookup;
    QString m_path;
};

// A failed check here makes Qt Test skip the test functions, so none of them runs on a half-built
// database.
void TestTheme::initTestCase()
{
    m_path = m_folder.databasePath(QStringLiteral("theme.db"));
    CollectionBuilder builder(m_path);
    builder.addSystemWideCollection();
    builder.addCollection(PaintsId, Paints, QStringLiteral("Paints"), 1);
    builder.enableCollection(PaintsId);
    // The two banners differ in size on purpose: 40 x 20 or 30 x 10 in a result shows which
    // collection's row was served.
    builder.addTheme(0, QStringLiteral("image.banner"), encodedPng(QSize(40, 20)));
    builder.addTheme(PaintsId, QStringLiteral("image.banner"), encodedPng(QSize(30, 10)));
    builder.addTheme(0, QStringLiteral("image.broken"), QByteArray("not an image"));
    // Stored for Paints alone, so a lookup in the system-wide collection finds nothing and must
    // return the caller's fallback.
    builder.addTheme(PaintsId, QStringLiteral("color.widget.collectionselector.text"), QByteArray("9,8,7"));
    QVERIFY2(builder.isOk(), qPrintable(builder.lastError()));
    m_lookup.set(m_folder.root());
}

// Qt Test calls this before every test function and again before every data row, so a font list
// written by one row cannot reach the next.
void TestTheme::init()
{
    removeThemeItem(FacesKey);
    removeThemeItem(MacosFacesKey);
    Theme::setInstalledFamiliesProvider(nullptr);
    // Comes last, once the rows and the provider are back in their starting state, so that nothing
    // resolved after the reset can stem from the previous test.
    Theme::selectedCollectionChanged(QUuid());
}

// Replaces an item. The data stays a QVariant so that a caller can choose between bytes and text,
// a difference that the "stored as text" row depends on.
void TestTheme::setThemeItem(qint64 collectionId, const QString& key, const QVariant& data)
{
    CollectionBuilder writer(m_path, CollectionBuilder::OpenExisting);
    // Matches the key in all collections, not just collectionId. Called with image.banner, it
    // would also remove the row of the other collection.
    writer.exec(QStringLiteral("DELETE FROM THEME WHERE ITEM_KEY = ?"), { key });
    writer.exec(QStringLiteral("INSERT INTO THEME (COLLECTION_ID, ITEM_KEY, ITEM_DATA) VALUES (?, ?, ?)"),
        { collectionId, key, data });
    // On failure this marks the test as failed but returns only from this helper; the calling test
    // carries on.
    QVERIFY2(writer.isOk(), qPrintable(writer.lastError()));
}

// Also fine when the key has no row: the DELETE then matches nothing. The temporary builder is
// gone when the statement ends.
void TestTheme::removeThemeItem(const QString& key)
{
    CollectionBuilder(m_path, CollectionBuilder::OpenExisting)
        .exec(QStringLiteral("DELETE FROM THEME WHERE ITEM_KEY = ?"), { key });
}

void TestTheme::color_data()
{
    QTest::addColumn<QVariant>("data");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("rgb") << QVariant(QByteArray("255,128,0")) << QColor(255, 128, 0, 255);
    QTest::newRow("rgba") << QVariant(QByteArray("255,128,0,64")) << QColor(255, 128, 0, 64);
    // Dropping the empty piece leaves 255, 128 and 0, so 128 becomes green and the colour stays
    // opaque.
    QTest::newRow("empty field dropped") << QVariant(QByteArray("255,,128,0")) << QColor(255, 128, 0, 255);
    // A number out of range refuses the whole item; it is not clamped to 255.
    QTest::newRow("above 255") << QVariant(QByteArray("256,0,0")) << Fallback;
    QTest::newRow("negative") << QVariant(QByteArray("-1,0,0")) << Fallback;
    QTest::newRow("alpha 300") << QVariant(QByteArray("0,0,0,300")) << Fallback;
    QTest::newRow("two fields") << QVariant(QByteArray("255,128")) << Fallback;
    QTest::newRow("five fields") << QVariant(QByteArray("1,2,3,4,5")) << Fallback;
    QTest::newRow("hex word") << QVariant(QByteArray("ff,0,0")) << Fallback;
    QTest::newRow("0x prefix") << QVariant(QByteArray("0x10,0,0")) << Fallback;
    // The explicit length of 15 keeps the NUL and the six bytes after it in the array. If they
    // were read too, the item would have five fields and be refused.
    QTest::newRow("cut at NUL") << QVariant(QByteArray("10,20,30\0,99,zz", 15)) << QColor(10, 20, 30);
    QTest::newRow("empty item") << QVariant(QByteArray("")) << Fallback;
    // The same characters as bytes would be a valid colour; it is the storage type that refuses
    // them.
    QTest::newRow("stored as text") << QVariant(QStringLiteral("1,2,3")) << Fallback;
}

void TestTheme::color()
{
    QFETCH(QVariant, data);
    QFETCH(QColor, expected);
    setThemeItem(0, QStringLiteral("color.test"), data);
    // Asked in a different case from the stored color.test, so each row that expects a parsed
    // colour also shows that case is ignored.
    const QColor actual = Theme::getColorByKey(QStringLiteral("Color.Test"), Fallback);
    QCOMPARE(actual, expected);
    QCOMPARE(actual.alpha(), expected.alpha());
}

void TestTheme::colorOfCollectionAndSystemWide()
{
    const QString key = QString::fromLatin1(Theme::KeyOfCollectionSelectorTextColor);
    QCOMPARE(Theme::getColorByKey(Paints, key, Fallback), QColor(9, 8, 7));
    QCOMPARE(Theme::getColorByKey(key, Fallback), Fallback); // key-only form reads the system-wide collection
    // The fallback is returned as given, even an invalid colour: no built-in colour steps in.
    QVERIFY(!Theme::getColorByKey(key, QColor()).isValid());
}

void TestTheme::imageDecodedAtOwnSize()
{
    const QString key = QString::fromLatin1(Theme::KeyOfHeaderImage);
    // The requested 16 x 16 does not scale a stored image. The size matters only for the
    // placeholder.
    QCOMPARE(Theme::getImageByKey(key, QSize(16, 16)).size(), QSize(40, 20));
    QCOMPARE(
        Theme::getImageByKey(Paints, QStringLiteral("IMAGE.BANNER"), QSize(16, 16)).size(), QSize(30, 10));
}

void TestTheme::placeholder_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("missing") << QStringLiteral("image.missing");
    QTest::newRow("undecodable") << QStringLiteral("image.broken");
}

// A key without a usable image yields a white picture of the requested size with a red frame one
// pixel thick, set one pixel in from the edge.
void TestTheme::placeholder()
{
    QFETCH(QString, key);
    const QImage image = Theme::getImageByKey(key, QSize(10, 8));
    QCOMPARE(image.size(), QSize(10, 8));
    QCOMPARE(image.format(), QImage::Format_ARGB32);
    const QRgb red = qRgba(255, 0, 0, 255);
    const QRgb white = qRgba(255, 255, 255, 255);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 10; ++x) {
            // For 10 x 8 the frame lies on columns 1 and 8 and rows 1 and 6: (0, 0) is white, (1,
            // 1) red and (2, 2) white again.
            const bool inside = x >= 1 && x <= 8 && y >= 1 && y <= 6;
            const bool onFrame = inside && (x == 1 || x == 8 || y == 1 || y == 6);
            QCOMPARE(image.pixel(x, y), onFrame ? red : white);
        }
    }
    // Without a valid size there is nothing to draw a placeholder on, so the result is a null
    // image.
    QVERIFY(Theme::getImageByKey(key, QSize()).isNull());
}

void TestTheme::fontFamily_data()
{
    QTest::addColumn<QVariant>("plain");
    QTest::addColumn<QVariant>("macos");
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("normalSize");
    // An invalid QVariant means that no row is written, which differs from a row with empty data.
    const QVariant none;
    const QStringList both { QStringLiteral("Myriad Pro"), QStringLiteral("Arial"),
        QStringLiteral("Helvetica") };
    const QStringList arialOnly { QStringLiteral("Arial"), QStringLiteral("Helvetica") };
    // With no list stored, the built-in one applies: Myriad Pro at 12 comes before Arial at 10,
    // and the first installed family wins along with its own size.
    QTest::newRow("built-in, Myriad installed") << none << none << both << "Myriad Pro" << 12;
    QTest::newRow("built-in, Arial only") << none << none << arialOnly << "Arial" << 10;
    QTest::newRow("plain over macos") << QVariant(QByteArray("Helvetica,15"))
                                      << QVariant(QByteArray("Arial,9")) << both << "Helvetica" << 15;
    QTest::newRow("macos when plain missing")
        << none << QVariant(QByteArray("Arial,9")) << both << "Arial" << 9;
    // An item that exists but is empty still hides the macos one.
    QTest::newRow("empty plain: built-in, not macos")
        << QVariant(QByteArray("")) << QVariant(QByteArray("Helvetica,9")) << both << "Myriad Pro" << 12;
    // Size 0, a size that is no number and a third field are each refused. With no valid entry
    // left, the built-in list is used and the macos item stays unread.
    QTest::newRow("invalid entries: built-in")
        << QVariant(QByteArray("Arial,0;Arial,ten;Arial,10,1")) << QVariant(QByteArray("Helvetica,9")) << both
        << "Myriad Pro" << 12;
    QTest::newRow("valid and invalid")
        << QVariant(QByteArray("Arial,10;Helvetica")) << none << both << "Arial" << 10;
    // A repeated name discards the whole list, not just the second entry; otherwise Helvetica at
    // 10 would win.
    QTest::newRow("repeated name: built-in")
        << QVariant(QByteArray("Helvetica,10;Helvetica,14")) << none << both << "Myriad Pro" << 12;
    QTest::newRow("case differs: two entries")
        << QVariant(QByteArray("Helvetica,10;helvetica,11")) << none << both << "Helvetica" << 10;
    // Matching against the installed families ignores case, but the family is reported as the list
    // spells it.
    QTest::newRow("list spelling kept") << QVariant(QByteArray("arial,11")) << none << both << "arial" << 11;
    // The space becomes part of the name, so " Arial" matches nothing. No family is found, and the
    // size comes from the first entry, 12.
    QTest::newRow("leading space kept")
        << QVariant(QByteArray("Courier,12; Arial,10")) << none << both << "" << 12;
    // Courier,,8 shrinks to a valid Courier,8, but Courier is not installed, so the next entry
    // decides.
    QTest::newRow("empty pieces dropped")
        << QVariant(QByteArray(";;Courier,,8;Helvetica,13;")) << none << both << "Helvetica" << 13;
    QTest::newRow("first not installed")
        << QVariant(QByteArray("Courier,8;Helvetica,13")) << none << both << "Helvetica" << 13;
    QTest::newRow("cut at NUL") << QVariant(QByteArray("Helvetica,13\0;Arial,4", 21)) << none << both
                                << "Helvetica" << 13;
}

void TestTheme::fontFamily()
{
    QFETCH(QVariant, plain);
    QFETCH(QVariant, macos);
    QFETCH(QStringList, installed);
    QFETCH(QString, family);
    QFETCH(int, normalSize);
    // Empty bytes still make a valid QVariant, so the "empty plain" row does write an item.
    if (plain.isValid())
        setThemeItem(0, FacesKey, plain);
    if (macos.isValid())
        setThemeItem(0, MacosFacesKey, macos);
    // Captured by value because Theme keeps the provider after this function has returned.
    Theme::setInstalledFamiliesProvider([installed] { return installed; });

    QCOMPARE(Theme::preferredFontFamily(), family);
    const QFont font = Theme::normalFont(Theme::FontSizeNormal);
    // With no family found, the font falls to the platform's own, whose name differs between
    // machines; only its size and style are checked.
    if (!family.isEmpty())
        QCOMPARE(font.family(), family);
    QCOMPARE(font.pointSize(), normalSize);
    QCOMPARE(font.weight(), QFont::Normal);
    QVERIFY(!font.italic());
}

void TestTheme::fontSteps()
{
    // Myriad Pro sets the base at 12 through the built-in list, and the steps are -2, -1, +1 and
    // +2 from there.
    Theme::setInstalledFamiliesProvider([] { return QStringList { QStringLiteral("Myriad Pro") }; });
    QCOMPARE(Theme::normalFont(Theme::FontSizeXSmall).pointSize(), 10);
    QCOMPARE(Theme::normalFont(Theme::FontSizeSmall).pointSize(), 11);
    QCOMPARE(Theme::normalFont(Theme::FontSizeLarge).pointSize(), 13);
    QCOMPARE(Theme::normalFont(Theme::FontSizeXLarge).pointSize(), 14);
    // A value outside the enum gets the base size.
    QCOMPARE(Theme::normalFont(static_cast<Theme::FontSize>(9)).pointSize(), 12);

    QCOMPARE(Theme::italicFont(Theme::FontSizeNormal).italic(), true);
    QCOMPARE(Theme::italicFont(Theme::FontSizeNormal).weight(), QFont::Normal);
    QCOMPARE(Theme::boldFont(Theme::FontSizeNormal).weight(), QFont::Bold);
    QCOMPARE(Theme::semiBoldFont(Theme::FontSizeNormal).weight(), QFont::DemiBold);
    QCOMPARE(Theme::boldItalicFont(Theme::FontSizeNormal).italic(), true);
    QCOMPARE(Theme::semiBoldItalicFont(Theme::FontSizeNormal).weight(), QFont::DemiBold);
    const QFont font = Theme::normalFont(Theme::FontSizeNormal);
    QCOMPARE(font.styleStrategy(), QFont::PreferAntialias);
    QCOMPARE(font.letterSpacing(), 100.0);
    QCOMPARE(font.letterSpacingType(), QFont::PercentageSpacing);
    QCOMPARE(font.stretch(), 100);
}

void TestTheme::fontCache()
{
    const QFont first = Theme::getFont(QStringLiteral("Cached Family"), 12, 50, false, 100, 100);
    const QFont second = Theme::getFont(QStringLiteral("Cached Family"), 12, 50, false, 100, 100);
    QCOMPARE(first, second);
    QVERIFY(second.isCopyOf(first)); // handed out from one cached font, not built again
    // The fourth-from-last argument, the weight, is part of what tells cached fonts apart.
    QVERIFY(Theme::getFont(QStringLiteral("Cached Family"), 12, 75, false, 100, 100) != first);
}

void TestTheme::noListedFamilyInstalled()
{
    // After a reset nothing resolves: the platform family at the first entry's size,
    // never a point size of 0, and the list is read again on the next request.
    Theme::setInstalledFamiliesProvider([] { return QStringList { QStringLiteral("DejaVu Sans") }; });
    QCOMPARE(Theme::preferredFontFamily(), QString());
    QCOMPARE(Theme::normalFont(Theme::FontSizeXSmall).pointSize(), 10);
    // No reset follows this write. The next request still sees it, so a search that found nothing
    // is not remembered.
    setThemeItem(0, FacesKey, QByteArray("DejaVu Sans,9"));
    QCOMPARE(Theme::preferredFontFamily(), QStringLiteral("DejaVu Sans"));
    QCOMPARE(Theme::normalFont(Theme::FontSizeNormal).pointSize(), 9);
}

QTEST_MAIN(TestTheme)
#include "tst_theme.moc"
