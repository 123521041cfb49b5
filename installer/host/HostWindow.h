#pragma once

#include "installer/plugins/InstallerHost.h"
#include "installer/plugins/InstallerPane.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QWidget>

namespace Quarel {

// A minimal installer window: an introduction page, the plug-in's pane and a closing page, with Go
// Back and Continue buttons that the pane enables and disables while it is shown.
class HostWindow : public QWidget, public InstallerHost
{
    Q_OBJECT
public:
    explicit HostWindow(const QString& packageName, QWidget* parent = nullptr);

    // Shows `pane` between the two fixed pages and enters it.
    void setPane(InstallerPane* pane);

    bool isPreviousEnabled() const { return m_back->isEnabled(); }

    void setNextEnabled(bool enabled) override;
    void setPreviousEnabled(bool enabled) override;
    void gotoNextPane() override;
    void gotoPreviousPane() override;

private:
    enum Page { IntroductionPage, PluginPage, ClosingPage };
    void showPage(int page, InstallerDirection direction);

    InstallerPane* m_pane = nullptr;
    QLabel* m_title;
    QStackedWidget* m_pages;
    QPushButton* m_back;
    QPushButton* m_continue;
};

} // namespace Quarel
