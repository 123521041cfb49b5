#include "installer/NTSynchronousTask.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>
#include <csignal>
#include <sys/resource.h>

using Quarel::NTSynchronousTask;

namespace {
const QString Shell = QStringLiteral("/bin/sh");
QStringList script(const QString& text)
{
    return { QStringLiteral("-c"), text };
}

// Whether the process has ended (gone, or a zombie nobody has reaped yet).
bool hasEnded(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray fields = stat.readAll();
    return fields.mid(fields.lastIndexOf(')') + 2, 1) == "Z";
}

qint64 peakMemoryKilobytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}
} // namespace

class TestNTSynchronousTask : public QObject
{
    Q_OBJECT
private slots:
    void statusAndOutput_data();
    void statusAndOutput();
    void outputOnlyOnSuccess();
    void missingProgram();
    void workingFolder();
    void outputAndInputLargerThanPipeBuffer();
    void callerEventLoopKeepsRunning();
    void runsOnAWorkerThread();
    void outputBound_data();
    void outputBound();
    void endlessOutputIsCutOff();
    void timeLimitEndsTheWholeGroup();
};

void TestNTSynchronousTask::statusAndOutput_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<std::optional<QByteArray>>("input");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("output");

    const std::optional<QByteArray> noInput;
    QTest::newRow("stdout and stderr share one stream")
        << script("printf 'out\\n'; printf 'err\\n' >&2; printf 'out2\\n'") << noInput << 0
        << QByteArray("out\nerr\nout2\n");
    QTest::newRow("stderr only") << script("printf 'only err' >&2") << noInput << 0 << QByteArray("only err");
    QTest::newRow("input then end of file")
        << script("cat; printf '|eof'") << std::optional<QByteArray>("line 1\nline 2") << 0
        << QByteArray("line 1\nline 2|eof");
    QTest::newRow("reads stdin without input")
        << script("cat; printf 'eof'") << noInput << 0 << QByteArray("eof");
    QTest::newRow("exit status") << script("printf 'partial'; exit 3") << noInput << 3
                                 << QByteArray("partial");
    QTest::newRow("crash gives the signal")
        << script("printf 'before'; kill -SEGV $$") << noInput << int(SIGSEGV) << QByteArray("before");
}

void TestNTSynchronousTask::statusAndOutput()
{
    QFETCH(QStringList, arguments);
    QFETCH(std::optional<QByteArray>, input);
    QFETCH(int, status);
    QFETCH(QByteArray, output);

    std::optional<QByteArray> got;
    QCOMPARE(NTSynchronousTask::task(Shell, QString(), arguments, input, &got), status);
    QVERIFY(got.has_value());
    QCOMPARE(*got, output);
}

void TestNTSynchronousTask::outputOnlyOnSuccess()
{
    const auto success = NTSynchronousTask::task(Shell, QString(), script("printf 'fine'"), std::nullopt);
    QVERIFY(success.has_value());
    QCOMPARE(*success, QByteArray("fine"));

    const auto empty = NTSynchronousTask::task(Shell, QString(), script("true"), std::nullopt);
    QVERIFY(empty.has_value());
    QVERIFY(empty->isEmpty());

    QVERIFY(!NTSynchronousTask::task(Shell, QString(), script("printf 'written'; exit 1"), std::nullopt));
    QVERIFY(!NTSynchronousTask::task(Shell, QString(), script("kill -KILL $$"), std::nullopt));
}

void TestNTSynchronousTask::missingProgram()
{
    const QString missing = QStringLiteral("/nonexistent/folder/tool");
    QVERIFY(!NTSynchronousTask::task(missing, QString(), {}, std::nullopt));

    std::optional<QByteArray> output = QByteArray("stale");
    QCOMPARE(NTSynchronousTask::task(missing, QString(), {}, QByteArray("input"), &output),
        NTSynchronousTask::FailureStatus);
    QVERIFY(!output.has_value());

    QTemporaryDir dir;
    const QString notExecutable = dir.filePath(QStringLiteral("plain.txt"));
    QFile file(notExecutable);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\necho hi\n");
    file.close();
    QCOMPARE(NTSynchronousTask::task(notExecutable, QString(), {}, std::nullopt, nullptr),
        NTSynchronousTask::FailureStatus);
}

void TestNTSynchronousTask::workingFolder()
{
    QTemporaryDir dir;
    const QString canonical = QDir(dir.path()).canonicalPath();
    auto output = NTSynchronousTask::task(Shell, dir.path(), script("pwd -P"), std::nullopt);
    QVERIFY(output.has_value());
    QCOMPARE(QString::fromUtf8(*output).trimmed(), canonical);

    output = NTSynchronousTask::task(Shell, QString(), script("pwd -P"), std::nullopt);
    QVERIFY(output.has_value());
    QCOMPARE(QString::fromUtf8(*output).trimmed(), QDir::current().canonicalPath());
}

