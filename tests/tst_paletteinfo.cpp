// The palette-info tool, run as a user runs it.

#include "collectionbuilder/CollectionBuilder.h"
#include "support/TestFolder.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using Quarel::Tools::CollectionBuilder;

namespace {

const QUuid Alpha(QStringLiteral("{a1000000-0000-0000-0000-0000000000a1}"));

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

Run runTool(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(PALETTE_INFO_PATH), arguments);
    Run run;
    if (!process.waitForFinished(30000))
        return run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

} // namespace

class TestPaletteInfo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void printsAnAcceptedFile();
    void reportsWhyAFileIsRejected_data();
    void reportsWhyAFileIsRejected();
    void usage();

private:
    TestFolder m_folder;
    QTemporaryDir m_files;
};

// Alpha: card 10 at page index 3 with chip 101 (row 1, "A-1", named "Sky").
void TestPaletteInfo::initTestCase()
{
    CollectionBuilder builder(m_folder.databasePath(QStringLiteral("a.db")));
    builder.addSystemWideCollection();
    builder.addCollection(1, Alpha, QStringLiteral("Alpha"), 1, QStringLiteral("ALPHA-SYS"));
    builder.enableCollection(1);
    CollectionBuilder::Page page;
    page.id = 10;
    page.pageIndex = 3;
    builder.addPage(page);
    builder.mapPage(1, 10);
    CollectionBuilder::Row row;
    row.id = 101;
    row.pageId = 10;
    row.rowIndex = 1;
    row.code = QStringLiteral("A-1");
    row.names = QStringList { QStringLiteral("Sky") };
    builder.addRow(row);
    QVERIFY2(builder.isOk(), qPrintable(builder.lastError()));
}

void TestPaletteInfo::printsAnAcceptedFile()
{
    const QString path = m_files.filePath(QStringLiteral("mine.palette"));
    QVERIFY(writeFile(path,
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<velk-palette version=\"3.0\" system=\"multi-collection\"><description>Hall</description>"
        "<chips><chip row=\"1\" col=\"4\"><entry uuid-of-collection=\"{a1000000-0000-0000-0000-"
        "0000000000a1}\" page-index=\"3\" row-index=\"1\" color-code=\"a-1\"/></chip>"
        "<chip row=\"2\" col=\"0\"><entry uuid-of-collection=\"{a1000000-0000-0000-0000-"
        "0000000000a1}\" page-index=\"3\" row-index=\"2\" color-code=\"A-2\"/></chip></chips>"
        "</velk-palette>\n"));
    const Run run = runTool({ QStringLiteral("--data"), m_folder.root(), path });
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out,
        QStringLiteral("version: 3.0\n"
                       "system: multi-collection\n"
                       "description: Hall\n"
                       "chips:\n"
                       "  row 1, column 4: Alpha : A-1 - Sky "
                       "(ItemIndex({a1000000-0000-0000-0000-0000000000a1},10,101))\n"
                       "  row 2, column 0: not found (A-2)\n"));
}

void TestPaletteInfo::reportsWhyAFileIsRejected_data()
{
    QTest::addColumn<QByteArray>("bytes"); // null: no file
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << QByteArray() << "no such file";
    QTest::newRow("not XML") << QByteArray("Alpha : A-1\n") << "not well-formed XML";
    QTest::newRow("version") << QByteArray("<velk-palette version=\"3.1\" system=\"multi-collection\"/>")
                             << "version 3.1 is not read";
    QTest::newRow("unknown system") << QByteArray("<velk-palette version=\"2.0\" system=\"OTHER\"/>")
                                    << "no installed collection has system id OTHER";
}

void TestPaletteInfo::reportsWhyAFileIsRejected()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    const QString path = m_files.filePath(QStringLiteral("%1.palette").arg(QTest::currentDataTag()));
    if (!bytes.isNull())
        QVERIFY(writeFile(path, bytes));
    const Run run = runTool({ QStringLiteral("--data"), m_folder.root(), path });
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.out.isEmpty());
    // Parse errors may come first, on the debug output.
    QVERIFY2(
        run.err.endsWith(QStringLiteral("palette-info: %1: %2\n").arg(path, reason)), qPrintable(run.err));
}

void TestPaletteInfo::usage()
{
    const Run run = runTool({});
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.err.contains(QLatin1String("file")));
}

QTEST_GUILESS_MAIN(TestPaletteInfo)
#include "tst_paletteinfo.moc"
