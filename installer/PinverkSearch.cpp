#include "installer/PinverkSearch.h"

#include "installer/IcuRegex.h"
#include "installer/NTSynchronousTask.h"
#include "installer/PinverkConstants.h"
#include "installer/Predicate.h"
#include "installer/PropertyList.h"
#include "installer/SystemLog.h"
#include "installer/TaskCancellation.h"

#include "inc/OutsideFile.h"
#include "inc/OutsideFileLimits.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <exception>
#include <functional>

namespace Quarel {

namespace {

// Far above any real registry; a bigger file, or anything but a regular file, is skipped.
constexpr int VersionParts = 4;
constexpr int VersionPartBits = 16;
const QString LaunchServicesDumpArgument = QStringLiteral("-dump");
const QString SystemProfilerPattern = QStringLiteral("^\\s*Location\\:\\s+(.+)/(%1?)$");
const QString LaunchServicesPattern = QStringLiteral("^\\s+path\\:\\s*(.+)/(%1)/?$");
const QString RecordEndPattern = QStringLiteral("^\\s*----------.+$");
const QString RecordStartPattern = QStringLiteral("^\\s*bundle\\s*id\\:\\s*.+$");
// Lines read between two looks at the cancellation.
constexpr qsizetype CancellationCheckLines = 1024;

std::optional<QString> stringValue(const QVariantMap& map, const char* key)
{
    const QVariant value = map.value(QLatin1String(key));
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

// A regular expression for one source; false (logged) when it does not compile or lacks the groups
// the source reads.
bool compiled(const IcuRegex& regex, int groups, const QString& source)
{
    if (regex.isValid() && regex.captureGroupCount() >= groups)
        return true;
    SystemLog::write(QStringLiteral("%1: %2").arg(
        source, regex.isValid() ? QStringLiteral("the expression has no capture group") : regex.errorText()));
    return false;
}

// The relative path of the first entry below `folder` (depth first, names in order, symbolic links
// not followed) that `regex` matches. A cancel ends the walk (nothing found).
std::optional<QString> firstMatchingEntry(const QString& folder, const QString& relative,
    const IcuRegex& regex, const TaskCancellation* cancellation)
{
    if (cancellation && cancellation->isCancelled())
        return std::nullopt;
    const QDir dir(relative.isEmpty() ? folder : folder + u'/' + relative);
    const QFileInfoList entries = dir.entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        const QString path = relative.isEmpty() ? entry.fileName() : relative + u'/' + entry.fileName();
        if (regex.findIn(path))
            return path;
        if (entry.isDir() && !entry.isSymLink()) {
            if (auto found = firstMatchingEntry(folder, path, regex, cancellation))
                return found;
        }
    }
    return std::nullopt;
}

// A part of a version: a plain decimal integer, else 0.
quint64 versionPart(const QString& part)
{
    const QStringView digits
        = part.startsWith(u'-') || part.startsWith(u'+') ? QStringView(part).mid(1) : part;
    if (digits.isEmpty())
        return 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return 0;
    }
    bool ok = false;
    const qint64 value = part.toLongLong(&ok, 10);
    return ok ? quint64(value) : 0;
}

// Folds the version values of `info`; false, with the reason, when one of them is not a text.
bool foldVersions(QVariantMap& info, QString& error)
{
    for (const char* key : { PVKInfoPlist_CFBundleShortVersionString, PVKInfoPlist_CFBundleVersion }) {
        const auto found = info.find(QLatin1String(key));
        if (found == info.end())
            continue;
        if (found->typeId() != QMetaType::QString) {
            error = QStringLiteral("%1 is not a text").arg(QLatin1String(key));
            return false;
        }
        *found = PinverkSearch::foldVersion(found->toString());
    }
    return true;
}

// The candidates one source adds, each once however it is spelt ("/a/" and "/a//" are "/a"): the
// registry offers folders, walked for their bundle the first time they are named; a system tool offers
// a folder with the bundle name its line gives, each distinct pair once, as first named. A source names
// at most OutsideFileLimits::CandidateFolders folders (the registry) or candidates (a tool); one that
// names more adds none (logged), and the next source runs.
class CandidateFolders
{
public:
    CandidateFolders(const QString& source, QList<PinverkCandidate>& candidates)
        : m_source(source)
        , m_candidates(candidates)
        , m_first(candidates.size())
    { }

    // Adds `folder` with the bundle `bundleNameOf` finds in it (none: not added) the first time it is
    // named; false, with the source's candidates dropped, once the source names one folder too many.
    bool offerFolder(const QString& folder, const std::function<std::optional<QString>()>& bundleNameOf)
    {
        return offer({ QDir::cleanPath(folder), QString() }, QStringLiteral("folders"), folder, bundleNameOf);
    }

