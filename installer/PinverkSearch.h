#pragma once

#include "installer/Bundle.h"
#include "installer/InstallerEnvironment.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace Quarel {

class TaskCancellation;

// One folder found for the application, with the name of the bundle found in it.
struct PinverkCandidate
{
    QString folder;
    QString bundleName;
    bool operator==(const PinverkCandidate& other) const
    {
        return folder == other.folder && bundleName == other.bundleName;
    }
};

// The search for the application that a package's rule describes: the installer registry file, the
// system profiler's application list and the launch-services dump, asked in turn until one yields
// candidates, then the candidates whose information dictionary satisfies the rule's predicate. The
// registry offers each folder once, a system tool each folder and bundle name once; a source offers at
// most OutsideFileLimits::CandidateFolders of them (a source naming more offers none). What reading a
// source may cost is bounded too (OutsideFileLimits): its lines (RegistryLines, ToolOutputLines), the
// bytes of a line that is matched (SourceLineBytes), the steps of matching one line and all of them
// (RegexMatchSteps, SourceMatchSteps), the entries and levels of the registry's walks; a source past
// a bound offers none, and the next one is asked. Touches no view; runs on any thread.
class PinverkSearch
{
public:
    struct Rule
    {
        QString bundleNameRegex;
        std::optional<QString> predicate;
        std::optional<QString> scriptName;
        std::optional<QString> registryEntryRegex;
    };

    struct Outcome
    {
        QList<PinverkCandidate> candidates;
        std::optional<QString> scriptName;
        // Whether the pane offers the candidates and writes the script.
        bool fillList = false;
    };

    // A cancelled `cancellation` (when given) ends the system tool running, the reading of a source and
    // the walk of a folder, and ends the search with no candidate.
    explicit PinverkSearch(const InstallerEnvironment& environment, TaskCancellation* cancellation = nullptr);

    Outcome run(const Bundle& package) const;

    // Nothing when the package has no rule or the rule names no bundle regex.
    static std::optional<Rule> readRule(const Bundle& package);

    void searchRegistry(const Rule& rule, QList<PinverkCandidate>& candidates) const;
    void searchSystemProfiler(const Rule& rule, QList<PinverkCandidate>& candidates) const;
    void searchLaunchServices(const Rule& rule, QList<PinverkCandidate>& candidates) const;
    // Keeps the candidates whose bundle exists and whose information dictionary, with its versions
    // folded, satisfies the rule's predicate; the rest are removed (errors are logged). The candidates'
    // dictionaries are read in turn, the last candidate's first, within
    // OutsideFileLimits::CandidateInfoBytes and CandidateInfoObjects together: from the first that would
    // pass them, no candidate is kept. A cancelled `cancellation` (when given) ends the filter with no
    // candidate.
    static void filter(const Rule& rule, QList<PinverkCandidate>& candidates,
        const TaskCancellation* cancellation = nullptr);

    // "a.b.c.d" as a×2^48 + b×2^32 + c×2^16 + d: missing parts are 0, parts after the fourth are
    // ignored, a part that is not a decimal integer counts as 0 and a part of 65536 or more spills over.
    static quint64 foldVersion(const QString& version);
    // Calls `visit` with each line of `output` (a registry file or tool output) until it answers false
    // or `cancellation` (when given) is cancelled; false then. Lines are UTF-8 (invalid bytes
    // replaced), split at line feeds, one trailing carriage return dropped from each; a line of more
    // than OutsideFileLimits::SourceLineBytes bytes is passed over.
    static bool forEachLine(const QByteArray& output, const TaskCancellation* cancellation,
        const std::function<bool(const QString&)>& visit);
    // Lines of a text as a source's cap counts them: its line feeds, and one more when text follows the
    // last one.
    static qint64 lineCount(const QByteArray& text);

private:
    QByteArray toolOutput(const QString& program, const QString& argument) const;

    InstallerEnvironment m_environment;
    TaskCancellation* m_cancellation;
};

} // namespace Quarel
