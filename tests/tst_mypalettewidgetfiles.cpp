/*
 * Drives the palette panel, and the main widget around it, through saving and loading files, then
 * checks three places for the outcome: the panel, the settings store and the file written. Before
 * each test, init() starts a fresh store and puts two chips in it, and a panel built afterwards
 * takes its cells from there, so the store must be filled before the panel is created. Where the
 * number of writes matters, an inotify watch on the store's folder counts them, and it must start
 * after the panel exists and before the load. Files written along the way share one temporary
 * folder, so tests use differing names.
 */
#include "config/CurrentCollection.h"
#include "config/Settings.h"
#include "extension/Global.h"
#include "palette/MyPaletteFullWidget.h"
#include "palette/MyPaletteWidget.h"
#include "picker/MainWidget.h"
#include "widgets/ImageButton.h"

#include "support/ChipFixture.h"
#include "support/UncommittableTarget.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <climits>
#include <sys/inotify.h>
#include <unistd.h>

using namespace Quarel;

namespace {

using Chip = ChipFixture::Chip;

DB::ItemIndex itemOf(const Chip& chip)
{
    return DB::ItemIndex(ChipFixture::itemText(chip));
}

// A file that cannot be opened reads as empty, so a save that wrote nothing shows up as a failed
// startsWith() or contains() check in the caller.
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

// A version-3.0 chip element for the cell.
QByteArray chipElement(const QPoint& cell, const Chip& chip, int pageIndex)
{
    // Row comes from y and column from x, so QPoint(5, 0) becomes row="0" col="5". The row index
    // is the chip id's last two digits: an id of 203 would give 3.
    return "<chip row=\"" + QByteArray::number(cell.y()) + "\" col=\"" + QByteArray::number(cell.x())
        + "\"><entry uuid-of-collection=\"" + chip.collection.toString().toUtf8() + "\" page-index=\""
        + QByteArray::number(pageIndex) + "\" row-index=\"" + QByteArray::number(chip.id % 100)
        + "\" color-code=\"" + chip.code.toUtf8() + "\"/></chip>";
}

// Counts the writes of the settings store's file while it lives: each write of the store renames a
// new file over it. The new files' creations are watched too, only so that the kernel does not merge
// two renames in a row into one event.
class StoreWrites
{
public:
    // The descriptor is non-blocking so that count() can drain the queue and return instead of
    // waiting for a further event.
    explicit StoreWrites(const QString& storeFile)
        : m_name(QFile::encodeName(QFileInfo(storeFile).fileName()))
        , m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        // The folder is watched, not the file: a rename puts a new inode under the name, and a
        // watch on the file itself would stay with the replaced one. Writes made before this line
        // are not counted.
        inotify_add_watch(m_fd, QFile::encodeName(QFileInfo(storeFile).absolutePath()).constData(),
            IN_MOVED_TO | IN_CREATE);
    }
    ~StoreWrites() { close(m_fd); }
    // A copy would share the descriptor, and the two destructors would close it twice.
    StoreWrites(const StoreWrites&) = delete;
    StoreWrites& operator=(const StoreWrites&) = delete;

    // INT_MAX when there were too many to count.
    int count()
    {
        // Events are read in place through a cast, so the buffer needs the alignment of the event
        // structure.
        alignas(inotify_event) char buffer[64 * 1024];
        // Ends when read() returns -1 because the queue is empty. One read can hand back several
        // events back to back, hence the inner loop.
        for (ssize_t size; (size = read(m_fd, buffer, sizeof buffer)) > 0;) {
            for (char* at = buffer; at < buffer + size;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                // An overflow means events were lost. INT_MAX then sticks, since the branch below
                // stops counting at that value, and no realistic expected count can match it.
                if (event->mask & IN_Q_OVERFLOW)
                    m_count = INT_MAX;
                else if ((event->mask & IN_MOVED_TO) && m_count < INT_MAX && m_name == event->name)
                    ++m_count;
                // Events vary in length: the name follows the fixed part and len includes its
                // padding, so this lands on the next event.
                at += sizeof(inotify_event) + event->len;
            }
        }
        // A running total since construction, not since the previous call.
        return m_count;
    }

private:
    // The bare file name in its on-disk encoding, because inotify reports names as bytes relative
    // to the watched folder.
    QByteArray m_name;
    int m_fd;
    int m_count = 0;
};