    // Adds `folder` with `bundleName` the first time the pair is named; false, with the source's
    // candidates dropped, once the source names one candidate too many.
    bool offerCandidate(const QString& folder, const QString& bundleName)
    {
        return offer({ QDir::cleanPath(folder), bundleName }, QStringLiteral("candidates"), folder,
            [&bundleName] { return std::optional<QString>(bundleName); });
    }

private:
    bool offer(const std::pair<QString, QString>& key, const QString& counted, const QString& folder,
        const std::function<std::optional<QString>()>& bundleNameOf)
    {
        if (m_named.contains(key))
            return true;
        if (m_named.size() == OutsideFileLimits::CandidateFolders) {
            SystemLog::write(QStringLiteral("%1: more than %2 %3, none taken")
                                 .arg(m_source)
                                 .arg(OutsideFileLimits::CandidateFolders)
                                 .arg(counted));
            m_candidates.remove(m_first, m_candidates.size() - m_first);
            return false;
        }
        m_named.insert(key);
        if (const std::optional<QString> bundleName = bundleNameOf())
            m_candidates.append({ folder, *bundleName });
        return true;
    }

    QString m_source;
    QList<PinverkCandidate>& m_candidates;
    qsizetype m_first;
    QSet<std::pair<QString, QString>> m_named;
};

} // namespace

PinverkSearch::PinverkSearch(const InstallerEnvironment& environment, TaskCancellation* cancellation)
    : m_environment(environment)
    , m_cancellation(cancellation)
{ }

