#pragma once

// Runs a program in a process of its own and measures what it cost: its processor time and the
// peak of its resident memory, of that process alone (wait4), so that earlier children and the
// test's own heap do not count. A run that passes its processor time or its wall-clock time is
// ended by a signal (SIGXCPU, SIGALRM): a program that freezes, or blocks on a pipe, fails the
// test instead of hanging it.

#include <QByteArray>
#include <QFile>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

class MeasuredRun
{
public:
    static constexpr rlim_t ProcessorSecondsLimit = 10;
    static constexpr unsigned WallSecondsLimit = 60;
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer pads every block, keeps freed ones for a while and checks every allocation
    // and string call: in its build, a bound on what a run costs is that many times as wide.
    static constexpr double Allowance = 2;
#else
    static constexpr double Allowance = 1;
#endif

    bool exited = false; // false: ended by a signal, or never started
    int exitCode = -1;
    int signal = 0;
    double processorSeconds = 0; // user and system
    qint64 peakKilobytes = 0;
    QByteArray out;
    QByteArray err;

    static MeasuredRun of(const QString& program, const QStringList& arguments,
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
    {
        MeasuredRun run;
        QTemporaryDir folder;
        const QByteArray outPath = QFile::encodeName(folder.filePath(QStringLiteral("out")));
        const QByteArray errPath = QFile::encodeName(folder.filePath(QStringLiteral("err")));
        const Strings argv(QStringList { program } + arguments);
        const Strings envp(environment.toStringList());
        // Only async-signal-safe calls between fork and exec.
        const pid_t child = fork();
        if (child == 0) {
            redirect(outPath, STDOUT_FILENO);
            redirect(errPath, STDERR_FILENO);
            const rlimit noCore { 0, 0 };
            const rlimit processor { ProcessorSecondsLimit, ProcessorSecondsLimit + 1 };
            setrlimit(RLIMIT_CORE, &noCore);
            setrlimit(RLIMIT_CPU, &processor);
            alarm(WallSecondsLimit);
            execve(argv.pointers.front(), argv.pointers.data(), envp.pointers.data());
            _exit(127);
        }
        int status = 0;
        rusage usage {};
        if (child < 0 || wait4(child, &status, 0, &usage) != child)
            return run;
        run.exited = WIFEXITED(status);
        run.exitCode = run.exited ? WEXITSTATUS(status) : -1;
        run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        run.processorSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
        run.peakKilobytes = usage.ru_maxrss;
        run.out = contents(outPath);
        run.err = contents(errPath);
        return run;
    }

    // How the run went beyond `seconds` of processor time or `megabytes` of peak memory more than
    // `baseline` (each times the allowance), or how it was ended; empty when it ended by itself
    // within both.
    QString excessOver(const MeasuredRun& baseline, double seconds, qint64 megabytes) const
    {
        if (!exited)
            return QStringLiteral("ended by signal %1 after %2 s of processor time")
                .arg(signal)
                .arg(processorSeconds);
        const double spent = processorSeconds - baseline.processorSeconds;
        const qint64 grown = (peakKilobytes - baseline.peakKilobytes) / 1024;
        if (spent > seconds * Allowance)
            return QStringLiteral("%1 s of processor time").arg(spent);
        if (grown > megabytes * Allowance)
            return QStringLiteral("grew %1 MB").arg(grown);
        return QString();
    }

private:
    // Null-terminated C strings, kept alive until the exec.
    struct Strings
    {
        explicit Strings(const QStringList& texts)
        {
            for (const QString& text : texts)
                storage.push_back(text.toLocal8Bit());
            for (QByteArray& text : storage)
                pointers.push_back(text.data());
            pointers.push_back(nullptr);
        }
        std::vector<QByteArray> storage;
        std::vector<char*> pointers;
    };

    static void redirect(const QByteArray& path, int to)
    {
        const int fd = open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd >= 0)
            dup2(fd, to);
    }

    static double seconds(const timeval& time)
    {
        return double(time.tv_sec) + time.tv_usec / 1e6;
    }

    static QByteArray contents(const QByteArray& path)
    {
        QFile file(QFile::decodeName(path));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};
