#include "config/CurrentCollection.h"
#include "database/DBManager.h"
#include "database/DBStructure.h"
#include "extension/Global.h"
#include "palette/CapsureSelectDialog.h"
#include "picker/CollectionSelectWidget.h"
#include "picker/core/CapsureCandidates.h"
#include "widgets/ImageButton.h"
#include "widgets/TaskButton.h"

#include "support/CapsureFixture.h"
#include "support/CostAllowance.h"
#include "support/DebugLog.h"
#include "support/ModalAnswer.h"
#include "support/PeakGrowth.h"
#include "support/ThreadProcessorTime.h"

#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <sqlite3.h>
#include <unistd.h>

using namespace Quarel;

namespace {

const QByteArray Core = QByteArrayLiteral("http://colorexchangeformat.com/CxF3-core");

QByteArray exchangeFile(const QStringList& names)
{
    QByteArray objects;
    for (const QString& name : names)
        objects += "  <cx:Object ObjectType=\"Standard\" Name=\"" + name.toUtf8() + "\"/>\r\n";
    return "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<cx:CxF xmlns:cx=\"" + Core
        + "\">\r\n <cx:Resources><cx:ObjectCollection>\r\n" + objects
        + " </cx:ObjectCollection></cx:Resources>\r\n</cx:CxF>\r\n";
}

QList<qint64> idsOf(const QVector<DB::ColorEntry>& entries)
{
    QList<qint64> ids;
    for (const DB::ColorEntry& entry : entries)
        ids << entry.id;
    return ids;
}

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Answers the chooser's dialog once it runs: notes its items, picks the item at `index` (-1 keeps
// the current one) and presses OK, or Escape when `accept` is false.
struct ChooserAnswer
{
    ChooserAnswer(int index, bool accept)
        : dialog([this, index, accept](CapsureSelectDialog* chooser) { answer(chooser, index, accept); })
    { }

    void answer(CapsureSelectDialog* chooser, int index, bool accept)
    {
        QVERIFY(chooser->isModal());
        QCOMPARE(chooser->windowModality(), Qt::WindowModal);
        auto* box = chooser->findChild<QComboBox*>();
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        if (index >= 0)
            box->setCurrentIndex(index);
        if (accept)
            QTest::mouseClick(chooser->findChild<TaskButton*>(), Qt::LeftButton);
        else
            QTest::keyClick(chooser, Qt::Key_Escape);
    }

    QStringList items;
    ModalAnswer<CapsureSelectDialog> dialog;
};

// Counts the chip columns that the statements prepared on a connection read.
int countChipReads(void* reads, int action, const char* table, const char*, const char*, const char*)
{
    if (action == SQLITE_READ && table && std::strcmp(table, "ROW") == 0)
        ++*static_cast<int*>(reads);
    return SQLITE_OK;
}

} // namespace

class TestCapsureImport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void candidates_data();
    void candidates();
    void oneStatementForAllNames();
    void longNameStaysCheap();
    void click_data();
    void click();
    void vanishedFileCreatesNothing();
    void readOnlyFileHidesTheButton();

private:
    CapsureFixture m_fixture;
};

void TestCapsureImport::initTestCase()
{
    QVERIFY(m_fixture.isValid());
    QCOMPARE(Global::InitializePrerequisites(QString(), m_fixture.dataFolder()), 0);
    CurrentCollection::makeCurrent(CapsureFixture::Alpha);
}

void TestCapsureImport::candidates_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<qint64>>("expected");

    // Beta has priority 1, Alpha 2; Gamma takes no device colours.
    QTest::newRow("grouped by priority, not by file order")
        << QStringList { "Blue", "Red" } << QList<qint64> { 201, 102, 101 };
    QTest::newRow("by code and by name, any case, repeated: offered once")
        << QStringList { "AL-1", "red", "RED", "AL-1" } << QList<qint64> { 201, 101 };
    QTest::newRow("within a collection in the file's order")
        << QStringList { "AL-3", "Blue", "AL-1" } << QList<qint64> { 103, 102, 101 };
    QTest::newRow("one name, several chips: the search's order")
        << QStringList { "twin" } << QList<qint64> { 103, 104 };
    QTest::newRow("only in a collection without the device")
        << QStringList { "Only Gamma", "GA-1" } << QList<qint64> {};
    QTest::newRow("no match, spaces not trimmed") << QStringList { "Grey", " Red" } << QList<qint64> {};
    QTest::newRow("no names") << QStringList {} << QList<qint64> {};
    // The longest name searched: a chip of a longer name is never offered.
    QTest::newRow("a name of 1,000 characters is searched")
        << QStringList { QString(1000, QLatin1Char('l')), "Blue" } << QList<qint64> { 202, 102 };
    QTest::newRow("a name of 1,001 characters is not")
        << QStringList { QString(1001, QLatin1Char('m')), "Blue" } << QList<qint64> { 102 };
    QTest::newRow("a name of 600 characters beyond the BMP (1,200 UTF-16 units) is searched")
        << QStringList { QStringLiteral("\U0001F3A8").repeated(600), "Blue" } << QList<qint64> { 204, 102 };
    // Counted character by character: 500 beyond the BMP and 500 or 501 within it.
    QTest::newRow("a name of 1,000 characters, half beyond the BMP, is searched")
        << QStringList { QStringLiteral("\U0001F3A8").repeated(500) + QString(500, QLatin1Char('y')), "Blue" }
        << QList<qint64> { 205, 102 };
    QTest::newRow("a name of 1,001 characters, half beyond the BMP, is not")
        << QStringList { QStringLiteral("\U0001F3A8").repeated(500) + QString(501, QLatin1Char('z')), "Blue" }
        << QList<qint64> { 102 };
}

