#include "installer/NTSynchronousTask.h"

#include <QEventLoop>
#include <QTimer>
#include <exception>

namespace Quarel {

namespace {
constexpr int WaitSliceMilliseconds = 1000;
} // namespace

std::optional<QByteArray> NTSynchronousTask::task(const QString& launchPath, const QString& directory,
    const QStringList& arguments, const std::optional<QByteArray>& input)
{
    std::optional<QByteArray> output;
    if (task(launchPath, directory, arguments, input, &output) != 0)
        return std::nullopt;
    return output;
}

int NTSynchronousTask::task(const QString& launchPath, const QString& directory, const QStringList& arguments,
    const std::optional<QByteArray>& input, std::optional<QByteArray>* output)
{
    if (output)
        output->reset();
    try {
        NTSynchronousTask runner;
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

NTSynchronousTask::NTSynchronousTask()
    : m_task(new QProcess(this))
{
    m_task->setProcessChannelMode(QProcess::MergedChannels);
    connect(m_task, &QProcess::finished, this, &NTSynchronousTask::taskDidTerminate);
    connect(m_task, &QProcess::errorOccurred, this, &NTSynchronousTask::taskFailedToStart);
}

NTSynchronousTask::~NTSynchronousTask()
{
    if (m_task->state() != QProcess::NotRunning) {
        m_task->kill();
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

    m_task->start(QIODevice::ReadWrite);
    if (!m_task->waitForStarted(-1)) {
        m_result = FailureStatus;
        return;
    }
    if (input)
        m_task->write(*input);
    // Always close: a command that reads its standard input must see its end.
    m_task->closeWriteChannel();

    QTimer slice;
    slice.start(WaitSliceMilliseconds);
    QEventLoop loop;
    while (!(m_done && m_terminated))
        loop.processEvents(QEventLoop::WaitForMoreEvents);
}

void NTSynchronousTask::taskOutputAvailable()
{
    m_output = m_task->readAll();
    m_done = true;
}

void NTSynchronousTask::taskDidTerminate(int exitCode, QProcess::ExitStatus exitStatus)
{
    // Whatever the command left in the pipe has been read by now.
    taskOutputAvailable();
    if (exitStatus == QProcess::CrashExit)
        m_result = exitCode != 0 ? exitCode : FailureStatus;
    else
        m_result = exitCode;
    m_terminated = true;
}

void NTSynchronousTask::taskFailedToStart(QProcess::ProcessError error)
{
    if (error == QProcess::FailedToStart)
        m_result = FailureStatus;
}

} // namespace Quarel
