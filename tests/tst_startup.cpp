/*
 * Runs the start-up routine Global::InitializePrerequisites() and some folder and icon lookups
 * against temporary installations. The start-up cases prepare a data folder, a stored process id
 * and a stored collection id, then compare the return code, the logged lines and what Settings
 * holds afterwards. The other cases build folders and links, or set XDG_DATA_DIRS, and compare the
 * paths found. Settings, the library paths and the environment belong to the whole process, so
 * what one case sets can reach a later one in the same process.
 */
#include "config/Settings.h"
#include "database/DBManager.h"
#include "extension/FileManager.h"
#include "extension/Global.h"

#include "support/DebugLog.h"
#include "support/PickerFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Quarel;

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    // Each of these runs in its own process: the registry only grows.
    void onlySystemWideInstalled();
    void nothingInstalled();
    void newProcessStartsWithFirstCollection();
    void sameProcessKeepsStoredCollection();
    void storedCollectionNotInstalledIsReplaced();
    void nullStoredCollectionIsReplaced();
    void withoutSqlDriver();

    void bundleFolder_data();
    void bundleFolder();
    void iconSizes();
    void appDataFolderFromXdgDataDirs();
};

void TestStartup::onlySystemWideInstalled()
{
    PickerFixture fixture;
    const QString folder = fixture.systemWideOnlyFolder();
    DebugLog log;
    QCOMPARE(Global::InitializePrerequisites(QStringLiteral("/bundle"), folder), -3);
    // The module path is recorded even though start-up fails.
    QCOMPARE(Global::g_modulePath, QStringLiteral("/bundle"));
    QCOMPARE(log.messages(),
        { QStringLiteral("Start-up failed (-3): only the system-wide collection is installed in \"%1\".")
                .arg(folder) });
}

void TestStartup::nothingInstalled()
{
    QTemporaryDir empty;
    DebugLog log;
    QCOMPARE(Global::InitializePrerequisites(QString(), empty.path()), -3);
    // A failed start must leave nothing behind in the folder it searched. SQLite, for instance,
    // creates a missing database file when it is opened with default flags.
    QVERIFY(QDir(empty.path()).isEmpty());
    QCOMPARE(log.messages(),
        { QStringLiteral("Start-up failed (-3): no readable collection in \"%1\".").arg(empty.path()) });
}

void TestStartup::newProcessStartsWithFirstCollection()
{
    PickerFixture fixture;
    // Any id other than our own makes the stored collection look like one left by another process.
    // B is installed, yet A has to replace it.
    Settings::setHostApplicationPid(QCoreApplication::applicationPid() + 1);
    Settings::setUuidOfLastUsedCollection(PickerFixture::CollectionB);
    DebugLog log;
    QCOMPARE(Global::InitializePrerequisites(QString(), fixture.dataFolder()), 0);
    QCOMPARE(log.messages(), {}); // success is silent
    QCOMPARE(Settings::uuidOfLastUsedCollection(), PickerFixture::CollectionA);
    // Start-up also stores its own process id, so a later start-up in this process would count as
    // the same one.
    QCOMPARE(Settings::hostApplicationPid(), QCoreApplication::applicationPid());
}

void TestStartup::sameProcessKeepsStoredCollection()
{
    PickerFixture fixture;
    // The one difference from the case above is the matching process id, and with it B survives.
    Settings::setHostApplicationPid(QCoreApplication::applicationPid());
    Settings::setUuidOfLastUsedCollection(PickerFixture::CollectionB);
    QCOMPARE(Global::InitializePrerequisites(QString(), fixture.dataFolder()), 0);
    QCOMPARE(Settings::uuidOfLastUsedCollection(), PickerFixture::CollectionB);
}

void TestStartup::storedCollectionNotInstalledIsReplaced()
{
    PickerFixture fixture;
    Settings::setHostApplicationPid(QCoreApplication::applicationPid());
    // A random id matches no installed collection. The process id matches, so the replacement
    // can't be put down to a new process.
    Settings::setUuidOfLastUsedCollection(QUuid::createUuid());
    QCOMPARE(Global::InitializePrerequisites(QString(), fixture.dataFolder()), 0);
    QCOMPARE(Settings::uuidOfLastUsedCollection(), PickerFixture::CollectionA);
}

void TestStartup::nullStoredCollectionIsReplaced()
{
    PickerFixture fixture;
    Settings::setHostApplicationPid(QCoreApplication::applicationPid());
    // Guards the precondition: with an id left over from elsewhere this would test another case.
    QVERIFY(Settings::uuidOfLastUsedCollection().isNull());
    QCOMPARE(Global::InitializePrerequisites(QString(), fixture.dataFolder()), 0);
    QCOMPARE(Settings::uuidOfLastUsedCollection(), PickerFixture::CollectionA);
}