// The palette group of the store as key=value lines.
QStringList paletteGroup(const QString& storeFile)
{
    // Keys are read relative to the group, so a line looks like "(0,5).Entry=..." without the
    // group's name. Sorting lets callers compare whole lists without depending on key order.
    QSettings store(storeFile, QSettings::NativeFormat);
    store.beginGroup(QStringLiteral("MyPalette"));
    QStringList lines;
    for (const QString& key : store.allKeys())
        lines << key + QLatin1Char('=') + store.value(key).toString();
    lines.sort();
    return lines;
}

} // namespace

// Qt Test runs initTestCase() once and init() before each test and each data row, so a test may
// change the store freely without affecting the next.
class TestMyPaletteWidgetFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void saveThenLoadRestoresCellsAndDescription();
    void descriptionXmlCannotHoldKeepsThePalette();
    void acceptedFileReplacesTheWholePalette();
    void rejectedAndMissingFiles();
    void loadWritesEachChangedCellOnce();
    void textExport();
    void mainWidgetPassesFilesAndZoom();
    void failedSaveIsNotRemembered_data();
    void failedSaveIsNotRemembered();

private:
    ChipFixture m_fixture;
    QString m_store;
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
    // Comes first, so that the entries below go into this test's store and not the previous one's.
    m_store = m_fixture.freshStore();
    CurrentCollection::makeCurrent(ChipFixture::Alpha);
    Settings::setMyPaletteEntry(QPoint(5, 0), itemOf(ChipFixture::Ember));
    Settings::setMyPaletteEntry(QPoint(0, 1), itemOf(ChipFixture::Slate));
    // Stored under "(0,5).Selected", row before column. A load must leave it alone, which later
    // tests check.
    Settings::setMyPaletteEntryState(QPoint(5, 0), true);
}

