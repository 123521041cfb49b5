/*
 * Runs a command to its end from a blocking call while the calling thread's event loop keeps
 * turning. The static functions build a runner, call run() once and read its result; an exception
 * becomes a failure status. Inside run(), QProcess signals drive the slots: output gathers in
 * chunks, and the finished signal joins them, sets the result and lets the wait loop end. A passed
 * limit kills the process group but still waits for that signal, after which run() discards the
 * output.
 */
#include "installer/NTSynchronousTask.h"

#include "installer/TaskCancellation.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <csignal>
#include <exception>
#include <unistd.h>

namespace Quarel {

namespace {
// Longest sleep of the wait loop: a command that stays silent raises no events, so its deadline is
// noticed up to about a second late.
constexpr int WaitSliceMilliseconds = 1000;
} // namespace

std::optional<QByteArray> NTSynchronousTask::task(const QString& launchPath, const QString& directory,
    const QStringList& arguments, const std::optional<QByteArray>& input, const Limits& limits,
    TaskCancellation* cancellation)
{
    std::optional<QByteArray> output;
    if (task(launchPath, directory, arguments, input, &output, limits, cancellation) != 0)
        return std::nullopt;
    return output;
}

int NTSynchronousTask::task(const QString& launchPath, const QString& directory, const QStringList& arguments,
    const std::optional<QByteArray>& input, std::optional<QByteArray>* output, const Limits& limits,
    TaskCancellation* cancellation)
{
    if (output)
        output->reset();
    try {
        NTSynchronousTask runner(limits, cancellation);
        runner.run(launchPath, directory, arguments, input);
        if (output)
            *output = runner.output();
        return runner.result();
    } catch (const std::exception&) {
        if (output)
            output->reset();
        return FailureStatus;
    }
}

NTSynchronousTask::NTSynchronousTask(const Limits& limits, TaskCancellation* cancellation)
    : m_limits(limits)
    , m_cancellation(cancellation)
    , m_task(new QProcess(this))
{
    m_task->setProcessChannelMode(QProcess::MergedChannels);
    // A group of its own, so that whatever the command starts can be ended with it.
    m_task->setChildProcessModifier([] { ::setpgid(0, 0); });
    connect(m_task, &QProcess::readyReadStandardOutput, this, &NTSynchronousTask::collectOutput);
    connect(m_task, &QProcess::finished, this, &NTSynchronousTask::taskDidTerminate);
    connect(m_task, &QProcess::errorOccurred, this, &NTSynchronousTask::taskFailedToStart);
}

NTSynchronousTask::~NTSynchronousTask()
{
    // run() returns only once the command has ended or failed to start, so a process still alive
    // here means an exception left run() early.
    if (m_task->state() != QProcess::NotRunning) {
        endProcessGroup();
        m_task->waitForFinished();
    }
}

void NTSynchronousTask::run(const QString& launchPath, const QString& directory, const QStringList& arguments,
    const std::optional<QByteArray>& input)
{
    if (!directory.isNull())
        m_task->setWorkingDirectory(directory);
    m_task->setProgram(launchPath);
    m_task->setArguments(arguments);

    // Stays false both when the launch fails and when a cancellation keeps the launch from being
    // called, so one check covers the two.
    bool started = false;
    const auto start = [this, &started] {
        started = launch();
        return m_processGroup;
    };
    if (m_cancellation)
        m_cancellation->startUnlessCancelled(start);
    else
        start();
    if (!started) {
        m_result = FailureStatus;
        return;
    }
    if (input)
        m_task->write(*input);
    // Always close: a command that reads its standard input must see its end.
    m_task->closeWriteChannel();

    QTimer slice;
    slice.start(WaitSliceMilliseconds);
    const QDeadlineTimer deadline(m_limits.time);
    QEventLoop loop;
    while (!(m_done && m_terminated)) {
        if (!m_endedAtLimit && deadline.hasExpired())
            endAtLimit();
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    }
    // What the command left running in its group (its leader is gone) goes with it.
    endProcessGroup();
    if (m_cancellation)
        m_cancellation->finished();
    // The finished slot has stored an output and an exit status even for a killed command; both
    // are replaced here.
    if (m_endedAtLimit || wasCancelled()) {
        m_output.reset();
        m_result = FailureStatus;
    }
}

bool NTSynchronousTask::launch()
{
    m_task->start(QIODevice::ReadWrite);
    if (!m_task->waitForStarted(-1))
        return false;
    // The child made itself a group leader before exec, so its process id is also its group's id.
    m_processGroup = m_task->processId();
    return true;
}

bool NTSynchronousTask::wasCancelled() const
{
    return m_cancellation && m_cancellation->isCancelled();
}

// Read as it comes, so that the process's own buffer stays small, and kept in the chunks read (no
// buffer grown by copying); past the bound, read and dropped until the command has ended.
void NTSynchronousTask::collectOutput()
{
    const QByteArray chunk = m_task->readAll();
    if (m_endedAtLimit || chunk.isEmpty())
        return;
    m_collected.append(chunk);
    m_collectedBytes += chunk.size();
    // Exactly the bound is allowed: with 100 bytes, chunks of 60 and 40 pass, and one byte more
    // ends the command.
    if (m_collectedBytes > m_limits.outputBytes)
        endAtLimit();
}

void NTSynchronousTask::endAtLimit()
{
    m_endedAtLimit = true;
    m_collected.clear();
    m_collectedBytes = 0;
    endProcessGroup();
}

void NTSynchronousTask::endProcessGroup()
{
    // A negative id signals the whole group. Without the check, an id of 0 would signal the
    // caller's own group.
    if (m_processGroup > 0)
        ::kill(-pid_t(m_processGroup), SIGKILL);
    m_task->kill();
}

void NTSynchronousTask::taskOutputAvailable()
{
    collectOutput();
    m_output = m_collected.join();
    m_collected.clear();
    m_done = true;
}

void NTSynchronousTask::taskDidTerminate(int exitCode, QProcess::ExitStatus exitStatus)
{
    // Whatever the command left in the pipe has been read by now.
    taskOutputAvailable();
    // A command ended by a signal must not look successful: code 9 is kept, but 0 becomes
    // FailureStatus.
    if (exitStatus == QProcess::CrashExit)
        m_result = exitCode != 0 ? exitCode : FailureStatus;
    else
        m_result = exitCode;
    m_terminated = true;
}

void NTSynchronousTask::taskFailedToStart(QProcess::ProcessError error)
{
    // Other errors, such as a crash, are left to taskDidTerminate(), which has the exit code.
    if (error == QProcess::FailedToStart)
        m_result = FailureStatus;
}

} // namespace Quarel
