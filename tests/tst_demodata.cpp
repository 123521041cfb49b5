// The demo collections as the build writes them (tools/demodata): what the README has a new user
// try must work on them. The tests run on a copy of the demo data folder.

#include "config/CollectionSettings.h"
#include "config/Settings.h"
#include "database/DBManager.h"
#include "extension/Global.h"
#include "pages/ColorTrendoraViewport.h"
#include "pages/ColorTrendoraWidget.h"
#include "palette/core/DragDropHelper.h"
#include "picker/CardRollerWidget.h"
#include "picker/MainWidget.h"
#include "picker/SKUPickerData.h"
#include "picker/SKUPluginMainWindow.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QRegularExpression>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <dlfcn.h>

#include <algorithm>
#include <memory>

using namespace Quarel;

namespace {

const QUuid Demo(QStringLiteral("{5c0f3b1e-8a42-4d7c-9e61-2b7d4f9a0c35}"));
const QUuid Pastels(QStringLiteral("{9e4d2a71-3c58-4f0b-8d16-7a2c5e90b4f3}"));
const QString DataFolder = QStringLiteral("Velk Ostin/Zarnet/SQLite");
const QString Resources = QStringLiteral("Contents/Resources");

// Setting reads that found no row: "<file name> <collection id> <key>", in the order they ran.
QStringList& missedSettings()
{
    static QStringList misses;
    return misses;
}

struct RunningStatement
{
    QString setting; // empty: not a setting read
    int rows = 0;
};

QHash<sqlite3_stmt*, RunningStatement>& runningStatements()
{
    static QHash<sqlite3_stmt*, RunningStatement> statements;
    return statements;
}

// "<file name> <collection id> <key>" of a statement that reads a SETTING row, else empty.
QString settingReadBy(sqlite3_stmt* statement)
{
    static const QRegularExpression readsSetting(QStringLiteral("\\bFROM\\s+SETTING\\b"));
    static const QRegularExpression collection(QStringLiteral("COLLECTION_ID\\s*=\\s*(\\d+)"));
    static const QRegularExpression key(QStringLiteral("\\bNAME\\s*=\\s*'([^']*)'"));
    if (!QString::fromUtf8(sqlite3_sql(statement)).contains(readsSetting))
        return QString();
    char* expanded = sqlite3_expanded_sql(statement);
    const QString text = QString::fromUtf8(expanded);
    sqlite3_free(expanded);
    const QString file
        = QFileInfo(QString::fromUtf8(sqlite3_db_filename(sqlite3_db_handle(statement), "main"))).fileName();
    return QStringLiteral("%1 %2 %3")
        .arg(file, collection.match(text).captured(1), key.match(text).captured(1));
}

void record(unsigned event, sqlite3_stmt* statement)
{
    if (event == SQLITE_TRACE_STMT) {
        runningStatements().insert(statement, { settingReadBy(statement), 0 });
    } else if (event == SQLITE_TRACE_ROW) {
        ++runningStatements()[statement].rows;
    } else if (event == SQLITE_TRACE_PROFILE) {
        const RunningStatement finished = runningStatements().take(statement);
        if (!finished.setting.isEmpty() && finished.rows == 0)
            missedSettings().append(finished.setting);
    }
}

using TraceCallback = int (*)(unsigned, void*, void*, void*);
constexpr unsigned RecordedEvents = SQLITE_TRACE_STMT | SQLITE_TRACE_ROW | SQLITE_TRACE_PROFILE;

// The trace each connection's owner asked for.
struct OwnersTrace
{
    unsigned mask = 0;
    TraceCallback callback = nullptr;
    void* context = nullptr;
};

QHash<sqlite3*, OwnersTrace>& ownersTraces()
{
    static QHash<sqlite3*, OwnersTrace> traces;
    return traces;
}

int recordingTrace(unsigned event, void* connection, void* p, void* x)
{
    const OwnersTrace owners = ownersTraces().value(static_cast<sqlite3*>(connection));
    if ((owners.mask & event) != 0 && owners.callback)
        owners.callback(event, owners.context, p, x);
    record(event, static_cast<sqlite3_stmt*>(p));
    return 0;
}

} // namespace

// Every collection connection installs its statement clock through sqlite3_trace_v2 when it
// opens. This definition comes first for the program's calls (the executable's own symbol): it
// installs SQLite's trace with a callback that runs the owner's and records the setting reads.
extern "C" int sqlite3_trace_v2(sqlite3* connection, unsigned mask, TraceCallback callback, void* context)
{
    using Real = int (*)(sqlite3*, unsigned, TraceCallback, void*);
    static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "sqlite3_trace_v2"));
    ownersTraces().insert(connection, { mask, callback, context });
    return real(connection, mask | RecordedEvents, recordingTrace, connection);
}