void TestStartup::withoutSqlDriver()
{
    PickerFixture fixture;
    QTemporaryDir noPlugins;
    // Replaces the whole search list, so Qt finds no SQL driver plugin there. The list stays this
    // way for the rest of the process.
    QCoreApplication::setLibraryPaths({ noPlugins.path() });
    DebugLog log;
    QCOMPARE(Global::InitializePrerequisites(QString(), fixture.dataFolder()), -1);
    QCOMPARE(
        log.messages(), { QStringLiteral("Start-up failed (-1): the SQL driver QSQLITE is not available.") });
}

void TestStartup::bundleFolder_data()
{
    QTest::addColumn<QString>("image"); // relative to a temporary root
    QTest::addColumn<QString>("expected");
    QTest::newRow("inside a bundle") << "Zuvosku.bundle/Contents/Linux/Zuvosku.so"
                                     << "Zuvosku.bundle";
    QTest::newRow("through a link") << "links/Zuvosku.so"
                                    << "Zuvosku.bundle";
    QTest::newRow("through a chain of links") << "links/second.so"
                                              << "Zuvosku.bundle";
    // The search climbs from the image and stops at the first bundle, so Inner is met before
    // Outer.
    QTest::newRow("nearest bundle wins") << "Outer.bundle/Inner.bundle/lib/Zuvosku.so"
                                         << "Outer.bundle/Inner.bundle";
    QTest::newRow("no bundle: own folder") << "plain/lib/Zuvosku.so"
                                           << "plain/lib";
    // Here the result is the path of the absent target itself, not the folder around it as in the
    // row above.
    QTest::newRow("dangling link: its target") << "links/dangling.so"
                                               << "missing/Zuvosku.so";
}

void TestStartup::bundleFolder()
{
    QFETCH(QString, image);
    QFETCH(QString, expected);
    QTemporaryDir root;
    const QDir dir(root.path());
    for (const char* path :
        { "Zuvosku.bundle/Contents/Linux", "Outer.bundle/Inner.bundle/lib", "plain/lib", "links" })
        QVERIFY(dir.mkpath(QLatin1String(path)));
    for (const char* file : { "Zuvosku.bundle/Contents/Linux/Zuvosku.so",
             "Outer.bundle/Inner.bundle/lib/Zuvosku.so", "plain/lib/Zuvosku.so" }) {
        // An empty file is enough, since just the path matters. The destructor closes it.
        QFile library(dir.filePath(QLatin1String(file)));
        QVERIFY(library.open(QIODevice::WriteOnly));
    }
    QVERIFY(QFile::link(
        dir.filePath("Zuvosku.bundle/Contents/Linux/Zuvosku.so"), dir.filePath("links/Zuvosku.so")));
    QVERIFY(QFile::link(dir.filePath("links/Zuvosku.so"), dir.filePath("links/second.so")));
    // A link may name a target that doesn't exist; "missing" is deliberately not among the folders
    // made above.
    QVERIFY(QFile::link(dir.filePath("missing/Zuvosku.so"), dir.filePath("links/dangling.so")));
    QCOMPARE(FileManager::bundleFolderOf(dir.filePath(image)), dir.filePath(expected));
}

void TestStartup::iconSizes()
{
    const QList<QSize> sizes = Global::getIcon().availableSizes();
    // Four entries that include four different sizes leave no room for an extra or repeated one.
    QCOMPARE(sizes.size(), 4);
    for (int side : { 16, 32, 48, 64 })
        QVERIFY2(sizes.contains(QSize(side, side)), qPrintable(QString::number(side)));
}

void TestStartup::appDataFolderFromXdgDataDirs()
{
    QTemporaryDir first;
    QTemporaryDir second;
    QVERIFY(QDir(second.path()).mkpath(QStringLiteral("Velk Ostin/Zarnet/SQLite")));
    // The list is separated by colons. The first folder exists but lacks the vendor subfolder, so
    // the second wins despite its later place.
    qputenv("XDG_DATA_DIRS", QFile::encodeName(first.path() + QLatin1Char(':') + second.path()));
    QCOMPARE(FileManager::getSystemAppDataPath(), second.path());
    QCOMPARE(
        FileManager::getPluginAppDataPath(), second.path() + QStringLiteral("/Velk Ostin/Zarnet/SQLite"));
    // Now neither entry exists, and the lookup falls back to the first one in the list without
    // creating it.
    qputenv("XDG_DATA_DIRS",
        QFile::encodeName(first.path() + QStringLiteral("/new:") + second.path() + QStringLiteral("/none")));
    QCOMPARE(FileManager::getSystemAppDataPath(), first.path() + QStringLiteral("/new"));
    QVERIFY(!QFileInfo::exists(first.path() + QStringLiteral("/new")));
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
