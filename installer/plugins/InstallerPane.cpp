/*
 * Gives panes their base behaviour: empty hooks to override, a content view made with the pane,
 * and button requests that go to the host, or nowhere when the host is null.
 */
#include "installer/plugins/InstallerPane.h"

#include "installer/plugins/InstallerHost.h"

namespace Quarel {

InstallerPane::InstallerPane(InstallerHost* host, QObject* parent)
    : QObject(parent)
    , m_host(host)
    , m_contentView(new QWidget)
{ }

InstallerPane::~InstallerPane()
{
    // The window showing the view may have deleted it already; the QPointer is then null and the
    // delete does nothing.
    delete m_contentView.data();
}

QString InstallerPane::title() const
{
    return QString();
}

void InstallerPane::willEnterPane(InstallerDirection) { }

void InstallerPane::didEnterPane(InstallerDirection) { }

void InstallerPane::didExitPane(InstallerDirection) { }

void InstallerPane::setNextEnabled(bool enabled)
{
    if (m_host)
        m_host->setNextEnabled(enabled);
}

void InstallerPane::setPreviousEnabled(bool enabled)
{
    if (m_host)
        m_host->setPreviousEnabled(enabled);
}

void InstallerPane::gotoNextPane()
{
    if (m_host)
        m_host->gotoNextPane();
}

void InstallerPane::gotoPreviousPane()
{
    if (m_host)
        m_host->gotoPreviousPane();
}

} // namespace Quarel
