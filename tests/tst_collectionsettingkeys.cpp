/*
 * Checks constants of CollectionSettingKeys against literal texts, one named data row per
 * constant, so that a changed text fails under a name that tells which one it was.
 */
#include "config/CollectionSettingKeys.h"

#include <QTest>

using Quarel::CollectionSettingKeys;

// The key texts are the contract with the collection files; these are the ones easy to get wrong.
class TestCollectionSettingKeys : public QObject
{
    Q_OBJECT

private slots:
    void keyTexts_data();
    void keyTexts();
};

void TestCollectionSettingKeys::keyTexts_data()
{
    // Every row streams the constant first and the literal second, in the order of these columns.
    QTest::addColumn<QString>("constant");
    QTest::addColumn<QString>("text");

    QTest::newRow("row index, row twice")
        << CollectionSettingKeys::KeyOfColorTooltipShowsRowIndex << "color.tooltip.show.row.row.index";
    // The constant's name is plural while its text is singular. The literals are typed out rather
    // than derived from the names, since the two differ in several rows.
    QTest::newRow("tab pages, singular") << CollectionSettingKeys::KeyOfTabBarPages << "tab.bar.page";
    QTest::newRow("delta intervals") << CollectionSettingKeys::KeyOfCie2000DDeltaIntervals
                                     << "cie2000.delta.intervals";
    QTest::newRow("tooltip auxiliary")
        << CollectionSettingKeys::KeyOfColorTooltipShowsAuxiliaryInfo << "color.tooltip.show.auxiliary";
    QTest::newRow("palette text format")
        << CollectionSettingKeys::KeyOfSavePaletteTextFormatAlloved << "save.palette.text.format";
    QTest::newRow("card mode") << CollectionSettingKeys::KeyOfCardMode << "mode.card";
    QTest::newRow("device folder") << CollectionSettingKeys::KeyOfCapsureFolderToWatch_MACOS
                                   << "capsure.folder.to.watch.macos";
    QTest::newRow("page extra order")
        << CollectionSettingKeys::KeyOfPageExtraDisplayOrder << "page.extra.display.order";
    QTest::newRow("scheme word with space")
        << CollectionSettingKeys::Value_SchemeComplementaryNeutral << "complementary neutral";
    QTest::newRow("tab page word") << CollectionSettingKeys::Value_PageOfColorTrendora
                                   << "PageOfColorTrendora";
}

void TestCollectionSettingKeys::keyTexts()
{
    QFETCH(QString, constant);
    QFETCH(QString, text);
    // The comparison is exact, so case, dots and blanks all count.
    QCOMPARE(constant, text);
}

// Only texts are compared, so the test runs without a display.
QTEST_GUILESS_MAIN(TestCollectionSettingKeys)
#include "tst_collectionsettingkeys.moc"