void TestNTSynchronousTask::outputAndInputLargerThanPipeBuffer()
{
    constexpr int Size = 3 * 1024 * 1024;
    auto output = NTSynchronousTask::task(Shell, QString(),
        script(QStringLiteral("head -c %1 /dev/zero | tr '\\0' x").arg(Size)), std::nullopt);
    QVERIFY(output.has_value());
    QCOMPARE(output->size(), Size);
    QCOMPARE(output->count('x'), Size);

    // Input and output both far beyond a pipe's buffer: neither side may wait for the other.
    QByteArray input(Size, 'y');
    output = NTSynchronousTask::task(QStringLiteral("/bin/cat"), QString(), {}, input);
    QVERIFY(output.has_value());
    QCOMPARE(*output, input);
}

void TestNTSynchronousTask::callerEventLoopKeepsRunning()
{
    int ticks = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, this, [&] { ++ticks; });
    timer.start(50);
    const auto output
        = NTSynchronousTask::task(Shell, QString(), script("sleep 1; printf done"), std::nullopt);
    QCOMPARE(output.value_or(QByteArray()), QByteArray("done"));
    QVERIFY2(ticks >= 5, qPrintable(QStringLiteral("only %1 timer ticks while the command ran").arg(ticks)));
}

void TestNTSynchronousTask::runsOnAWorkerThread()
{
    std::optional<QByteArray> output;
    int status = -1;
    QThread* thread = QThread::create([&] {
        status = NTSynchronousTask::task(
            Shell, QString(), script("printf 'from thread'"), std::nullopt, &output);
    });
    thread->start();
    QVERIFY(thread->wait(30000));
    delete thread;
    QCOMPARE(status, 0);
    QCOMPARE(output.value_or(QByteArray()), QByteArray("from thread"));
}

void TestNTSynchronousTask::outputBound_data()
{
    QTest::addColumn<int>("bytes");
    QTest::addColumn<bool>("kept");
    constexpr int Limit = 1024 * 1024;
    QTest::newRow("at the bound") << Limit << true;
    QTest::newRow("one byte past it") << Limit + 1 << false;
}

// Output up to the bound is handed back; one byte more and the source gives nothing.
void TestNTSynchronousTask::outputBound()
{
    QFETCH(int, bytes);
    QFETCH(bool, kept);
    NTSynchronousTask::Limits limits;
    limits.outputBytes = 1024 * 1024;
    std::optional<QByteArray> output;
    const int status = NTSynchronousTask::task(Shell, QString(),
        script(QStringLiteral("head -c %1 /dev/zero").arg(bytes)), std::nullopt, &output, limits);
    QCOMPARE(status, kept ? 0 : NTSynchronousTask::FailureStatus);
    QCOMPARE(output.has_value(), kept);
    if (kept)
        QCOMPARE(output->size(), bytes);
}

// A tool that never stops writing: cut off at the default bound, without holding more than a few
// times that in memory.
void TestNTSynchronousTask::endlessOutputIsCutOff()
{
    const qint64 before = peakMemoryKilobytes();
    std::optional<QByteArray> output = QByteArray("stale");
    QCOMPARE(NTSynchronousTask::task(QStringLiteral("/bin/cat"), QString(), { QStringLiteral("/dev/zero") },
                 std::nullopt, &output),
        NTSynchronousTask::FailureStatus);
    QVERIFY(!output.has_value());
    const qint64 grownMegabytes = (peakMemoryKilobytes() - before) / 1024;
    QVERIFY2(grownMegabytes < 4 * NTSynchronousTask::Limits().outputBytes / (1024 * 1024),
        qPrintable(QStringLiteral("grew %1 MB").arg(grownMegabytes)));
}

// A tool that never ends, and a process it started in the background: both are ended at the time
// limit, and the run counts as one without output. The limit leaves the shell time to write both
// pids on a loaded or sanitized run.
void TestNTSynchronousTask::timeLimitEndsTheWholeGroup()
{
    QTemporaryDir dir;
    const QString pids = dir.filePath(QStringLiteral("pids"));
    NTSynchronousTask::Limits limits;
    limits.time = std::chrono::seconds(2);
    QElapsedTimer clock;
    clock.start();
    std::optional<QByteArray> output;
    const int status = NTSynchronousTask::task(Shell, QString(),
        script(QStringLiteral("echo $$ > '%1'; sleep 1000 & echo $! >> '%1'; echo started; wait").arg(pids)),
        std::nullopt, &output, limits);
    QCOMPARE(status, NTSynchronousTask::FailureStatus);
    QVERIFY(!output.has_value());
    QVERIFY2(clock.elapsed() < 30000, "the run was not ended");
    QFile file(pids);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> started = file.readAll().split('\n');
    QCOMPARE(started.size(), 3); // the shell, the background sleep, the final line end
    for (const QByteArray& pid : started.mid(0, 2))
        QTRY_VERIFY2(hasEnded(pid.toLongLong()), pid.constData());
}

QTEST_GUILESS_MAIN(TestNTSynchronousTask)
#include "tst_ntsynchronoustask.moc"