namespace {

// A chip of a demo collection, read from its file apart from the program.
struct FileChip
{
    QUuid collection;
    QString code;
    QColor colour;
    QPoint place; // (page index, row index)
};

// A trend colour of the demo collection that leads to a chip: by a name that is the chip's code,
// else by the chip's exact colour.
struct TrendToChip
{
    qint64 groupId = -1;
    qint64 entryId = -1;
    bool byCode = false;
    FileChip chip;
};

QList<FileChip> chipsOf(QSqlDatabase& file, const QUuid& collection)
{
    QList<FileChip> chips;
    QSqlQuery query(file);
    query.exec(QStringLiteral("SELECT R.CODE, R.RED, R.GREEN, R.BLUE, P.PAGE_INDEX, R.ROW_INDEX "
                              "FROM \"ROW\" R JOIN PAGE P ON P.ID = R.PAGE_ID"));
    while (query.next())
        chips.append({ collection, query.value(0).toString(),
            QColor(query.value(1).toInt(), query.value(2).toInt(), query.value(3).toInt()),
            QPoint(query.value(4).toInt(), query.value(5).toInt()) });
    return chips;
}

QList<TrendToChip> trendsToChips(const QString& resources)
{
    QList<TrendToChip> found;
    const QString connection = QStringLiteral("demo data read apart");
    {
        QSqlDatabase file = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        file.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        QList<FileChip> chips;
        for (const auto& [name, collection] : { qMakePair(QStringLiteral("demo.db"), Demo),
                 qMakePair(QStringLiteral("pastels.db"), Pastels) }) {
            file.setDatabaseName(resources + QLatin1Char('/') + name);
            file.open();
            chips += chipsOf(file, collection);
            file.close();
        }
        file.setDatabaseName(resources + QStringLiteral("/demo.db"));
        file.open();
        QSqlQuery query(file);
        query.exec(QStringLiteral(
            "SELECT TRENDORA_GROUP_ID, ID, NAME_1, NAME_2, RED, GREEN, BLUE FROM TRENDORA_ENTRY"));
        while (query.next()) {
            const QStringList names { query.value(2).toString(), query.value(3).toString() };
            const QColor colour(query.value(4).toInt(), query.value(5).toInt(), query.value(6).toInt());
            const auto named = std::find_if(chips.cbegin(), chips.cend(),
                [&](const FileChip& chip) { return names.contains(chip.code, Qt::CaseInsensitive); });
            const auto matched = std::find_if(
                chips.cbegin(), chips.cend(), [&](const FileChip& chip) { return chip.colour == colour; });
            if (named != chips.cend())
                found.append({ query.value(0).toLongLong(), query.value(1).toLongLong(), true, *named });
            else if (matched != chips.cend())
                found.append({ query.value(0).toLongLong(), query.value(1).toLongLong(), false, *matched });
        }
        file.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return found;
}

// Drag enter, move and drop at a point, as Qt delivers them; whether the drop was accepted.
bool dropAt(QWidget* widget, const QPoint& position, const QByteArray& payload)
{
    QMimeData data;
    data.setData(QLatin1String(DragDropHelper::MimeType), payload);
    QDragEnterEvent enter(position, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &enter);
    QDragMoveEvent move(position, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
    QDropEvent drop(QPointF(position), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &drop);
    return drop.isAccepted();
}

bool copyDemoData(const QString& target)
{
    const QDir source(QStringLiteral(DEMO_DATA_DIR "/") + DataFolder + QLatin1Char('/') + Resources);
    const QString resources = target + QLatin1Char('/') + Resources;
    if (!QDir().mkpath(resources))
        return false;
    const QStringList files = source.entryList({ QStringLiteral("*.db") }, QDir::Files);
    for (const QString& file : files)
        if (!QFile::copy(source.filePath(file), resources + QLatin1Char('/') + file))
            return false;
    return files.size() == 3;
}

} // namespace

class TestDemoData : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void noSettingMissingAtStartUpOrOnARoll();
    void chipToolTipsShowCodeAndName_data();
    void chipToolTipsShowCodeAndName();
    void trendColoursMoveThePickerToTheirChips();
    void tabListsNameEveryOfferedPage_data();
    void tabListsNameEveryOfferedPage();

private:
    QTemporaryDir m_data;
    QTemporaryDir m_settings;
    SKUPickerData m_picked {};
};

void TestDemoData::initTestCase()
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
    QVERIFY(copyDemoData(m_data.path()));
    QCOMPARE(Global::InitializePrerequisites(QString(), m_data.path()), 0);
}

