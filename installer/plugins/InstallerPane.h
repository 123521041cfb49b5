#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace Quarel {

class InstallerHost;

// The direction in which the installer moves between panes.
enum class InstallerDirection { Forward = 0, Backward = 1 };

// One pane of the installer: a title, a content view that the installer shows, and hooks the
// installer calls as it enters and leaves the pane. The pane drives the installer's Next and Previous
// buttons through its host.
class InstallerPane : public QObject
{
    Q_OBJECT
public:
    explicit InstallerPane(InstallerHost* host, QObject* parent = nullptr);
    ~InstallerPane() override;

    // The pane's view; the installer places it in its window.
    QWidget* contentView() const { return m_contentView; }
    virtual QString title() const;

    virtual void willEnterPane(InstallerDirection direction);
    virtual void didEnterPane(InstallerDirection direction);
    virtual void didExitPane(InstallerDirection direction);

    void setNextEnabled(bool enabled);
    void setPreviousEnabled(bool enabled);
    void gotoNextPane();
    void gotoPreviousPane();

private:
    InstallerHost* m_host;
    QPointer<QWidget> m_contentView;
};

} // namespace Quarel
