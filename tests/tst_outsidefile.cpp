#include "inc/OutsideFile.h"

#include "support/PickedFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

using Quarel::OutsideFile;
using Status = OutsideFile::Status;

Q_DECLARE_METATYPE(OutsideFile::Status)

namespace {

constexpr qint64 Cap = 1000;

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class TestOutsideFile : public QObject
{
    Q_OBJECT

private slots:
    void kinds_data();
    void kinds();
};

// Each kind of thing a user can pick in a file dialog or leave in a folder. None may block the
// reading thread, and none is created by the read.
void TestOutsideFile::kinds_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<Status>("status");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("regular file") << "file" << Status::Read << QByteArray("<palette/>");
    QTest::newRow("empty file") << "empty" << Status::Read << QByteArray();
    QTest::newRow("exactly at the cap") << "at-cap" << Status::Read << QByteArray(Cap, 'x');
    QTest::newRow("one byte over the cap") << "over-cap" << Status::TooLarge << QByteArray();
    QTest::newRow("sparse file far over the cap") << "sparse" << Status::TooLarge << QByteArray();
    QTest::newRow("link to a regular file") << "link" << Status::Read << QByteArray("<palette/>");
    QTest::newRow("missing") << "missing" << Status::Missing << QByteArray();
    QTest::newRow("dangling link") << "dangling" << Status::Missing << QByteArray();
    QTest::newRow("empty path") << "empty-path" << Status::Missing << QByteArray();
    QTest::newRow("folder") << "folder" << Status::NotRegular << QByteArray();
    QTest::newRow("named pipe without a writer") << "fifo" << Status::NotRegular << QByteArray();
    QTest::newRow("link to /dev/zero") << "zero" << Status::NotRegular << QByteArray();
    QTest::newRow("character device") << "null" << Status::NotRegular << QByteArray();
}

void TestOutsideFile::kinds()
{
    QFETCH(QString, kind);
    QFETCH(Status, status);
    QFETCH(QByteArray, bytes);

    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("picked"));
    const QString target = dir.filePath(QStringLiteral("target"));
    if (kind == "file" || kind == "empty" || kind == "at-cap") {
        QVERIFY(writeFile(path, bytes));
    } else if (kind == "over-cap") {
        QVERIFY(writeFile(path, QByteArray(Cap + 1, 'x')));
    } else if (kind == "sparse") {
        QVERIFY(makePickedFile(PickedFile::Sparse, path, QByteArray(), qint64(1) << 40));
    } else if (kind == "link") {
        QVERIFY(writeFile(target, bytes));
        QVERIFY(QFile::link(target, path));
    } else if (kind == "dangling") {
        QVERIFY(QFile::link(target, path));
    } else if (kind == "empty-path") {
        path.clear();
    } else if (kind == "folder") {
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("picked")));
    } else if (kind == "fifo") {
        QVERIFY(makePickedFile(PickedFile::Pipe, path));
    } else if (kind == "zero") {
        QVERIFY(makePickedFile(PickedFile::Zero, path));
    } else if (kind == "null") {
        path = QStringLiteral("/dev/null");
    }

    QElapsedTimer clock;
    clock.start();
    const OutsideFile::Contents contents = OutsideFile::read(path, Cap);
    QVERIFY2(clock.elapsed() < 5000, "the read blocked");
    QCOMPARE(contents.status, status);
    QCOMPARE(contents.bytes, bytes);
    QCOMPARE(contents.reason.isEmpty(), status == Status::Read);
    if (kind == "missing")
        QVERIFY(!QFileInfo::exists(path));
}

QTEST_GUILESS_MAIN(TestOutsideFile)
#include "tst_outsidefile.moc"