// Missing settings are read anew on every call: the demo carries each one its collections read
// at start-up, when the picker opens and on a roll, the schemes page's chip tooltips included.
void TestDemoData::noSettingMissingAtStartUpOrOnARoll()
{
    SKUPluginMainWindow dialog(&m_picked, nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* roller = dialog.mainWidget()->findChild<CardRollerWidget*>();
    QVERIFY(roller);
    for (const QUuid& collection : { Demo, Pastels }) {
        if (collection != Settings::uuidOfLastUsedCollection())
            emit roller->collectionSelectedInteractively(collection);
        QCOMPARE(Settings::uuidOfLastUsedCollection(), collection);
        dialog.repaint();
        emit roller->roll(DirectionForward);
        dialog.repaint();
        emit roller->roll(DirectionBackward);
        dialog.repaint();
    }
    dialog.close();
    QStringList missed = missedSettings();
    missed.removeDuplicates();
    for (const QString& miss : qAsConst(missed))
        qWarning().noquote() << "missing setting:" << miss;
    QVERIFY2(missed.isEmpty(), "the demo collections miss settings they read (listed above)");
}

void TestDemoData::chipToolTipsShowCodeAndName_data()
{
    QTest::addColumn<QUuid>("collection");
    QTest::addColumn<QPoint>("place"); // (page index, row index)
    QTest::addColumn<QStringList>("parts");
    QTest::newRow("demo chip") << Demo << QPoint(54, 3)
                               << QStringList { "ZV 054-3", "Lagoon 2C", "Interior" };
    QTest::newRow("made-to-order pastel chip")
        << Pastels << QPoint(7, 6) << QStringList { "PS 007-6", "Blush 1F", "Made to order" };
}

void TestDemoData::chipToolTipsShowCodeAndName()
{
    QFETCH(QUuid, collection);
    QFETCH(QPoint, place);
    QFETCH(QStringList, parts);
    DBManager::selectedCollectionChanged(collection);
    DB::ColorEntry chip;
    QCOMPARE(DBManager::GetColorEntryByPageAndRowIndex(collection, place.x(), place.y(), chip), 0);
    const QString tooltip = DBManager::BuildToolTipForColorEntry(collection, chip.id, true);
    for (const QString& part : parts)
        QVERIFY2(tooltip.contains(part), qPrintable(tooltip));
}

// The trends page lists colours that name a demo chip by its code and colours that are a demo
// chip's: each, dragged from the page onto the card roller, moves the picker to that chip.
void TestDemoData::trendColoursMoveThePickerToTheirChips()
{
    const QList<TrendToChip> trends = trendsToChips(m_data.path() + QLatin1Char('/') + Resources);
    QVERIFY(std::any_of(trends.cbegin(), trends.cend(), [](const TrendToChip& t) { return t.byCode; }));
    QVERIFY(std::any_of(trends.cbegin(), trends.cend(), [](const TrendToChip& t) { return !t.byCode; }));
    QVERIFY(std::any_of(
        trends.cbegin(), trends.cend(), [](const TrendToChip& t) { return t.chip.collection == Pastels; }));

    Settings::setUuidOfLastUsedCollection(Demo);
    DBManager::selectedCollectionChanged(Demo);
    MainWidget picker(Global::g_mainWidget, nullptr);
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    auto* roller = picker.findChild<CardRollerWidget*>();
    ColorTrendoraWidget page(nullptr);
    page.resize(565, 400);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    ColorTrendoraViewport* viewport = page.viewportContent();
    for (const TrendToChip& trend : trends) {
        const QRect square = viewport->chipAreas(trend.groupId).key(trend.entryId);
        QVERIFY(!square.isNull());
        QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, square.center());
        const QByteArray payload = viewport->dragPayload().toUtf8();
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, square.center());

        emit roller->collectionSelectedInteractively(Demo);
        emit roller->pageChangedInteractively(1);
        emit roller->rowChangedInteractively(1);
        QVERIFY(
            dropAt(roller, roller->colorPageRect(CardRollerWidget::ColorPagePosCurrent).center(), payload));
        QCOMPARE(Settings::uuidOfLastUsedCollection(), trend.chip.collection);
        QCOMPARE(
            QPoint(Settings::pageIndex(trend.chip.collection), Settings::rowIndex(trend.chip.collection)),
            trend.chip.place);
    }
}

// Each demo collection lists its tabs in "tab.bar.page", and a collection that lists them shows no
// page it leaves out: a page the table gains, offered by a demo collection, needs its word there.
void TestDemoData::tabListsNameEveryOfferedPage_data()
{
    QTest::addColumn<QUuid>("collection");
    QTest::newRow("demo collection") << Demo;
    QTest::newRow("Pastel Colours") << Pastels;
}

void TestDemoData::tabListsNameEveryOfferedPage()
{
    QFETCH(QUuid, collection);
    QVERIFY(!DBManager::GetSettingsEntries(collection, QStringLiteral("tab.bar.page")).isEmpty());
    TabBarPages listed;
    for (const TabBarPage page : CollectionSettings::tabBarPagesOrder(collection))
        listed |= page;
    QCOMPARE(listed.toInt(), CollectionSettings::availableTabBarPages(collection).toInt());
}

QTEST_MAIN(TestDemoData)
#include "tst_demodata.moc"
