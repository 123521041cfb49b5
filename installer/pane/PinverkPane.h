#pragma once

#include "installer/Bundle.h"
#include "installer/InstallerEnvironment.h"
#include "installer/PinverkSearch.h"
#include "installer/plugins/InstallerPane.h"

#include <QLabel>
#include <QProgressBar>
#include <QScrollArea>
#include <memory>
#include <optional>

class QThread;

namespace Quarel {

class RadioMatrix;

// The pane that finds the folder of the application the package's rule describes, lets the user
// choose when there are several, and writes a script that prints the chosen folder. The search runs
// once, on a thread of its own, the first time the pane is entered. A pane destroyed while it searches
// ends the system tool running, with its process group, and waits for the search to stop.
class PinverkPane : public InstallerPane
{
    Q_OBJECT
public:
    // `pluginBundle` is the plug-in's own bundle folder, inside the package's plug-ins folder.
    PinverkPane(InstallerHost* host, const QString& pluginBundle,
        const InstallerEnvironment& environment = InstallerEnvironment(), QObject* parent = nullptr);
    ~PinverkPane() override;

    QString title() const override;
    void willEnterPane(InstallerDirection direction) override;

    bool appChecked() const { return m_appChecked; }
    const QList<PinverkCandidate>& foundAppPaths() const { return m_foundAppPaths; }
    qint64 choosenAppIndex() const { return m_choosenAppIndex; }
    QString packageBundlePath() const;

    QProgressBar* progressIndicator() const { return m_progressIndicator; }
    QLabel* messageText() const { return m_messageText; }
    QScrollArea* scroller() const { return m_scroller; }
    RadioMatrix* radioGroup() const { return m_radioGroup; }

    // Writes the script for the candidate at `index` (nothing when there is none).
    void processSelectedTarget(qsizetype index);

signals:
    // The search has ended and the pane shows its outcome.
    void searchEnded();

private:
    void checkForApplication();
    void checkForApplicationEnded(const PinverkSearch::Outcome& outcome);
    void fillList();
    void targetSelected(int tag);
    void showOutcome();
    QString text(const char* key) const;

    struct SearchState;

    QProgressBar* m_progressIndicator;
    QLabel* m_messageText;
    QScrollArea* m_scroller;
    QWidget* m_scrollerView;
    RadioMatrix* m_radioGroup;
    QString m_pluginBundle;
    std::optional<Bundle> m_packageBundle;
    bool m_appChecked = false;
    QList<PinverkCandidate> m_foundAppPaths;
    qint64 m_choosenAppIndex = -1;
    std::optional<QString> m_shellScriptName;

    InstallerEnvironment m_environment;
    bool m_searchStarted = false;
    bool m_scriptFailed = false;
    std::shared_ptr<SearchState> m_searchState;
    std::unique_ptr<QThread> m_searchThread;
};

} // namespace Quarel
