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
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <exception>
#include <functional>
#include <utility>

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
// What each of the patterns above demands first after a line's leading white space.
constexpr QLatin1StringView SystemProfilerHead("Location:");
constexpr QLatin1StringView LaunchServicesHead("path:");
constexpr QLatin1StringView RecordEndHead("----------");
constexpr QLatin1StringView RecordStartHead("bundle");
// Lines read between two looks at the cancellation, and at the processor time.
constexpr qsizetype CancellationCheckLines = 1024;
constexpr qint64 ClockCheckLines = 64;

std::optional<QString> stringValue(const QVariantMap& map, const char* key)
{
    const QVariant value = map.value(QLatin1String(key));
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

// Whether `line` starts with `head` after its leading white space: a tool's line that does not is not
// given to the pattern that demands `head` there. Qt's white space takes in all of ICU's, so no line
// such a pattern matches is passed over.
bool startsWithAfterSpace(const QString& line, QLatin1StringView head)
{
    qsizetype start = 0;
    while (start < line.size() && line.at(start).isSpace())
        ++start;
    return QStringView(line).sliced(start).startsWith(head);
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

// The folders the registry names, walked for the first entry that the bundle expression matches (its
// path relative to the folder): depth first, names in order, symbolic links not followed, folders at
// most OutsideFileLimits::RegistryWalkDepth levels below the named one opened, and at most
// RegistryWalkEntries entries listed in all the walks together. A cancel ends a walk (nothing found).
class FolderWalk
{
public:
    FolderWalk(const IcuRegex& regex, const TaskCancellation* cancellation)
        : m_regex(regex)
        , m_cancellation(cancellation)
    { }

    std::optional<QString> firstMatchingEntry(const QString& folder) { return walk(folder, QString(), 1); }
    // Whether a walk would have listed more entries than all of them may.
    bool overBudget() const { return m_entriesLeft < 0; }

private:
    std::optional<QString> walk(const QString& folder, const QString& relative, int depth)
    {
        if ((m_cancellation && m_cancellation->isCancelled()) || overBudget())
            return std::nullopt;
        const QFileInfoList entries = list(relative.isEmpty() ? folder : folder + u'/' + relative);
        for (const QFileInfo& entry : entries) {
            const QString path = relative.isEmpty() ? entry.fileName() : relative + u'/' + entry.fileName();
            if (m_regex.findIn(path))
                return path;
            if (depth < OutsideFileLimits::RegistryWalkDepth && entry.isDir() && !entry.isSymLink()) {
                if (auto found = walk(folder, path, depth + 1))
                    return found;
            }
        }
        return std::nullopt;
    }

    // The entries of `folder` in name order; none, with the budget spent, when they are more than it has
    // left (a folder of a million entries is not listed whole).
    QFileInfoList list(const QString& folder)
    {
        QFileInfoList entries;
        QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        while (it.hasNext()) {
            if (--m_entriesLeft < 0)
                return {};
            entries << it.nextFileInfo();
        }
        std::sort(entries.begin(), entries.end(),
            [](const QFileInfo& a, const QFileInfo& b) { return a.fileName() < b.fileName(); });
        return entries;
    }

    const IcuRegex& m_regex;
    const TaskCancellation* m_cancellation;
    qint64 m_entriesLeft = OutsideFileLimits::RegistryWalkEntries;
};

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

    // Drops the source's candidates, for `reason` (logged).
    void refuse(const QString& reason)
    {
        SystemLog::write(QStringLiteral("%1: %2, none taken").arg(m_source, reason));
        m_candidates.remove(m_first, m_candidates.size() - m_first);
    }

private:
    bool offer(const std::pair<QString, QString>& key, const QString& counted, const QString& folder,
        const std::function<std::optional<QString>()>& bundleNameOf)
    {
        if (m_named.contains(key))
            return true;
        if (m_named.size() == OutsideFileLimits::CandidateFolders) {
            refuse(QStringLiteral("more than %1 %2").arg(OutsideFileLimits::CandidateFolders).arg(counted));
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

// Why a source's lines are not read: more of them than `cap`, or nothing.
std::optional<QString> tooManyLines(const QByteArray& text, qint64 cap)
{
    if (PinverkSearch::lineCount(text) <= cap)
        return std::nullopt;
    return QStringLiteral("more than %1 lines").arg(cap);
}

std::chrono::nanoseconds threadProcessorTime()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// The processor time that reading one source may take (the environment's, by default
// OutsideFileLimits::SourceReadingTime): its lines decoded and matched, the registry's folders walked. ICU
// stops a match at its own step limit, but counts the steps in units of 10,000, so a match under a unit is
// never counted, however many lines hold one: this bounds what the step limit cannot. Looked at every
// ClockCheckLines lines.
class ReadingBudget
{
public:
    ReadingBudget(std::chrono::milliseconds allowed, const TaskCancellation* cancellation)
        : m_allowed(allowed)
        , m_cancellation(cancellation)
        , m_start(threadProcessorTime())
    { }

    // Whether the reading may go on after another line; `matched` (when given) is the expression that
    // read it, whose match may have stopped at its step limit.
    bool goOn(const IcuRegex* matched = nullptr)
    {
        if (matched && matched->lastMatchStopped())
            ++m_stoppedLines;
        if (++m_lines % ClockCheckLines == 0 && !m_outOfTime)
            m_outOfTime = threadProcessorTime() - m_start > m_allowed;
        return !m_outOfTime && !(m_cancellation && m_cancellation->isCancelled());
    }

    // Logs the lines that were passed over for their matching's steps, if any.
    void reportStoppedLines(const QString& source) const
    {
        if (m_stoppedLines > 0)
            SystemLog::write(QStringLiteral("%1: %2 lines passed over, matching each took more than %3 steps")
                                 .arg(source)
                                 .arg(m_stoppedLines)
                                 .arg(OutsideFileLimits::RegexMatchSteps));
    }

    // Why the reading ended before the end of the source, or nothing. A cancel needs no word: the
    // search ends with no candidate.
    std::optional<QString> overrun() const
    {
        if (!m_outOfTime || (m_cancellation && m_cancellation->isCancelled()))
            return std::nullopt;
        return QStringLiteral("reading it took more than %1 ms of processor time").arg(m_allowed.count());
    }

private:
    std::chrono::milliseconds m_allowed;
    const TaskCancellation* m_cancellation;
    std::chrono::nanoseconds m_start;
    qint64 m_lines = 0;
    qint64 m_stoppedLines = 0;
    bool m_outOfTime = false;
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
    const QString source = QStringLiteral("Installer registry file");
    if (const auto reason = tooManyLines(registry.bytes, OutsideFileLimits::RegistryLines)) {
        SystemLog::write(QStringLiteral("%1: %2, none taken").arg(source, *reason));
        return;
    }
    ReadingBudget budget(m_environment.sourceReadingTime, m_cancellation);
    const IcuRegex entryRegex(*rule.registryEntryRegex, false, m_cancellation);
    const IcuRegex bundleRegex(rule.bundleNameRegex, false, m_cancellation);
    if (!compiled(entryRegex, 1, source) || !compiled(bundleRegex, 0, source))
        return;
    // Each folder is walked once, however many lines name it.
    CandidateFolders found(source, candidates);
    FolderWalk walk(bundleRegex, m_cancellation);
    forEachLine(registry.bytes, m_cancellation, [&](const QString& line) {
        // An empty line names no folder, whatever the expression.
        const std::optional<QString> folder
            = line.isEmpty() ? std::nullopt : entryRegex.firstMatchGroup(line, 1);
        if (!folder || folder->isEmpty())
            return budget.goOn(line.isEmpty() ? nullptr : &entryRegex);
        return found.offerFolder(*folder,
                   [&]() -> std::optional<QString> {
                       if (!QFileInfo(*folder).isDir())
                           return std::nullopt;
                       return walk.firstMatchingEntry(*folder);
                   })
            && !walk.overBudget() && budget.goOn();
    });
    budget.reportStoppedLines(source);
    if (walk.overBudget())
        found.refuse(QStringLiteral("its folders hold more than %1 entries")
                         .arg(OutsideFileLimits::RegistryWalkEntries));
    else if (const auto reason = budget.overrun())
        found.refuse(*reason);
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
    // each line decodes as it would within the whole text. A line too long to name a folder is not
    // decoded.
    qsizetype start = 0;
    for (qsizetype count = 0; start <= output.size(); ++count) {
        if (count % CancellationCheckLines == 0 && cancellation && cancellation->isCancelled())
            return false;
        qsizetype end = output.indexOf('\n', start);
        if (end < 0)
            end = output.size();
        const qsizetype length = end - start;
        const qsizetype lineStart = std::exchange(start, end + 1);
        if (length > OutsideFileLimits::SourceLineBytes)
            continue;
        QString line = QString::fromUtf8(QByteArrayView(output).sliced(lineStart, length));
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (!visit(line))
            return false;
    }
    return true;
}

qint64 PinverkSearch::lineCount(const QByteArray& text)
{
    return text.count('\n') + (text.isEmpty() || text.endsWith('\n') ? 0 : 1);
}

void PinverkSearch::searchSystemProfiler(const Rule& rule, QList<PinverkCandidate>& candidates) const
{
    const QByteArray output
        = toolOutput(m_environment.systemProfiler, QLatin1String(PVK_SystemProfilerApplicationsDataType));
    if (output.isEmpty())
        return;
    const QString source = QStringLiteral("System profiler");
    if (const auto reason = tooManyLines(output, OutsideFileLimits::ToolOutputLines)) {
        SystemLog::write(QStringLiteral("%1: %2, none taken").arg(source, *reason));
        return;
    }
    ReadingBudget budget(m_environment.sourceReadingTime, m_cancellation);
    const IcuRegex location(SystemProfilerPattern.arg(rule.bundleNameRegex), false, m_cancellation);
    if (!compiled(location, 2, source))
        return;
    CandidateFolders found(source, candidates);
    forEachLine(output, m_cancellation, [&](const QString& line) {
        if (!startsWithAfterSpace(line, SystemProfilerHead))
            return budget.goOn();
        const auto groups = location.firstMatchGroups(line, 1, 2);
        return budget.goOn(&location) && (!groups || found.offerCandidate(groups->first, groups->second));
    });
    budget.reportStoppedLines(source);
    if (const auto reason = budget.overrun())
        found.refuse(*reason);
}

void PinverkSearch::searchLaunchServices(const Rule& rule, QList<PinverkCandidate>& candidates) const
{
    const QByteArray output = toolOutput(m_environment.launchServicesRegister, LaunchServicesDumpArgument);
    if (output.isEmpty())
        return;
    const QString source = QStringLiteral("Launch services");
    if (const auto reason = tooManyLines(output, OutsideFileLimits::ToolOutputLines)) {
        SystemLog::write(QStringLiteral("%1: %2, none taken").arg(source, *reason));
        return;
    }
    ReadingBudget budget(m_environment.sourceReadingTime, m_cancellation);
    const IcuRegex path(LaunchServicesPattern.arg(rule.bundleNameRegex), false, m_cancellation);
    if (!compiled(path, 2, source))
        return;
    const IcuRegex recordEnd(RecordEndPattern, false, m_cancellation);
    const IcuRegex recordStart(RecordStartPattern, false, m_cancellation);
    CandidateFolders found(source, candidates);
    bool insideRecord = false;
    forEachLine(output, m_cancellation, [&](const QString& line) {
        // The line is matched by one pattern at most: the one whose head it starts with.
        const IcuRegex* matched = nullptr;
        if (startsWithAfterSpace(line, RecordEndHead)) {
            matched = &recordEnd;
            if (recordEnd.findIn(line))
                insideRecord = false;
        } else if (startsWithAfterSpace(line, RecordStartHead)) {
            matched = &recordStart;
            if (recordStart.findIn(line))
                insideRecord = true;
        } else if (insideRecord && startsWithAfterSpace(line, LaunchServicesHead)) {
            const auto groups = path.firstMatchGroups(line, 1, 2);
            return budget.goOn(&path) && (!groups || found.offerCandidate(groups->first, groups->second));
        }
        return budget.goOn(matched);
    });
    budget.reportStoppedLines(source);
    if (const auto reason = budget.overrun())
        found.refuse(*reason);
}

void PinverkSearch::filter(
    const Rule& rule, QList<PinverkCandidate>& candidates, const TaskCancellation* cancellation)
{
    QString parseError = QStringLiteral("no predicate");
    const std::optional<Predicate> predicate
        = rule.predicate ? Predicate::parse(*rule.predicate, &parseError) : std::nullopt;
    PropertyList::Allowance allowance { OutsideFileLimits::CandidateInfoBytes,
        OutsideFileLimits::CandidateInfoObjects };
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
        std::optional<QVariantMap> info = bundle->infoDictionary(allowance);
        if (allowance.exceeded) {
            SystemLog::write(
                QStringLiteral("The information dictionaries of the candidates hold more than %1 "
                               "bytes or %2 objects: %3 candidates not checked")
                    .arg(OutsideFileLimits::CandidateInfoBytes)
                    .arg(OutsideFileLimits::CandidateInfoObjects)
                    .arg(i + 1));
            candidates.remove(0, i + 1);
            return;
        }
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
