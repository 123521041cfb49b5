#pragma once

#include <QIcon>
#include <QString>

class QWidget;

namespace Quarel {

class AboutBox;
class MainWidget;

// Process-wide state of the picker and the start-up checks.
class Global
{
public:
    Global() = delete;

    // 0 ready; -1 no SQLite driver; -3 no collection installed.
    static int InitializePrerequisites(const QString& bundlePath, const QString& dataPath);
    static QIcon getIcon();
    static MainWidget* createMainWidget(QWidget* parent, QWidget* hostWindow);
    static AboutBox* aboutBox(QWidget* parent, QString text);
    static void Housekeepeing();
    static void initiateSoftwareUpdateCheck();

    // Names the user's settings store of the host application the extension runs in.
    static const QString HostApplicationKey;

    static MainWidget* g_mainWidget;
    static QString g_modulePath;
    static QWidget* g_hostWindowWidget;
};

} // namespace Quarel