void TestMyPaletteWidgetFiles::saveThenLoadRestoresCellsAndDescription()
{
    MyPaletteWidget panel(nullptr);
    panel.descriptionField()->setText(QStringLiteral("Hall"));
    const QString path = m_files.filePath(QStringLiteral("round.palette"));
    panel.savePaletteTo(XmlPaletteFile, path);
    QVERIFY(readAll(path).startsWith("\xEF\xBB\xBF<?xml"));

    // Emptied first, so that what the checks below find can only have come from the file.
    panel.clearPalette(true, true);
    QVERIFY(panel.myPaletteIsEmpty());
    // Attached after the clearing, so only signals of the load are counted: one for the whole
    // file, not one for each chip.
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

// A control character pasted into the description is left out of the file: the save is reported
// and the file loads back with every chip.
void TestMyPaletteWidgetFiles::descriptionXmlCannotHoldKeepsThePalette()
{
    MyPaletteWidget panel(nullptr);
    panel.descriptionField()->setText(QStringLiteral("Ha\u0001ll"));
    // Makes sure the field kept the control character; had it been filtered out on entry, the rest
    // would prove nothing about saving.
    QCOMPARE(panel.descriptionField()->text().size(), 5);
    QSignalSpy saved(&panel, &MyPaletteWidget::paletteSavedTo);
    const QString path = m_files.filePath(QStringLiteral("control.palette"));
    panel.savePaletteTo(XmlPaletteFile, path);
    QCOMPARE(saved.count(), 1);

    panel.clearPalette(true, true);
    panel.loadPaletteFrom(XmlPaletteFile, path);
    QCOMPARE(panel.myPaletteColorAtCoord(QPoint(5, 0)), ChipFixture::Ember.colour);
    QCOMPARE(panel.myPaletteColorAtCoord(QPoint(0, 1)), ChipFixture::Slate.colour);
    QCOMPARE(panel.descriptionField()->text(), QStringLiteral("Hall"));
}

void TestMyPaletteWidgetFiles::acceptedFileReplacesTheWholePalette()
{
    MyPaletteWidget panel(nullptr);
    panel.descriptionField()->setText(QStringLiteral("Hall"));
    const QString path = m_files.filePath(QStringLiteral("other.palette"));
    // Well-formed, but its only chip has a color code that matches nothing and there is no
    // description element. The load still counts as accepted, so the old cells and description go,
    // both in the panel and in the store.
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
    // A file that is not there ends the load before the signal.
    QCOMPARE(changed.count(), 0);

    const QString text = m_files.filePath(QStringLiteral("export.txt"));
    QVERIFY(writeFile(text,
        "\xEF\xBB\xBF"
        "Alpha : AL-1\n"));
    // The text export can be saved but is not accepted as a palette. The signal still comes, so it
    // tells that a load was attempted on an existing file, not that the palette changed.
    panel.loadPaletteFrom(TextExport, text);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(panel.myPaletteColorAtCoord(QPoint(5, 0)), ChipFixture::Ember.colour);
    QCOMPARE(panel.descriptionField()->text(), QStringLiteral("Hall"));
    QCOMPARE(Settings::myPaletteEntry(QPoint(5, 0)).toString(), ChipFixture::itemText(ChipFixture::Ember));
}

// 200 chips, all found, over the 24 cells: the store ends as the loading sequence of clearing every
// cell and storing each chip in turn leaves it, but each changed cell is written once, unchanged
// ones not at all; loading the same file again writes nothing.
void TestMyPaletteWidgetFiles::loadWritesEachChangedCellOnce()
{
    const QList<QPair<Chip, int>> cycle { { ChipFixture::Ember, 1 }, { ChipFixture::Sky, 1 },
        { ChipFixture::Moss, 2 } };
    QByteArray body;
    // Starts with what the chips do not decide: the description from the file and the selection
    // that init() stored.
    QMap<QString, QString> expected { { QStringLiteral("MyPaletteDescription"), QStringLiteral("Hall") },
        { QStringLiteral("(0,5).Selected"), QStringLiteral("true") } };
    for (int i = 0; i < 200; ++i) {
        // Fills a row of six, then the next of four rows, and starts over every 24 chips. For
        // example, i = 192 gives column 0 and row 32 % 4 = 0, the cell (0, 0) again.
        const QPoint cell(i % 6, (i / 6) % 4);
        // The + 1 makes i = 5, the cell (5, 0), take index 6 % 3 = 0, which is Ember, the chip
        // already there. As 24 is a multiple of 3, each later pass gives a cell the same chip.
        const auto& [chip, pageIndex] = cycle.at((i + 1) % cycle.size());
        body += chipElement(cell, chip, pageIndex);
        expected[QStringLiteral("(%1,%2).Entry").arg(cell.y()).arg(cell.x())] = ChipFixture::itemText(chip);
    }
    const QString path = m_files.filePath(QStringLiteral("full.palette"));
    QVERIFY(writeFile(path,
        "<velk-palette version=\"3.0\" system=\"multi-collection\"><description>Hall</description><chips>"
            + body + "</chips></velk-palette>"));
    // (5, 0) holds Ember already and ends with it; every other cell and the description change.
    QCOMPARE(expected.value(QStringLiteral("(0,5).Entry")), ChipFixture::itemText(ChipFixture::Ember));
    const int changes = 23 + 1;

    MyPaletteWidget panel(nullptr);
    {
        // Created after the panel, so anything written while building it stays out of the count.
        StoreWrites writes(m_store);
        panel.loadPaletteFrom(XmlPaletteFile, path);
        QCOMPARE(writes.count(), changes);
    }
    QStringList lines;
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        lines << it.key() + QLatin1Char('=') + it.value();
    lines.sort();
    QCOMPARE(paletteGroup(m_store), lines);
    QCOMPARE(panel.myPaletteColorAtCoord(QPoint(0, 0)), ChipFixture::Sky.colour); // chip 192 of 200

    // A fresh counter starts at zero. The second load still signals once although it writes
    // nothing.
    StoreWrites again(m_store);
    QSignalSpy changed(&panel, &MyPaletteWidget::myPaletteChanged);
    panel.loadPaletteFrom(XmlPaletteFile, path);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(again.count(), 0);
    QCOMPARE(paletteGroup(m_store), lines);
}

void TestMyPaletteWidgetFiles::textExport()
{
    MyPaletteWidget panel(nullptr);
    const QString path = m_files.filePath(QStringLiteral("mine.txt"));
    panel.savePaletteTo(TextExport, path);
    const QByteArray bytes = readAll(path);
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    // One line for each filled cell, each ended by a line feed, so the two chips of init() give
    // two.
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
    // Emitting the main widget's own signal reaches the panel inside it without a file dialog. The
    // file is read on the next line, so the save must finish within the emit.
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
    // The final position is polled for up to three seconds, as it need not be reached by the time
    // the click returns.
    QTRY_COMPARE_WITH_TIMEOUT(full->pos(), QPoint(0, 0), 3000);
}

void TestMyPaletteWidgetFiles::failedSaveIsNotRemembered_data()
{
    QTest::addColumn<QString>("failure");
    QTest::newRow("folder missing") << "missing";
    QTest::newRow("rename onto a folder") << "commit";
}

// A save that fails leaves the remembered format and path as they were: a text export that cannot
// be written keeps the XML format, whether its temporary file could not be made or could not be
// renamed into place. A later one that succeeds is remembered with its format.
void TestMyPaletteWidgetFiles::failedSaveIsNotRemembered()
{
    QFETCH(QString, failure);
    QTemporaryDir files;
    const QString unwritable = failure == "missing"
        ? files.filePath(QStringLiteral("no such folder/mine.txt"))
        : makeUncommittableTarget(files.path());
    QVERIFY(!unwritable.isEmpty());
    // Only a path to compare with later; no file is created there.
    const QString before = m_files.filePath(QStringLiteral("before.palette"));
    Settings::setMyPaletteLastPath(before);
    Settings::setMyPaletteSaveFormat(XmlPaletteFile);
    MainWidget widget(Global::g_mainWidget, nullptr);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    // Invoked by name through the meta-object, so the slot needs no C++ access from here.
    QMetaObject::invokeMethod(&widget, "saveButtonClicked");
    // Looked up once and used for both saves below, so the widget must keep the same dialog
    // between them.
    auto* dialog = widget.findChild<QFileDialog*>();
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isVisible());
    // The palette file, then the text export that the current collection allows.
    QCOMPARE(dialog->nameFilters().size(), 2);
    const QString textFilter = dialog->nameFilters().at(1);

    dialog->selectNameFilter(textFilter);
    dialog->selectFile(unwritable);
    // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so the file
    // dialog's own handling still runs.
    static_cast<QDialog*>(dialog)->accept();
    QVERIFY(!QFileInfo::exists(unwritable));
    QCOMPARE(Settings::myPaletteLastPath(), before);
    QCOMPARE(Settings::myPaletteSaveFormat(), XmlPaletteFile);

    // The second save goes through the same steps with a writable path, showing that the values
    // kept above were due to the failure and not to a save that remembers nothing.
    QMetaObject::invokeMethod(&widget, "saveButtonClicked");
    QTRY_VERIFY(dialog->isVisible());
    const QString written = files.filePath(QStringLiteral("written.txt"));
    dialog->selectNameFilter(textFilter);
    dialog->selectFile(written);
    static_cast<QDialog*>(dialog)->accept();
    QVERIFY(readAll(written).contains(" : " + ChipFixture::Ember.code.toUtf8() + "\n"));
    QCOMPARE(Settings::myPaletteLastPath(), written);
    QCOMPARE(Settings::myPaletteSaveFormat(), TextExport);
}

// Creates the application object that the widgets need before the tests run.
QTEST_MAIN(TestMyPaletteWidgetFiles)
#include "tst_mypalettewidgetfiles.moc"