void TestCapsureImport::candidates()
{
    QFETCH(QStringList, names);
    QFETCH(QList<qint64>, expected);
    QCOMPARE(idsOf(CapsureCandidates::find(names)), expected);
}

// A file of 1,000 names, most of them found nowhere: the chips are read by one statement for all
// of them, as for a file of one name, and offered as before.
void TestCapsureImport::oneStatementForAllNames()
{
    QSqlDatabase database;
    QCOMPARE(DBManager::GetCollectionDatabase(DBStructure::SystemWideCollectionUuid, database), 0);
    sqlite3* handle = *static_cast<sqlite3* const*>(database.driver()->handle().constData());
    int reads = 0;
    sqlite3_set_authorizer(handle, countChipReads, &reads);
    QCOMPARE(idsOf(CapsureCandidates::find({ QStringLiteral("Red") })), (QList<qint64> { 201, 101 }));
    const int readsForOneName = reads;
    QStringList names { QStringLiteral("Blue"), QStringLiteral("Red") };
    for (int i = 0; i < 998; ++i)
        names << QStringLiteral("unknown %1").arg(i);
    reads = 0;
    const QList<qint64> found = idsOf(CapsureCandidates::find(names));
    sqlite3_set_authorizer(handle, nullptr, nullptr);
    QCOMPARE(found, (QList<qint64> { 201, 102, 101 }));
    QVERIFY(readsForOneName > 0);
    QCOMPARE(reads, readsForOneName);
}

// A name as long as an exchange file allows is not searched: the look-up of a file of it costs
// about what that of a file of short names does. Searched, it cost some 0.3 s here, and ten times
// as much in a collection of a few hundred chips (SQLite reads the whole name from its overflow
// pages at each comparison), beside the 0.4 s the file takes to read: 0.1 s is the bound.
void TestCapsureImport::longNameStaysCheap()
{
    const QStringList names { QString(9999700, QLatin1Char('x')), QStringLiteral("Red") };
    DebugLog log;
    const PeakGrowth growth;
    QVERIFY(growth.isMeasuring());
    const qint64 start = threadProcessorMilliseconds();
    const QList<qint64> found = idsOf(CapsureCandidates::find(names));
    const qint64 elapsed = threadProcessorMilliseconds() - start;
    const QString cost = QStringLiteral("%1 ms, grew %2 kB").arg(elapsed).arg(growth.kilobytes());
    QVERIFY2(found == (QList<qint64> { 201, 101 }), qPrintable(cost));
    QVERIFY2(elapsed <= 100 * CostAllowance, qPrintable(cost));
    // The names themselves take 20 MB.
    QVERIFY2(growth.kilobytes() <= 150 * 1024 * CostAllowance, qPrintable(cost));
    QCOMPARE(log.messages(),
        QStringList { QStringLiteral("Device import: 1 names of more than 1000 characters not searched") });
}

