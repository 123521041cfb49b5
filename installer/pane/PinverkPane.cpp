/*
 * Runs a search for an application's folder on a worker thread, lets the user pick among several
 * matches, and writes a script for the chosen one. The first willEnterPane starts
 * checkForApplication, whose thread posts its outcome to the GUI thread; there
 * checkForApplicationEnded stores it, fills the radio list and has showOutcome set the text and
 * buttons. A click on a cell comes back through targetSelected, which writes the script again. The
 * tags of the cells are indexes into m_foundAppPaths.
 */
#include "installer/pane/PinverkPane.h"

#include "installer/PinverkConstants.h"
#include "installer/ScriptWriter.h"
#include "installer/SystemLog.h"
#include "installer/TaskCancellation.h"
#include "installer/pane/RadioMatrix.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QThread>
#include <QVBoxLayout>

namespace Quarel {

namespace {
// The plug-in lies in <package>/Contents/Plugins/<plug-in>: three components below the package.
constexpr int PluginDepthInPackage = 3;
constexpr int MessageMinimumHeight = 48;
constexpr int InitialCapacity = 8;

// Keeps the pane within the screen's available area: a text too wide for it (a long word) or too long
// (many lines) is cut where the view ends, instead of making the window larger than the screen. The
// message label asks for no width of its own: it wraps to the width it is given.
void boundToScreen(QWidget* view, QLabel* message)
{
    message->setSizePolicy(QSizePolicy::Ignored, message->sizePolicy().verticalPolicy());
    if (const QScreen* screen = view->screen())
        view->setMaximumSize(screen->availableGeometry().size());
}

// Cuts the last component in each pass, so /a/P.pkg/Contents/Plugins/X.bundle becomes /a/P.pkg.
// The path is cleaned first, so that a trailing slash does not count as a component. A path that
// runs out of components gives the root.
QString packagePathOf(const QString& pluginBundle)
{
    QString path = QDir::cleanPath(QDir(pluginBundle).absolutePath());
    for (int i = 0; i < PluginDepthInPackage; ++i)
        path = path.section(u'/', 0, -2);
    return path.isEmpty() ? QStringLiteral("/") : path;
}
} // namespace

// Shared with the search thread, so that a pane destroyed while it searches is not told, and can end
// the search's system tool.
struct PinverkPane::SearchState
{
    QPointer<PinverkPane> pane;
    TaskCancellation cancellation;
};

PinverkPane::PinverkPane(InstallerHost* host, const QString& pluginBundle,
    const InstallerEnvironment& environment, QObject* parent)
    : InstallerPane(host, parent)
    , m_progressIndicator(new QProgressBar)
    , m_messageText(new QLabel)
    , m_scroller(new QScrollArea)
    , m_scrollerView(new QWidget)
    , m_radioGroup(new RadioMatrix(m_scrollerView))
    , m_pluginBundle(pluginBundle)
    , m_packageBundle(Bundle::open(packagePathOf(pluginBundle)))
    , m_environment(environment)
{
    m_foundAppPaths.reserve(InitialCapacity);

    m_progressIndicator->setRange(0, 0);
    m_progressIndicator->setTextVisible(false);
    m_progressIndicator->hide();
    // The label shows folder names, and markup characters in them must not be read as rich text.
    m_messageText->setTextFormat(Qt::PlainText);
    m_messageText->setWordWrap(true);
    m_messageText->setMinimumHeight(MessageMinimumHeight);
    m_messageText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_messageText->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* documentLayout = new QVBoxLayout(m_scrollerView);
    documentLayout->setContentsMargins(0, 0, 0, 0);
    documentLayout->addWidget(m_radioGroup);
    documentLayout->addStretch();
    m_scroller->setWidget(m_scrollerView);
    m_scroller->setWidgetResizable(true);
    m_scroller->hide();

    auto* layout = new QVBoxLayout(contentView());
    layout->addWidget(m_messageText);
    layout->addWidget(m_progressIndicator);
    // The list takes the spare height while visible; while it is hidden, the stretch below keeps
    // the text at the top.
    layout->addWidget(m_scroller, 1);
    layout->addStretch();

    boundToScreen(contentView(), m_messageText);
    connect(m_radioGroup, &RadioMatrix::cellClicked, this, &PinverkPane::targetSelected);
}

PinverkPane::~PinverkPane()
{
    if (!m_searchState)
        return;
    // With the pointer cleared, an outcome still queued for the GUI thread does nothing.
    // Cancelling comes before the wait, which would otherwise last for the whole search, and the
    // wait is needed because a QThread must not be destroyed while it runs.
    m_searchState->pane = nullptr;
    m_searchState->cancellation.cancel();
    m_searchThread->wait();
}

QString PinverkPane::packageBundlePath() const
{
    return m_packageBundle ? m_packageBundle->path() : QString();
}

QString PinverkPane::text(const char* key) const
{
    const QString name = QLatin1String(key);
    if (!m_packageBundle)
        return name.toUpper();
    return m_packageBundle->localizedString(
        name, name.toUpper(), QLatin1String(PVKLocalizedStringsTableName));
}

QString PinverkPane::title() const
{
    return text(PVKMsgKeyPanelTitle);
}

void PinverkPane::willEnterPane(InstallerDirection direction)
{
    // The view is in the installer's window now, on the screen that shows it.
    boundToScreen(contentView(), m_messageText);
    if (!m_searchStarted) {
        m_searchStarted = true;
        m_progressIndicator->show();
        m_messageText->setText(text(PVKMsgKeyLookingForApp));
        setPreviousEnabled(false);
        setNextEnabled(false);
        checkForApplication();
        return;
    }
    if (!m_appChecked)
        return;
    // A single match leaves nothing to choose, so a later entry passes through in the direction of
    // travel. The failed script is tested first: a single match whose script could not be written
    // stops here instead of being skipped.
    if (m_foundAppPaths.isEmpty() || m_scriptFailed) {
        setNextEnabled(false);
    } else if (m_foundAppPaths.size() == 1) {
        if (direction == InstallerDirection::Forward)
            gotoNextPane();
        else
            gotoPreviousPane();
    }
}

// The thread works on copies of the package and the environment and does not read the pane's
// members. Its hold on the shared state keeps the cancellation object alive for as long as the
// search uses it.
void PinverkPane::checkForApplication()
{
    m_searchState = std::make_shared<SearchState>();
    m_searchState->pane = this;
    const std::shared_ptr<SearchState> state = m_searchState;
    const std::optional<Bundle> package = m_packageBundle;
    const InstallerEnvironment environment = m_environment;

    m_searchThread.reset(QThread::create([state, package, environment] {
        PinverkSearch::Outcome outcome;
        if (package)
            outcome = PinverkSearch(environment, &state->cancellation).run(*package);
        // Hand the outcome over without waiting: the pane's destructor may be waiting for this thread.
        QMetaObject::invokeMethod(
            qApp,
            [state, outcome] {
                if (state->pane)
                    state->pane->checkForApplicationEnded(outcome);
            },
            Qt::QueuedConnection);
    }));
    m_searchThread->start();
}

// The candidates and the script name must be stored before fillList, which writes the script from
// both and sets m_scriptFailed for showOutcome. The signal goes last, when the state is complete.
void PinverkPane::checkForApplicationEnded(const PinverkSearch::Outcome& outcome)
{
    m_foundAppPaths = outcome.candidates;
    m_shellScriptName = outcome.scriptName;
    if (outcome.fillList)
        fillList();

    m_progressIndicator->hide();
    m_scroller->setVisible(m_foundAppPaths.size() >= 2);
    m_appChecked = true;
    showOutcome();
    emit searchEnded();
}

// Reuses existing rows, adds missing ones and drops the surplus: with 2 rows and 3 candidates, the
// pass for k = 2 adds a row. The tag must equal the candidate's index, as targetSelected uses it
// as one.
void PinverkPane::fillList()
{
    const int count = int(m_foundAppPaths.size());
    for (int k = 0; k < count; ++k) {
        if (k == m_radioGroup->cellCount())
            m_radioGroup->addRow();
        m_radioGroup->setCell(k, m_foundAppPaths.at(k).folder, k);
    }
    m_radioGroup->truncate(count);
    m_scroller->verticalScrollBar()->setValue(0);

    m_choosenAppIndex = 0;
    // Selecting from code reports no click, so the first candidate's script is written by a direct
    // call.
    m_radioGroup->selectCell(0);
    processSelectedTarget(0);
}

void PinverkPane::targetSelected(int tag)
{
    if (tag < 0)
        return;
    m_choosenAppIndex = tag;
    processSelectedTarget(tag);
    showOutcome();
}

// Each write sets m_scriptFailed anew, so picking another folder can clear an earlier failure. A
// bad index or an absent script name leaves it unchanged.
void PinverkPane::processSelectedTarget(qsizetype index)
{
    if (index < 0 || index >= m_foundAppPaths.size() || !m_shellScriptName)
        return;
    const QString folder = m_foundAppPaths.at(index).folder;
    QString error;
    m_scriptFailed = !ScriptWriter::write(
        m_environment.scriptFolder, *m_shellScriptName, ScriptWriter::printFolderScript(folder), &error);
    if (m_scriptFailed)
        SystemLog::write(QStringLiteral("Cannot write the script \"%1\": %2").arg(*m_shellScriptName, error));
}

void PinverkPane::showOutcome()
{
    const qsizetype count = m_foundAppPaths.size();
    setPreviousEnabled(true);
    setNextEnabled(count > 0 && !m_scriptFailed);
    if (count == 0 || m_scriptFailed) {
        m_messageText->setText(text(PVKMsgKeyFailure));
    } else if (count == 1) {
        // The arg() call with three strings replaces the markers in one pass, so a folder name
        // containing "%1" is shown as it is.
        m_messageText->setText(
            QStringLiteral("%1\n%2 %3")
                .arg(text(PVKMsgKeySuccess), text(PVKMsgKeyFoundAppPath), m_foundAppPaths.first().folder));
    } else {
        m_messageText->setText(text(PVKMsgMoreThanOneAppFound));
    }
}

} // namespace Quarel
