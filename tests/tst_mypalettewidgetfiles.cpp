#include "config/CurrentCollection.h"
#include "config/Settings.h"
#include "extension/Global.h"
#include "palette/MyPaletteFullWidget.h"
#include "palette/MyPaletteWidget.h"
#include "picker/MainWidget.h"
#include "widgets/ImageButton.h"

#include "support/ChipFixture.h"

#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Quarel;

namespace {

using Chip = ChipFixture::Chip;

DB::ItemIndex itemOf(const Chip& chip)
{
    return DB::ItemIndex(ChipFixture::itemText(chip));
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class TestMyPaletteWidgetFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void saveThenLoadRestoresCellsAndDescription();
    void acceptedFileReplacesTheWholePalette();
    void rejectedAndMissingFiles();
    void textExport();
    void mainWidgetPassesFilesAndZoom();

private:
    ChipFixture m_fixture;
    QTemporaryDir m_files;
};

void TestMyPaletteWidgetFiles::initTestCase()
{
    QVERIFY(m_fixture.isValid());
    QCOMPARE(Global::InitializePrerequisites(QString(), m_fixture.dataFolder()), 0);
}

// Ember at (5, 0), Beta's Slate at (0, 1), (5, 0) selected.
void TestMyPaletteWidgetFiles::init()
{
    m_fixture.freshStore();
    CurrentCollection::makeCurrent(ChipFixture::Alpha);
    Settings::setMyPaletteEntry(QPoint(5, 0), itemOf(ChipFixture::Ember));
    Settings::setMyPaletteEntry(QPoint(0, 1), itemOf(ChipFixture::Slate));
    Settings::setMyPaletteEntryState(QPoint(5, 0), true);
}

void TestMyPaletteWidgetFiles::saveThenLoadRestoresCellsAndDescription()
{
    MyPaletteWidget panel(nullptr);
    panel.descriptionField()->setText(QStringLiteral("Hall"));
    const QString path = m_files.filePath(QStringLiteral("round.palette"));
    panel.savePaletteTo(XmlPaletteFile, path);
    QVERIFY(readAll(path).startsWith("\xEF\xBB\xBF<?xml"));

    panel.clearPalette(true, true);
    QVERIFY(panel.myPaletteIsEmpty());
    QSignalSpy changed(&panel, &MyPaletteWidget::myPaletteChanged);
    panel.loadPaletteFrom(XmlPaletteFile, path);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(panel.myPaletteColorAtCoord(QPoint(5, 0)), ChipFixture::Ember.colour);
    QCOMPARE(panel.myPaletteColorAtCoord(QPoint(0, 1)), ChipFixture::Slate.colour);
    QCOMPARE(Settings::myPaletteEntry(QPoint(5, 0)).toString(), ChipFixture::itemText(ChipFixture::Ember));
    QCOMPARE(Settings::myPaletteEntry(QPoint(0, 1)).toString(), ChipFixture::itemText(ChipFixture::Slate));
    QCOMPARE(panel.descriptionField()->text(), QStringLiteral("Hall"));
    QCOMPARE(Settings::myPaletteDescription(), QStringLiteral("Hall"));
    QCOMPARE(panel.myPaletteSelectedCount(), quint16(1)); // the selection is not part of the file
}

void TestMyPaletteWidgetFiles::acceptedFileReplacesTheWholePalette()
{
    MyPaletteWidget panel(nullptr);
    panel.descriptionField()->setText(QStringLiteral("Hall"));
    const QString path = m_files.filePath(QStringLiteral("other.palette"));
    QVERIFY(writeFile(path,
        "<velk-palette version=\"3.0\" system=\"multi-collection\"><chips>"
        "<chip row=\"2\" col=\"3\"><entry uuid-of-collection=\""
            + ChipFixture::Alpha.toString().toUtf8()
            + "\" page-index=\"0\" row-index=\"0\" color-code=\"nothing\"/></chip>"
              "</chips></velk-palette>"));
    panel.loadPaletteFrom(XmlPaletteFile, path);
    QVERIFY(panel.myPaletteIsEmpty());
    QVERIFY(!Settings::myPaletteEntry(QPoint(5, 0)).isFilled());
    QVERIFY(!Settings::myPaletteEntry(QPoint(0, 1)).isFilled());
    QVERIFY(panel.descriptionField()->text().isEmpty());
    QVERIFY(Settings::myPaletteDescription().isEmpty());
}

void TestMyPaletteWidgetFiles::rejectedAndMissingFiles()
{
    MyPaletteWidget panel(nullptr);
    panel.descriptionField()->setText(QStringLiteral("Hall"));
    QSignalSpy changed(&panel, &MyPaletteWidget::myPaletteChanged);
    panel.loadPaletteFrom(XmlPaletteFile, m_files.filePath(QStringLiteral("absent.palette")));
    QCOMPARE(changed.count(), 0);

    const QString text = m_files.filePath(QStringLiteral("export.txt"));
    QVERIFY(writeFile(text,
        "\xEF\xBB\xBF"
        "Alpha : AL-1\n"));
    panel.loadPaletteFrom(TextExport, text);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(panel.myPaletteColorAtCoord(QPoint(5, 0)), ChipFixture::Ember.colour);
    QCOMPARE(panel.descriptionField()->text(), QStringLiteral("Hall"));
    QCOMPARE(Settings::myPaletteEntry(QPoint(5, 0)).toString(), ChipFixture::itemText(ChipFixture::Ember));
}

void TestMyPaletteWidgetFiles::textExport()
{
    MyPaletteWidget panel(nullptr);
    const QString path = m_files.filePath(QStringLiteral("mine.txt"));
    panel.savePaletteTo(TextExport, path);
    const QByteArray bytes = readAll(path);
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    QCOMPARE(bytes.count('\n'), 2);
    QVERIFY(bytes.contains(" : " + ChipFixture::Ember.code.toUtf8() + "\n"));
    QVERIFY(bytes.contains(" : " + ChipFixture::Slate.code.toUtf8() + "\n"));
}

void TestMyPaletteWidgetFiles::mainWidgetPassesFilesAndZoom()
{
    MainWidget widget(Global::g_mainWidget, nullptr);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    const QString path = m_files.filePath(QStringLiteral("through.palette"));
    emit widget.savePaletteTo(XmlPaletteFile, path);
    QVERIFY(readAll(path).contains(ChipFixture::Ember.code.toUtf8()));

    QSignalSpy changed(&widget, &MainWidget::myPaletteChanged);
    emit widget.loadPaletteFrom(XmlPaletteFile, path);
    QCOMPARE(changed.count(), 1);

    auto* full = widget.findChild<MyPaletteFullWidget*>();
    QVERIFY(full->isHidden());
    auto* zoom = widget.findChild<MyPaletteWidget*>()->findChild<ImageButton*>(QStringLiteral("zoomButton"));
    QVERIFY(zoom);
    zoom->click();
    QVERIFY(full->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(full->pos(), QPoint(0, 0), 3000);
}

QTEST_MAIN(TestMyPaletteWidgetFiles)
#include "tst_mypalettewidgetfiles.moc"
