#pragma once

// Runs a program in a process of its own and measures what it cost: its processor time and the
// peak of its resident memory, of that process alone. The program is started by the small helper
// measure-child, which forks it and reads its cost with wait4: a child forked from the test itself
// would count the test's resident size at the fork in its peak (Linux keeps that peak across the
// exec). A run that passes its processor time or its wall-clock time is ended by a signal (SIGXCPU,
// SIGALRM): a program that freezes, or blocks on a pipe, fails the test instead of hanging it.
// Tests that include this header are built with MEASURE_CHILD_PATH, the helper's path.

#include "CostAllowance.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class MeasuredRun
{
public:
    static constexpr int ProcessorSecondsLimit = 10;
    static constexpr int WallSecondsLimit = 60;

    bool exited = false; // false: ended by a signal (signal), or not measured (signal 0)
    int exitCode = -1;
    int signal = 0;
    double processorSeconds = 0; // user and system
    qint64 peakKilobytes = 0;
    QByteArray out;
    QByteArray err;

    static MeasuredRun of(const QString& program, const QStringList& arguments,
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
        int processorSecondsLimit = ProcessorSecondsLimit, int wallSecondsLimit = WallSecondsLimit)
    {
        MeasuredRun run;
        QTemporaryDir folder;
        const QString reportPath = folder.filePath(QStringLiteral("report"));
        const QString outPath = folder.filePath(QStringLiteral("out"));
        const QString errPath = folder.filePath(QStringLiteral("err"));
        QProcess helper;
        helper.setProcessEnvironment(environment);
        helper.setStandardOutputFile(outPath);
        helper.setStandardErrorFile(errPath);
        helper.start(QStringLiteral(MEASURE_CHILD_PATH),
            QStringList { reportPath, QString::number(processorSecondsLimit),
                QString::number(wallSecondsLimit), program }
                + arguments);
        const int helperMilliseconds = (wallSecondsLimit + HelperGraceSeconds) * 1000;
        if (!helper.waitForFinished(helperMilliseconds) || helper.exitStatus() != QProcess::NormalExit
            || helper.exitCode() != 0)
            return run;
        run.readReport(contents(reportPath));
        run.out = contents(outPath);
        run.err = contents(errPath);
        return run;
    }

    // A bound on what a hostile input may cost, set against the fault it guards (a hang of tens of
    // seconds, a tree of gigabytes) and not against the quiet cost: processor time at most
    // `timesOrdinary` times that of an ordinary input of the same size plus `slackSeconds` (the
    // slack times the allowance), and peak memory at most `megabytes` (times the allowance) above
    // that of the smallest input. Load on the machine raises the processor time of both runs alike
    // (page faults are charged to the faulting process); memory does not depend on load.
    struct Bound
    {
        double timesOrdinary;
        double slackSeconds;
        qint64 megabytes;
    };

    // How this run went beyond `bound` (see Bound), or how it was ended; empty when it ended by
    // itself within it.
    QString excessOver(const MeasuredRun& smallest, const MeasuredRun& ordinary, const Bound& bound) const
    {
        if (signal != 0)
            return QStringLiteral("ended by signal %1 after %2 s of processor time")
                .arg(signal)
                .arg(processorSeconds);
        if (!exited)
            return QStringLiteral("not measured: the helper failed or the program did not start");
        if (!smallest.exited || !ordinary.exited)
            return QStringLiteral("the smallest or the ordinary input was not measured");
        const double allowed
            = bound.timesOrdinary * ordinary.processorSeconds + bound.slackSeconds * CostAllowance;
        const qint64 grown = (peakKilobytes - smallest.peakKilobytes) / 1024;
        if (processorSeconds > allowed)
            return QStringLiteral("%1 s of processor time, over %2 s").arg(processorSeconds).arg(allowed);
        if (grown > bound.megabytes * CostAllowance)
            return QStringLiteral("grew %1 MB").arg(grown);
        return QString();
    }

private:
    static constexpr int HelperGraceSeconds = 10;

    // The helper's line: exit code, signal, processor microseconds, peak kilobytes.
    void readReport(const QByteArray& report)
    {
        const QList<QByteArray> fields = report.trimmed().split(' ');
        if (fields.size() != 4)
            return;
        exitCode = fields[0].toInt();
        signal = fields[1].toInt();
        exited = signal == 0;
        processorSeconds = fields[2].toLongLong() / 1e6;
        peakKilobytes = fields[3].toLongLong();
    }

    static QByteArray contents(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

// Runs `measure` (a file's path to its MeasuredRun) on the smallest, the ordinary and the hostile
// input, in that order. When the hostile run passes the bound on time, the ordinary input is
// measured again right after it and the dearer of its two runs counts, so that load that starts
// between the runs fails nothing.
struct CostComparison
{
    MeasuredRun smallest;
    MeasuredRun ordinary;
    MeasuredRun hostile;
    QString excess; // empty: within the bound
    QString costs; // what each run cost, for the test's log

    template <typename Measure>
    static CostComparison of(Measure measure, const QString& smallestPath, const QString& ordinaryPath,
        const QString& hostilePath, const MeasuredRun::Bound& bound)
    {
        CostComparison comparison { measure(smallestPath), measure(ordinaryPath), measure(hostilePath), {},
            {} };
        comparison.judge(bound);
        if (!comparison.excess.isEmpty() && comparison.hostile.exited) {
            const MeasuredRun again = measure(ordinaryPath);
            if (again.processorSeconds > comparison.ordinary.processorSeconds)
                comparison.ordinary = again;
            comparison.judge(bound);
        }
        return comparison;
    }

private:
    void judge(const MeasuredRun::Bound& bound)
    {
        excess = hostile.excessOver(smallest, ordinary, bound);
        costs = QStringLiteral("processor %1 s (ordinary input %2 s), peak %3 MB (smallest input %4 MB)")
                    .arg(hostile.processorSeconds, 0, 'f', 3)
                    .arg(ordinary.processorSeconds, 0, 'f', 3)
                    .arg(hostile.peakKilobytes / 1024)
                    .arg(smallest.peakKilobytes / 1024);
    }
};
