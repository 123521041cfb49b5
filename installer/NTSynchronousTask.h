#pragma once

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QStringList>
#include <optional>

namespace Quarel {

// Runs one external command to its end and hands back everything it wrote to standard output and
// standard error (one merged stream). The calling thread keeps serving its own event loop, waking at
// least once a second, while the command runs; output is held in memory until the end.
class NTSynchronousTask : public QObject
{
    Q_OBJECT
public:
    // Answered when the command could not be launched or the run was interrupted by an exception.
    static constexpr int FailureStatus = -32000;

    // The command's output when it ended with status 0; nothing otherwise.
    static std::optional<QByteArray> task(const QString& launchPath, const QString& directory,
        const QStringList& arguments, const std::optional<QByteArray>& input);
    // The command's status (FailureStatus when it could not run); its output, whatever the status, is
    // stored through `output` when that is not null (nothing when it never ran).
    static int task(const QString& launchPath, const QString& directory, const QStringList& arguments,
        const std::optional<QByteArray>& input, std::optional<QByteArray>* output);

    NTSynchronousTask();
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
    void taskOutputAvailable();
    void taskDidTerminate(int exitCode, QProcess::ExitStatus exitStatus);
    void taskFailedToStart(QProcess::ProcessError error);

    QProcess* m_task = nullptr;
    std::optional<QByteArray> m_output;
    bool m_done = false;
    bool m_terminated = false;
    int m_result = 0;
};

} // namespace Quarel
