#pragma once

#include "installer/InstallerEnvironment.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QTemporaryDir>
#include <QVariantMap>

// A temporary world for the installer pane: a package with its rule and string table, application
// bundles, fixture tools (shell scripts that print a given text) and a script folder.
class InstallerFixture
{
public:
    InstallerFixture();

    bool isValid() const { return m_dir.isValid(); }
    QString root() const { return m_dir.path(); }
    // `text` with every "@" replaced by the fixture's root folder.
    QString rooted(const QString& text) const;

    // <root>/Demo.pkg with Contents/Resources/InstallScript.plist holding {"Application Rule": rule}
    // (no file when `rule` is null) and InstallerStrings.strings holding `strings`. Answers the
    // package folder.
    QString writePackage(const QVariant& rule, const QHash<QString, QString>& strings = {});
    QString packageFolder() const;
    // The plug-in's bundle inside the package: <package>/Contents/Plugins/Pinverk.bundle.
    QString pluginBundle() const;

    // <root>/<folder>/<bundle>/Contents/Info.plist holding `info` (binary when asked). Answers the
    // absolute folder.
    QString writeApplication(
        const QString& folder, const QString& bundle, const QVariantMap& info, bool binary = false);
    static QVariantMap info(const QString& identifier, const QString& version);

    // Fixture tools at the environment's paths: they print `output` and exit with `status`.
    void writeSystemProfiler(const QString& output, int status = 0);
    void writeLaunchServicesRegister(const QString& output, int status = 0);
    // A system profiler that runs the shell script given.
    void writeSystemProfilerScript(const QString& script);
    void writeRegistry(const QString& text);

    const Quarel::InstallerEnvironment& environment() const { return m_environment; }
    QString scriptPath(const QString& name) const;

    static bool writeFile(const QString& path, const QByteArray& content);

    // A shell script standing in for a system tool that never ends: it ignores SIGTERM, starts a child
    // that holds the output pipe, writes its own pid (its process group's id) to `groupFile` and
    // waits for the child.
    static QString stubbornToolScript(const QString& groupFile);
    // The process group on the first line of `groupFile` (a script's "echo $$"); 0 before it is there.
    static qint64 readProcessGroup(const QString& groupFile);
    // Whether no process of the group is left (zombies aside: they have ended), from /proc.
    static bool processGroupEnded(qint64 group);

private:
    void writeTool(const QString& path, const QString& output, int status);

    QTemporaryDir m_dir;
    Quarel::InstallerEnvironment m_environment;
};
