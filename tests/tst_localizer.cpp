/*
 * Checks text lookup by collection and key against a collections database built once in
 * initTestCase, and checks the list of known keys. The rows of lookup_data feed lookup, which
 * makes one call per row and compares the text. The database path stays in m_path so that
 * textChangedBetweenCallsIsSeen can reopen the same file and change a row between two calls.
 */
#include "config/Localizer.h"
#include "config/LocalizerKeys.h"
#include "database/DBManager.h"
#include "database/DBStructure.h"

#include "collectionbuilder/CollectionBuilder.h"
#include "support/LookupFolderScope.h"
#include "support/TestFolder.h"

#include <QTest>

using namespace Quarel;

namespace {
const QUuid Paints(QStringLiteral("{11111111-2222-3333-4444-555555555555}"));
// Never added to the database in initTestCase, so its row in lookup_data covers an unknown
// collection.
const QUuid NotInstalled(QStringLiteral("{99999999-2222-3333-4444-555555555555}"));
// The raw SQL in initTestCase spells this id out as 1; change both together, or those rows belong
// to another collection.
constexpr qint64 PaintsId = 1;
} // namespace

class TestLocalizer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void lookup_data();
    void lookup();
    void textChangedBetweenCallsIsSeen();
    void allKeys();

private:
    // Members are destroyed in reverse order, so m_lookup goes while m_folder still exists.
    TestFolder m_folder;
    LookupFolderScope m_lookup;
    QString m_path;
};

void TestLocalizer::initTestCase()
{
    m_path = m_folder.databasePath(QStringLiteral("collections.db"));
    Tools::CollectionBuilder builder(m_path);
    builder.addSystemWideCollection();
    builder.addCollection(PaintsId, Paints, QStringLiteral("Paints"), 1);
    builder.enableCollection(PaintsId);
    builder.addText(0, QStringLiteral("system.only"), QStringLiteral("System text"));
    // Stored in mixed case, while lookup_data asks in all lower and all upper case; neither row
    // would match if case counted.
    builder.addText(PaintsId, QStringLiteral("Color.Palette.Caption"), QStringLiteral("Colour palette"));
    // Raw SQL puts a blob in the STRING column; lookup expects the key back, not the bytes turned
    // into text.
    builder.exec(
        QStringLiteral("INSERT INTO LOCALE (COLLECTION_ID, KEY, STRING) VALUES (1, 'blob.text', X'3432')"));
    builder.exec(
        QStringLiteral("INSERT INTO LOCALE (COLLECTION_ID, KEY, STRING) VALUES (1, 'null.text', NULL)"));
    builder.addText(PaintsId, QStringLiteral("changing"), QStringLiteral("before"));
    // A failure here ends initTestCase, and Qt Test then runs none of the test functions.
    QVERIFY2(builder.isOk(), qPrintable(builder.lastError()));
    m_lookup.set(m_folder.root());
}

void TestLocalizer::lookup_data()
{
    QTest::addColumn<QUuid>("collection");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::newRow("found") << Paints << QStringLiteral("color.palette.caption")
                           << QStringLiteral("Colour palette");
    QTest::newRow("other case") << Paints << QStringLiteral("COLOR.PALETTE.CAPTION")
                                << QStringLiteral("Colour palette");
    QTest::newRow("missing gives key") << Paints << QStringLiteral("motto") << QStringLiteral("motto");
    QTest::newRow("no fallback to system-wide")
        << Paints << QStringLiteral("system.only") << QStringLiteral("system.only");
    QTest::newRow("system-wide asked") << DBStructure::SystemWideCollectionUuid
                                       << QStringLiteral("system.only") << QStringLiteral("System text");
    QTest::newRow("not installed") << NotInstalled << QStringLiteral("motto") << QStringLiteral("motto");
    QTest::newRow("null uuid") << QUuid() << QStringLiteral("motto") << QStringLiteral("motto");
    // The row exists but holds NULL, so the result is empty text and not the key, unlike a missing
    // row. QString compares null and empty as equal, so either passes.
    QTest::newRow("NULL string is empty") << Paints << QStringLiteral("null.text") << QString();
    QTest::newRow("blob gives key") << Paints << QStringLiteral("blob.text") << QStringLiteral("blob.text");
}

void TestLocalizer::lookup()
{
    QFETCH(QUuid, collection);
    QFETCH(QString, key);
    QFETCH(QString, text);
    QCOMPARE(Localizer::getTextByKey(collection, key), text);
}

void TestLocalizer::textChangedBetweenCallsIsSeen()
{
    QCOMPARE(Localizer::getTextByKey(Paints, QStringLiteral("changing")), QStringLiteral("before"));
    {
        // The unnamed builder is destroyed at the end of this statement, before the second lookup.
        // A text remembered from the first call would still read "before".
        Tools::CollectionBuilder(m_path, Tools::CollectionBuilder::OpenExisting)
            .exec(QStringLiteral("UPDATE LOCALE SET STRING = 'after' WHERE KEY = 'changing'"));
    }
    QCOMPARE(Localizer::getTextByKey(Paints, QStringLiteral("changing")), QStringLiteral("after"));
}

void TestLocalizer::allKeys()
{
    const QStringList keys = LocalizerKeys::AllKeys();
    // The size, first and last key pin the list: adding, removing or reordering keys at its ends
    // means updating these values.
    QCOMPARE(keys.size(), 97);
    QCOMPARE(keys.first(), QStringLiteral("common.mainwindow.caption"));
    QCOMPARE(keys.last(), QStringLiteral("license.copyright"));
    // These constants still exist but must stay out of the list; a failure prints the key
    // concerned.
    for (const char* left : { LocalizerKeys::KeyOfAboutBoxCaption, LocalizerKeys::KeyOfAboutBoxMainText,
             LocalizerKeys::KeyOfAboutBoxCopyrightText, LocalizerKeys::KeyOfAboutBoxVersion,
             LocalizerKeys::KeyOfAboutBoxQtLicenseButton, LocalizerKeys::KeyOfAboutBoxCloseButton,
             LocalizerKeys::KeyOf3DSMaxSelectColorButton, LocalizerKeys::KeyOfDontShowMto })
        QVERIFY2(!keys.contains(QLatin1String(left)), left);
    QCOMPARE(QString::fromLatin1(LocalizerKeys::KeyOfSketchupSelectcolorButton),
        QStringLiteral("sketchup.selectcolor.button"));
}

QTEST_GUILESS_MAIN(TestLocalizer)
#include "tst_localizer.moc"