void TestCapsureImport::click_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("index"); // item to pick; -1 keeps the first
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QStringList>("items"); // empty: no dialog
    QTest::addColumn<qint64>("announced"); // chip id; -1 nothing announced
    QTest::addColumn<QUuid>("collection");

    const QByteArray redAndBlue = exchangeFile({ "Blue", "Red" });
    QTest::newRow("OK on the first") << redAndBlue << -1 << true
                                     << QStringList { "BE-1 (Beta)", "AL-2 (Alpha)", "AL-1 (Alpha)" }
                                     << qint64(201) << CapsureFixture::Beta;
    QTest::newRow("OK on another") << redAndBlue << 2 << true
                                   << QStringList { "BE-1 (Beta)", "AL-2 (Alpha)", "AL-1 (Alpha)" }
                                   << qint64(101) << CapsureFixture::Alpha;
    QTest::newRow("one collection: bare codes")
        << exchangeFile({ "Twin" }) << 1 << true << QStringList { "AL-3", "AL-4" } << qint64(104)
        << CapsureFixture::Alpha;
    QTest::newRow("Escape announces nothing")
        << redAndBlue << 1 << false << QStringList { "BE-1 (Beta)", "AL-2 (Alpha)", "AL-1 (Alpha)" }
        << qint64(-1) << QUuid();
    QTest::newRow("no chip named: no dialog")
        << exchangeFile({ "Grey", "Only Gamma" }) << -1 << true << QStringList() << qint64(-1) << QUuid();
    QTest::newRow("malformed: no dialog")
        << exchangeFile({ "Red" }).chopped(8) << -1 << true << QStringList() << qint64(-1) << QUuid();
    QTest::newRow("an entity of unbalanced markup in element text: no dialog")
        << "<!DOCTYPE cx:CxF [ <!ENTITY open \"<a>\"> ]>\n<cx:CxF xmlns:cx=\"" + Core
            + "\"><cx:Object Name=\"Red\">&open;</cx:Object></cx:CxF>\n"
        << -1 << true << QStringList() << qint64(-1) << QUuid();
    QTest::newRow("empty file: no dialog")
        << QByteArray() << -1 << true << QStringList() << qint64(-1) << QUuid();
}

void TestCapsureImport::click()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, index);
    QFETCH(bool, accept);
    QFETCH(QStringList, items);
    QFETCH(qint64, announced);
    QFETCH(QUuid, collection);

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("exchange.cxf"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();

    QWidget window;
    window.resize(400, 300);
    auto* chooser = new CollectionSelectWidget(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    chooser->capsureFileChanged(path);
    QVERIFY(chooser->deviceButton()->isVisibleTo(chooser));

    QSignalSpy spy(chooser, &CollectionSelectWidget::capsureItemSelectedInteractively);
    const ChooserAnswer answer(index, accept);
    QTest::mouseClick(chooser->deviceButton(), Qt::LeftButton);

    QCOMPARE(answer.dialog.answered(), !items.isEmpty());
    QCOMPARE(answer.items, items);
    QCOMPARE(spy.count(), announced < 0 ? 0 : 1);
    if (announced >= 0) {
        QCOMPARE(spy.at(0).at(0).value<QUuid>(), collection);
        const auto chip = spy.at(0).at(1).value<DB::ColorEntry>();
        QCOMPARE(chip.id, announced);
        QCOMPARE(chip.pageId, CapsureFixture::chip(announced).pageId);
        QCOMPARE(chip.rowIndex, CapsureFixture::chip(announced).rowIndex);
    }
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QCOMPARE(contentOf(path), bytes); // the exchange file is left as it was
    QVERIFY(chooser->deviceButton()->isVisibleTo(chooser));
}

// The button shows for a file that then disappears before the click: nothing runs, and
// nothing is created in the device's folder.
void TestCapsureImport::vanishedFileCreatesNothing()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("exchange.cxf"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(exchangeFile({ "Red" }));
    file.close();

    QWidget window;
    auto* chooser = new CollectionSelectWidget(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    chooser->capsureFileChanged(path);
    QVERIFY(QFile::remove(path));

    QSignalSpy spy(chooser, &CollectionSelectWidget::capsureItemSelectedInteractively);
    const ChooserAnswer answer(-1, true);
    QTest::mouseClick(chooser->deviceButton(), Qt::LeftButton);
    QVERIFY(!answer.dialog.answered());
    QCOMPARE(spy.count(), 0);

    chooser->capsureFileChanged(path);
    QVERIFY(!chooser->deviceButton()->isVisibleTo(chooser));
    QCOMPARE(
        QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

// A file that exists but cannot be opened for writing hides the button, although it could be
// read. Root opens any file of its own for writing: a read-only sysfs attribute stands in.
void TestCapsureImport::readOnlyFileHidesTheButton()
{
    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("exchange.cxf"));
    if (geteuid() == 0) {
        path = QStringLiteral("/sys/kernel/uevent_seqnum");
        if (!QFileInfo::exists(path))
            QSKIP("running as root without a read-only sysfs attribute");
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(exchangeFile({ "Red" }));
        file.close();
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
    }
    QFile probe(path);
    QVERIFY(probe.open(QIODevice::ReadOnly));
    probe.close();

    QWidget window;
    auto* chooser = new CollectionSelectWidget(&window);
    chooser->capsureFileChanged(path);
    QVERIFY(!chooser->deviceButton()->isVisibleTo(chooser));
    QVERIFY(chooser->deviceFileName().isEmpty());
}

QTEST_MAIN(TestCapsureImport)
#include "tst_capsureimport.moc"
