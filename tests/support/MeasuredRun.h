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

    bool exited = false; // false: ended by a signal, or never started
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
        if (spent > seconds * CostAllowance)
            return QStringLiteral("%1 s of processor time").arg(spent);
        if (grown > megabytes * CostAllowance)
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