std::optional<PinverkSearch::Rule> PinverkSearch::readRule(const Bundle& package)
{
    const QString path = package.pathForResource(
        QLatin1String(PVKInstallScriptResourceName), QLatin1String(PVKInstallScriptResourceType));
    const QVariant root = path.isEmpty() ? QVariant() : PropertyList::fromFile(path);
    const QVariant ruleValue = root.toMap().value(QLatin1String(PVK_IS_ApplicationRule));
    if (ruleValue.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap map = ruleValue.toMap();
    const std::optional<QString> bundleNameRegex = stringValue(map, PVK_IS_AppBundleNameRegex);
    if (!bundleNameRegex || bundleNameRegex->isEmpty()) {
        SystemLog::write(QStringLiteral("The application rule has no \"%1\"")
                             .arg(QLatin1String(PVK_IS_AppBundleNameRegex)));
        return std::nullopt;
    }
    Rule rule;
    rule.bundleNameRegex = *bundleNameRegex;
    rule.predicate = stringValue(map, PVK_IS_AppBundleInfoPlistPredicate);
    rule.scriptName = stringValue(map, PVK_IS_TargetAppPathEchoShellScriptName);
    rule.registryEntryRegex = stringValue(map, PVK_IS_VPDEntryRegex);
    return rule;
}

PinverkSearch::Outcome PinverkSearch::run(const Bundle& package) const
{
    Outcome outcome;
    try {
        const std::optional<Rule> rule = readRule(package);
        if (!rule)
            return outcome;
        outcome.scriptName = rule->scriptName;
        searchRegistry(*rule, outcome.candidates);
        if (outcome.candidates.isEmpty())
            searchSystemProfiler(*rule, outcome.candidates);
        if (outcome.candidates.isEmpty())
            searchLaunchServices(*rule, outcome.candidates);
        filter(*rule, outcome.candidates, m_cancellation);
        outcome.fillList = !outcome.candidates.isEmpty() && outcome.scriptName.has_value();
    } catch (const std::exception& exception) {
        SystemLog::write(QStringLiteral("The search for the application failed: %1")
                             .arg(QString::fromLocal8Bit(exception.what())));
        outcome.candidates.clear();
        outcome.fillList = false;
    }
    return outcome;
}

void PinverkSearch::searchRegistry(const Rule& rule, QList<PinverkCandidate>& candidates) const
{
    if (!rule.registryEntryRegex)
        return;
    const OutsideFile::Contents registry
        = OutsideFile::read(m_environment.registryFile, OutsideFileLimits::RegistryBytes);
    if (registry.status != OutsideFile::Status::Read)
        return;
    const IcuRegex entryRegex(*rule.registryEntryRegex);
    const IcuRegex bundleRegex(rule.bundleNameRegex);
    const QString source = QStringLiteral("Installer registry file");
    if (!compiled(entryRegex, 1, source) || !compiled(bundleRegex, 0, source))
        return;
    // Each folder is walked once, however many lines name it.
    CandidateFolders found(source, candidates);
    forEachLine(registry.bytes, m_cancellation, [&](const QString& line) {
        // An empty line names no folder, whatever the expression.
        const std::optional<QString> folder
            = line.isEmpty() ? std::nullopt : entryRegex.firstMatchGroup(line, 1);
        if (!folder || folder->isEmpty())
            return true;
        return found.offerFolder(*folder, [&]() -> std::optional<QString> {
            if (!QFileInfo(*folder).isDir())
                return std::nullopt;
            return firstMatchingEntry(*folder, QString(), bundleRegex, m_cancellation);
        });
    });
}

QByteArray PinverkSearch::toolOutput(const QString& program, const QString& argument) const
{
    const std::optional<QByteArray> output = NTSynchronousTask::task(
        program, QString(), { argument }, std::nullopt, m_environment.commandLimits, m_cancellation);
    return output.value_or(QByteArray());
}

bool PinverkSearch::forEachLine(const QByteArray& output, const TaskCancellation* cancellation,
    const std::function<bool(const QString&)>& visit)
{
    // Split before decoding, without building a list: no byte of a UTF-8 sequence is a line feed, so
    // each line decodes as it would within the whole text.
    qsizetype start = 0;
    for (qsizetype count = 0; start <= output.size(); ++count) {
        if (count % CancellationCheckLines == 0 && cancellation && cancellation->isCancelled())
            return false;
        qsizetype end = output.indexOf('\n', start);
        if (end < 0)
            end = output.size();
        QString line = QString::fromUtf8(QByteArrayView(output).sliced(start, end - start));
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (!visit(line))
            return false;
        start = end + 1;
    }
    return true;
}

void PinverkSearch::searchSystemProfiler(const Rule& rule, QList<PinverkCandidate>& candidates) const
{
    const QByteArray output
        = toolOutput(m_environment.systemProfiler, QLatin1String(PVK_SystemProfilerApplicationsDataType));
    if (output.isEmpty())
        return;
    const QString source = QStringLiteral("System profiler");
    const IcuRegex location(SystemProfilerPattern.arg(rule.bundleNameRegex));
    if (!compiled(location, 2, source))
        return;
    CandidateFolders found(source, candidates);
    forEachLine(output, m_cancellation, [&](const QString& line) {
        const auto folder = location.firstMatchGroup(line, 1);
        return !folder
            || found.offerCandidate(*folder, location.firstMatchGroup(line, 2).value_or(QString()));
    });
}

void PinverkSearch::searchLaunchServices(const Rule& rule, QList<PinverkCandidate>& candidates) const
{
    const QByteArray output = toolOutput(m_environment.launchServicesRegister, LaunchServicesDumpArgument);
    if (output.isEmpty())
        return;
    const QString source = QStringLiteral("Launch services");
    const IcuRegex path(LaunchServicesPattern.arg(rule.bundleNameRegex));
    if (!compiled(path, 2, source))
        return;
    const IcuRegex recordEnd(RecordEndPattern);
    const IcuRegex recordStart(RecordStartPattern);
    CandidateFolders found(source, candidates);
    bool insideRecord = false;
    forEachLine(output, m_cancellation, [&](const QString& line) {
        if (recordEnd.findIn(line)) {
            insideRecord = false;
        } else if (recordStart.findIn(line)) {
            insideRecord = true;
        } else if (insideRecord) {
            const auto folder = path.firstMatchGroup(line, 1);
            return !folder
                || found.offerCandidate(*folder, path.firstMatchGroup(line, 2).value_or(QString()));
        }
        return true;
    });
}

void PinverkSearch::filter(
    const Rule& rule, QList<PinverkCandidate>& candidates, const TaskCancellation* cancellation)
{
    QString parseError = QStringLiteral("no predicate");
    const std::optional<Predicate> predicate
        = rule.predicate ? Predicate::parse(*rule.predicate, &parseError) : std::nullopt;
    for (qsizetype i = candidates.size() - 1; i >= 0; --i) {
        if (cancellation && cancellation->isCancelled()) {
            candidates.clear();
            return;
        }
        const PinverkCandidate& candidate = candidates.at(i);
        const QString bundlePath = candidate.folder + u'/' + candidate.bundleName;
        const std::optional<Bundle> bundle = Bundle::open(bundlePath);
        if (!bundle) {
            candidates.removeAt(i);
            continue;
        }
        QString error;
        std::optional<QVariantMap> info = bundle->infoDictionary();
        if (!info) {
            error = QStringLiteral("cannot read its information dictionary");
        } else if (foldVersions(*info, error)) {
            if (!predicate) {
                error = QStringLiteral("cannot parse the predicate \"%1\": %2")
                            .arg(rule.predicate.value_or(QString()), parseError);
            } else if (const std::optional<bool> accepted = predicate->evaluate(*info, &error)) {
                if (!*accepted)
                    candidates.removeAt(i);
                continue;
            }
        }
        SystemLog::write(QStringLiteral("%1: %2").arg(bundlePath, error));
        candidates.removeAt(i);
    }
}

quint64 PinverkSearch::foldVersion(const QString& version)
{
    QStringList parts = version.split(u'.');
    while (parts.size() < VersionParts)
        parts << QStringLiteral("0");
    parts = parts.mid(0, VersionParts);
    quint64 value = 0;
    for (const QString& part : parts)
        value = (value << VersionPartBits) + versionPart(part);
    return value;
}

} // namespace Quarel
