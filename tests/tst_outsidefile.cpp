#include "inc/OutsideFile.h"

#include "support/PickedFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <optional>
#include <unistd.h>

using Quarel::OutsideFile;
using Status = OutsideFile::Status;

Q_DECLARE_METATYPE(OutsideFile::Status)

namespace {

constexpr qint64 Cap = 1000;
// Far longer than any read of these fixtures takes, even under a sanitizer.
constexpr std::chrono::seconds ReadBound(5);
constexpr std::chrono::milliseconds UnblockRetry(100);

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Runs `read` on a thread of its own. When it has not returned within the bound, writers are opened
// on `path` until it does (ending an open that waits for a named pipe's writer, or a read that
// waits for its data), and nothing is returned.
std::optional<OutsideFile::Contents> readWithinBound(
    const QString& path, const std::function<OutsideFile::Contents()>& read)
{
    std::future<OutsideFile::Contents> pending = std::async(std::launch::async, read);
    if (pending.wait_for(ReadBound) == std::future_status::ready)
        return pending.get();
    const QByteArray native = QFile::encodeName(path);
    while (pending.wait_for(UnblockRetry) != std::future_status::ready) {
        const int writer = ::open(native.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0)
            ::close(writer);
    }
    return std::nullopt;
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
// reading thread, and none is created by the read. Each is also given to the read's second half
// alone, as a path swapped for it after the read looked: the open must not block, and what was
// opened is checked again.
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
    QTest::newRow("a file where a folder should be") << "under-file" << Status::Missing << QByteArray();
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
    } else if (kind == "under-file") {
        QVERIFY(writeFile(target, bytes));
        path = target + QStringLiteral("/picked");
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

    const QList<std::pair<const char*, std::function<OutsideFile::Contents()>>> steps {
        { "read", [&path] { return OutsideFile::read(path, Cap); } },
        { "swapped after the look", [&path] { return OutsideFile::readOpened(path, Cap); } },
    };
    for (const auto& [step, read] : steps) {
        const std::optional<OutsideFile::Contents> contents = readWithinBound(path, read);
        QVERIFY2(contents, qPrintable(QStringLiteral("%1 blocked").arg(QLatin1String(step))));
        QCOMPARE(contents->status, status);
        QCOMPARE(contents->bytes, bytes);
        QCOMPARE(contents->reason.isEmpty(), status == Status::Read);
    }
    if (kind == "missing")
        QVERIFY(!QFileInfo::exists(path));
}

QTEST_GUILESS_MAIN(TestOutsideFile)
#include "tst_outsidefile.moc"
