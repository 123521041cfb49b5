/*
 * Drives a pane through a three-page stack. The buttons and the pane's own calls both arrive at
 * gotoNextPane() and gotoPreviousPane(), which move one page and leave the rest to showPage().
 * That method tells the pane when it is left and entered, and sets the title and buttons. The
 * stack's current index is the only record of where the window stands, so the pages must keep the
 * order of the Page enum.
 */
#include "installer/host/HostWindow.h"

#include <QHBoxLayout>
#include <QScreen>
#include <QVBoxLayout>

namespace Quarel {

namespace {
constexpr QSize WindowSize(620, 420);
constexpr int TitlePointSizeIncrease = 4;
} // namespace

HostWindow::HostWindow(const QString& packageName, QWidget* parent)
    : QWidget(parent)
    , m_title(new QLabel)
    , m_pages(new QStackedWidget)
    , m_back(new QPushButton(tr("Go Back")))
    , m_continue(new QPushButton(tr("Continue")))
{
    setWindowTitle(tr("Install %1").arg(packageName));
    resize(WindowSize);
    QFont titleFont = m_title->font();
    titleFont.setPointSize(titleFont.pointSize() + TitlePointSizeIncrease);
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    m_title->setTextFormat(Qt::PlainText);
    // A title wider than the window is cut, and the window stays within the screen.
    m_title->setSizePolicy(QSizePolicy::Ignored, m_title->sizePolicy().verticalPolicy());
    if (const QScreen* screen = this->screen())
        setMaximumSize(screen->availableGeometry().size());

    auto* introduction = new QLabel(tr("This package installs %1.").arg(packageName));
    introduction->setTextFormat(Qt::PlainText);
    auto* closing = new QLabel(tr("Ready to install."));
    m_pages->addWidget(introduction);
    // A blank page holds the PluginPage index until setPane() fills it, so that the closing page
    // is at ClosingPage from the start.
    m_pages->addWidget(new QWidget);
    m_pages->addWidget(closing);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_back);
    buttons->addWidget(m_continue);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    layout->addWidget(m_pages, 1);
    layout->addLayout(buttons);

    connect(m_back, &QPushButton::clicked, this, &HostWindow::gotoPreviousPane);
    connect(m_continue, &QPushButton::clicked, this, &HostWindow::gotoNextPane);
}

void HostWindow::setPane(InstallerPane* pane)
{
    m_pane = pane;
    QWidget* placeholder = m_pages->widget(PluginPage);
    m_pages->insertWidget(PluginPage, pane->contentView());
    // The insertion pushed the blank page and the closing page up by one; this brings the closing
    // page back to its index. removeWidget() does not delete the widget, so that is done
    // separately.
    m_pages->removeWidget(placeholder);
    delete placeholder;
    showPage(PluginPage, InstallerDirection::Forward);
}

void HostWindow::setNextEnabled(bool enabled)
{
    m_continue->setEnabled(enabled);
}

void HostWindow::setPreviousEnabled(bool enabled)
{
    m_back->setEnabled(enabled);
}

void HostWindow::gotoNextPane()
{
    if (m_pages->currentIndex() < ClosingPage)
        showPage(m_pages->currentIndex() + 1, InstallerDirection::Forward);
}

void HostWindow::gotoPreviousPane()
{
    if (m_pages->currentIndex() > IntroductionPage)
        showPage(m_pages->currentIndex() - 1, InstallerDirection::Backward);
}

void HostWindow::showPage(int page, InstallerDirection direction)
{
    const int previous = m_pages->currentIndex();
    // The pane hears of the exit while its page is still the current one.
    if (previous == PluginPage && page != PluginPage && m_pane)
        m_pane->didExitPane(direction);
    m_pages->setCurrentIndex(page);
    // The buttons get their defaults before the pane is entered, so that whatever the pane sets in
    // willEnterPane() stands.
    m_back->setEnabled(page != IntroductionPage);
    m_continue->setEnabled(page != ClosingPage);
    if (page == PluginPage && m_pane) {
        m_title->setText(m_pane->title());
        // A call to gotoNextPane() in here runs a nested showPage() to its end, didExitPane()
        // included, so the index has to be read again before the pane is told that it was entered.
        m_pane->willEnterPane(direction);
        // The pane may have moved on at once.
        if (m_pages->currentIndex() == PluginPage)
            m_pane->didEnterPane(direction);
    } else {
        m_title->setText(page == IntroductionPage ? tr("Introduction") : tr("Installation"));
    }
}

} // namespace Quarel
