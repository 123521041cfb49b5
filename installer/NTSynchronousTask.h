#pragma once

#include "inc/OutsideFileLimits.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QObject>
#include <QProcess>
#include <QStringList>
#include <chrono>
#include <optional>

namespace Quarel {

class TaskCancellation;

// What a command run by NTSynchronousTask may write and how long it may run: by default the caps
// on a system tool, far above any real listing or run.
struct CommandLimits
{
    qint64 outputBytes = OutsideFileLimits::ToolOutputBytes;
    std::chrono::milliseconds time = OutsideFileLimits::ToolTime;
};

// Runs one external command to its end and hands back everything it wrote to standard output and
// standard error (one merged stream). The calling thread keeps serving its own event loop, waking at
// least once a second, while the command runs; output is held in memory until the end, up to a bound.
// The command runs in a process group of its own: a command that writes more than the bound, runs
// longer than the time limit or is cancelled is ended with every process of its group, and counts as
// one that could not run (FailureStatus, no output). Whatever is left of the group when the command
// ends (a process it started in the background) is ended too.
class NTSynchronousTask : public QObject
{
    Q_OBJECT
public:
    // Answered when the command could not be launched, was ended at a limit or cancelled, or the run
    // was interrupted by an exception.
    static constexpr int FailureStatus = -32000;

    using Limits = CommandLimits;

    // The command's output when it ended with status 0; nothing otherwise. A command is not started
    // once `cancellation` (when given) has been cancelled.
    static std::optional<QByteArray> task(const QString& launchPath, const QString& directory,
        const QStringList& arguments, const std::optional<QByteArray>& input, const Limits& limits = Limits(),
        TaskCancellation* cancellation = nullptr);
    // The command's status (FailureStatus when it could not run); its output, whatever the status, is
    // stored through `output` when that is not null (nothing when it never ran or was ended at a limit).
    static int task(const QString& launchPath, const QString& directory, const QStringList& arguments,
        const std::optional<QByteArray>& input, std::optional<QByteArray>* output,
        const Limits& limits = Limits(), TaskCancellation* cancellation = nullptr);

    explicit NTSynchronousTask(const Limits& limits = Limits(), TaskCancellation* cancellation = nullptr);
    ~NTSynchronousTask() override;

    // Runs the command once. A null `directory` keeps the calling process's current folder. The
    // command's standard input gets `input`, when given, and is closed after it.
    void run(const QString& launchPath, const QString& directory, const QStringList& arguments,
        const std::optional<QByteArray>& input);

    QProcess* task() const { return m_task; }
    const std::optional<QByteArray>& output() const { return m_output; }
    bool done() const { return m_done; }
    int result() const { return m_result; }

private:
    bool launch();
    bool wasCancelled() const;
    void collectOutput();
    void endAtLimit();
    void endProcessGroup();
    void taskOutputAvailable();
    void taskDidTerminate(int exitCode, QProcess::ExitStatus exitStatus);
    void taskFailedToStart(QProcess::ProcessError error);

    Limits m_limits;
    TaskCancellation* m_cancellation;
    QProcess* m_task = nullptr;
    qint64 m_processGroup = 0;
    QByteArrayList m_collected;
    qint64 m_collectedBytes = 0;
    std::optional<QByteArray> m_output;
    bool m_done = false;
    bool m_terminated = false;
    bool m_endedAtLimit = false;
    int m_result = 0;
};

} // namespace Quarel
