#pragma once

// A private X server for the benchmarks that time what the user sees: the window system's
// own repaint and flush are part of the figure, as they are on a desktop.

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace Quarel {

class BenchDisplay
{
public:
    // Starts Xvfb, which picks a free display number itself and writes it to its standard
    // output once it accepts clients. Without Xvfb, display() stays empty.
    BenchDisplay()
    {
        const QString server = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (server.isEmpty())
            return;
        m_server.setStandardErrorFile(QProcess::nullDevice());
        m_server.start(server,
            { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                QStringLiteral("tcp") });
        QByteArray number;
        while (!number.contains('\n') && m_server.waitForReadyRead(StartTimeoutMs))
            number += m_server.readAllStandardOutput();
        if (!number.trimmed().isEmpty())
            m_display = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
    }

    ~BenchDisplay()
    {
        m_server.terminate();
        m_server.waitForFinished(StartTimeoutMs);
    }

    BenchDisplay(const BenchDisplay&) = delete;
    BenchDisplay& operator=(const BenchDisplay&) = delete;

    // ":N", or empty when no X server could be started.
    QString display() const { return m_display; }

    // The environment of a child that shows its windows on this display (the offscreen
    // platform when there is none).
    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        if (m_display.isEmpty()) {
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        } else {
            environment.insert(QStringLiteral("DISPLAY"), m_display);
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        }
        return environment;
    }

    // Runs this program again with `arguments` in a fresh process on this display, with a settings
    // folder of its own and, when given, `dataRoot` as its data folder; the numbers it printed on
    // its standard output, empty when it failed.
    QList<double> runChild(const QStringList& arguments, const QString& dataRoot) const
    {
        QTemporaryDir config;
        QProcessEnvironment childEnvironment = environment();
        childEnvironment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        if (!dataRoot.isEmpty())
            childEnvironment.insert(QStringLiteral("XDG_DATA_DIRS"), dataRoot);
        QProcess child;
        child.setProcessEnvironment(childEnvironment);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), arguments);
        QList<double> figures;
        if (!child.waitForFinished(ChildTimeoutMs) || child.exitStatus() != QProcess::NormalExit
            || child.exitCode() != 0)
            return figures;
        for (const QByteArray& field : child.readAllStandardOutput().simplified().split(' '))
            figures.append(field.toDouble());
        return figures;
    }

    // What the figures were measured on, for the heading of a benchmark.
    QString description() const
    {
        return m_display.isEmpty() ? QStringLiteral("offscreen platform (no Xvfb found)")
                                   : QStringLiteral("X11 on a private Xvfb");
    }

private:
    static constexpr int StartTimeoutMs = 10000;
    static constexpr int ChildTimeoutMs = 300000;

    QProcess m_server;
    QString m_display;
    QTemporaryDir m_runtime; // private to the user, as the runtime folder must be
};

} // namespace Quarel
