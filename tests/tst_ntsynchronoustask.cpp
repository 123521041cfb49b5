#include "installer/NTSynchronousTask.h"
#include "installer/TaskCancellation.h"

#include "support/InstallerFixture.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>
#include <chrono>
#include <csignal>
#include <limits>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

using namespace std::chrono_literals;
using Quarel::NTSynchronousTask;
using Quarel::TaskCancellation;

namespace {
const QString Shell = QStringLiteral("/bin/sh");
// Far beyond what the runs below need on a loaded or sanitized machine: a run still going then has a
// fault of its own, which the test reports instead of leaving it to CTest's time-out.
constexpr auto RunBound = 30s;
// The same for a process to start or end (a failing QTRY waits twice as long again).
constexpr int ProcessBoundMilliseconds = 10000;
constexpr auto WatchInterval = 100ms;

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

qint64 residentKilobytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    return statm.readAll().split(' ').value(1).toLongLong() * sysconf(_SC_PAGESIZE) / 1024;
}

// A shell script run through the runner on a worker thread, as the pane runs its tools. The script
// writes its pid, its process group's id, to `groupFile` first: whatever is still running when the
// object goes is cancelled and its group killed, so a failed check leaves nothing behind.
class WorkerRun
{
public:
    WorkerRun(const QString& text, const QString& groupFile, const NTSynchronousTask::Limits& limits = {})
        : m_groupFile(groupFile)
        , m_thread(QThread::create([this, text, limits] {
            status = NTSynchronousTask::task(
                Shell, QString(), script(text), std::nullopt, &output, limits, &cancellation);
        }))
    {
        m_thread->start();
    }

    ~WorkerRun()
    {
        cancellation.cancel();
        if (const qint64 group = this->group(); group > 0)
            ::kill(-pid_t(group), SIGKILL);
        m_thread->wait();
    }

    qint64 group() const { return InstallerFixture::readProcessGroup(m_groupFile); }

    // Empty when the run ended within `bound` without growing this process by more than
    // `growthKilobytes` on the way; else what went wrong.
    QString waitFor(
        std::chrono::milliseconds bound, qint64 growthKilobytes = std::numeric_limits<qint64>::max())
    {
        const QDeadlineTimer deadline(bound);
        const qint64 resident = residentKilobytes();
        while (!m_thread->wait(QDeadlineTimer(WatchInterval))) {
            if (deadline.hasExpired())
                return QStringLiteral("still running after %1 ms").arg(bound.count());
            if (residentKilobytes() - resident > growthKilobytes)
                return QStringLiteral("grew by more than %1 kB while running").arg(growthKilobytes);
        }
        return QString();
    }

    TaskCancellation cancellation;
    int status = 0;
    // The runner must reset it.
    std::optional<QByteArray> output = QByteArray("stale");

private:
    QString m_groupFile;
    std::unique_ptr<QThread> m_thread;
};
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
    void cancelEndsTheWholeGroupAtOnce();
    void leftoversOfAnEndedCommandAreEnded();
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
// times that in memory, whether on the way or at the peak.
void TestNTSynchronousTask::endlessOutputIsCutOff()
{
    QTemporaryDir dir;
    const qint64 growthBound = 4 * NTSynchronousTask::Limits().outputBytes / 1024;
    const qint64 before = peakMemoryKilobytes();
    WorkerRun run(QStringLiteral("echo $$ > '%1'; exec cat /dev/zero").arg(dir.filePath("group")),
        dir.filePath("group"));
    const QString overrun = run.waitFor(RunBound, growthBound);
    QVERIFY2(overrun.isEmpty(), qPrintable(overrun));
    QCOMPARE(run.status, NTSynchronousTask::FailureStatus);
    QVERIFY(!run.output.has_value());
    const qint64 grownKilobytes = peakMemoryKilobytes() - before;
    QVERIFY2(grownKilobytes < growthBound, qPrintable(QStringLiteral("grew %1 kB").arg(grownKilobytes)));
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
    WorkerRun run(
        QStringLiteral("echo $$ > '%1'; sleep 1000 & echo $! >> '%1'; echo started; wait").arg(pids), pids,
        limits);
    const QString overrun = run.waitFor(RunBound);
    QVERIFY2(overrun.isEmpty(), qPrintable(overrun));
    QCOMPARE(run.status, NTSynchronousTask::FailureStatus);
    QVERIFY(!run.output.has_value());
    QFile file(pids);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> started = file.readAll().split('\n');
    QCOMPARE(started.size(), 3); // the shell, the background sleep, the final line end
    for (const QByteArray& pid : started.mid(0, 2))
        QTRY_VERIFY2(hasEnded(pid.toLongLong()), pid.constData());
}

// Cancelled from another thread (the pane going away), a tool that ignores SIGTERM and whose child
// holds the output pipe ends at once with its whole group, well before the time limit; the run counts
// as one without output, and once cancelled nothing else starts.
void TestNTSynchronousTask::cancelEndsTheWholeGroupAtOnce()
{
    QTemporaryDir dir;
    const QString groupFile = dir.filePath(QStringLiteral("group"));
    WorkerRun run(InstallerFixture::stubbornToolScript(groupFile), groupFile);
    QTRY_VERIFY_WITH_TIMEOUT(run.group() > 0, ProcessBoundMilliseconds);
    run.cancellation.cancel();
    const QString overrun = run.waitFor(RunBound);
    QVERIFY2(overrun.isEmpty(), qPrintable(overrun));
    QCOMPARE(run.status, NTSynchronousTask::FailureStatus);
    QVERIFY(!run.output.has_value());
    QTRY_VERIFY_WITH_TIMEOUT(InstallerFixture::processGroupEnded(run.group()), ProcessBoundMilliseconds);

    const QString marker = dir.filePath(QStringLiteral("started"));
    QCOMPARE(NTSynchronousTask::task(Shell, QString(), script(QStringLiteral("touch '%1'").arg(marker)),
                 std::nullopt, nullptr, {}, &run.cancellation),
        NTSynchronousTask::FailureStatus);
    QVERIFY(!QFileInfo::exists(marker));
}

// A tool that ends but leaves a process behind in its group (here one holding the output pipe): the
// process is ended with the run.
void TestNTSynchronousTask::leftoversOfAnEndedCommandAreEnded()
{
    const std::optional<QByteArray> output
        = NTSynchronousTask::task(Shell, QString(), script("sleep 1000 & echo $$"), std::nullopt);
    QVERIFY(output.has_value());
    const qint64 group = output->trimmed().toLongLong();
    QVERIFY(group > 0);
    const auto cleanup = qScopeGuard([group] { ::kill(-pid_t(group), SIGKILL); });
    QTRY_VERIFY_WITH_TIMEOUT(InstallerFixture::processGroupEnded(group), ProcessBoundMilliseconds);
}

QTEST_GUILESS_MAIN(TestNTSynchronousTask)
#include "tst_ntsynchronoustask.moc"
