/*
 * Lays out a small installer world in a temporary folder: a package, applications, a registry file
 * and shell scripts in place of the system tools. The constructor makes only folders and records
 * the paths in m_environment; the write methods create the files when a test asks for them, so a
 * test can also run with a file absent. The last three methods belong together: a tool that
 * ignores SIGTERM records its process group, which the test reads back and then watches until no
 * process of it is left.
 */
#include "support/InstallerFixture.h"

#include "installer/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

InstallerFixture::InstallerFixture()
{
    QDir(root()).mkpath(QStringLiteral("tools"));
    QDir(root()).mkpath(QStringLiteral("tmp"));
    m_environment.registryFile = m_dir.filePath(QStringLiteral("Applications/.vpd.properties"));
    m_environment.systemProfiler = m_dir.filePath(QStringLiteral("tools/system_profiler"));
    m_environment.launchServicesRegister = m_dir.filePath(QStringLiteral("tools/lsregister"));
    m_environment.scriptFolder = m_dir.filePath(QStringLiteral("tmp"));
}

// Each "@" stands for the root folder, so "@/Apps" becomes a path below it; the text cannot carry
// a literal "@".
QString InstallerFixture::rooted(const QString& text) const
{
    return QString(text).replace(u'@', root());
}

// Creates the parent folders and replaces any former content; false when the file cannot be opened
// or is written short.
bool InstallerFixture::writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

QString InstallerFixture::packageFolder() const
{
    return m_dir.filePath(QStringLiteral("Demo.pkg"));
}

QString InstallerFixture::pluginBundle() const
{
    return packageFolder() + QStringLiteral("/Contents/Plugins/Pinverk.bundle");
}

// An invalid rule writes no InstallScript.plist, but does not remove one from an earlier call. The
// strings table is written in any case, empty for no strings.
QString InstallerFixture::writePackage(const QVariant& rule, const QHash<QString, QString>& strings)
{
    const QString resources = packageFolder() + QStringLiteral("/Contents/Resources");
    QDir().mkpath(resources);
    QDir().mkpath(pluginBundle());
    if (rule.isValid()) {
        const QVariantMap script { { QStringLiteral("Application Rule"), rule } };
        writeFile(resources + QStringLiteral("/InstallScript.plist"), Quarel::PropertyList::toXml(script));
    }
    QByteArray table;
    // Nothing is escaped here, so keys and values must hold no double quote or backslash.
    for (auto it = strings.cbegin(); it != strings.cend(); ++it)
        table += "\"" + it.key().toUtf8() + "\" = \"" + it.value().toUtf8() + "\";\n";
    writeFile(resources + QStringLiteral("/InstallerStrings.strings"), table);
    return packageFolder();
}

// Answers the folder that holds the bundle, not the bundle: "Apps" and "Demo.app" write
// Apps/Demo.app/Contents/Info.plist and answer the absolute path of Apps.
QString InstallerFixture::writeApplication(
    const QString& folder, const QString& bundle, const QVariantMap& info, bool binary)
{
    const QString absolute = m_dir.filePath(folder);
    const QByteArray data = binary ? Quarel::PropertyList::toBinary(info) : Quarel::PropertyList::toXml(info);
    writeFile(absolute + u'/' + bundle + QStringLiteral("/Contents/Info.plist"), data);
    return absolute;
}

QVariantMap InstallerFixture::info(const QString& identifier, const QString& version)
{
    return { { QStringLiteral("CFBundleIdentifier"), identifier },
        { QStringLiteral("CFBundleShortVersionString"), version },
        { QStringLiteral("CFBundleVersion"), version } };
}

// The output goes to a file beside the script, which prints it with cat, so it may hold any
// characters without shell quoting. Only the path stands in the script, in single quotes, and must
// contain none itself.
void InstallerFixture::writeTool(const QString& path, const QString& output, int status)
{
    writeFile(path + QStringLiteral(".out"), output.toUtf8());
    writeFile(path, QStringLiteral("#!/bin/sh\ncat '%1.out'\nexit %2\n").arg(path).arg(status).toUtf8());
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void InstallerFixture::writeSystemProfiler(const QString& output, int status)
{
    writeTool(m_environment.systemProfiler, output, status);
}

void InstallerFixture::writeLaunchServicesRegister(const QString& output, int status)
{
    writeTool(m_environment.launchServicesRegister, output, status);
}

// Takes the place of the script from writeSystemProfiler(), as both write the same path; here the
// test supplies the shell commands.
void InstallerFixture::writeSystemProfilerScript(const QString& script)
{
    writeFile(m_environment.systemProfiler, QStringLiteral("#!/bin/sh\n%1\n").arg(script).toUtf8());
    QFile::setPermissions(
        m_environment.systemProfiler, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void InstallerFixture::writeRegistry(const QString& text)
{
    writeFile(m_environment.registryFile, text.toUtf8());
}

QString InstallerFixture::scriptPath(const QString& name) const
{
    return m_environment.scriptFolder + u'/' + name;
}

// The shell ignores SIGTERM and the sleep it starts inherits that, so SIGTERM ends neither of
// them. The id is written after the sleep has been started, so a filled file means both processes
// were launched. $$ is the shell's own process id and equals the group id only if the caller
// starts the tool as a group leader.
QString InstallerFixture::stubbornToolScript(const QString& groupFile)
{
    return QStringLiteral("trap '' TERM\nsleep 1000 &\necho $$ > '%1'\nwait\n").arg(groupFile);
}

// 0 means the file is absent, empty or without a number yet, so a caller can ask again until it
// gets another value.
qint64 InstallerFixture::readProcessGroup(const QString& groupFile)
{
    QFile file(groupFile);
    return file.open(QIODevice::ReadOnly) ? file.readLine().trimmed().toLongLong() : 0;
}

// Looks through Linux's /proc. A process that goes away between the listing and the open is
// skipped, as it no longer counts.
bool InstallerFixture::processGroupEnded(qint64 group)
{
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // After the name in parentheses: state, parent, process group.
        const QByteArray line = stat.readAll();
        // The name may itself hold spaces and parentheses, so the split starts after the last ")":
        // "42 (my (odd) tool) S 1 40 ..." gives "S", "1", "40", and field 2 is the group.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        // A zombie has already ended and only waits for its parent to collect it, so it does not
        // keep the group alive.
        if (fields.size() > 2 && fields.at(2).toLongLong() == group && fields.at(0) != "Z")
            return false;
    }
    return true;
}
