// pinverk-host: shows the installer pane plug-in for a package folder in a small installer window.

#include "installer/host/HostWindow.h"
#include "installer/plugin/PinverkPlugin.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QTimer>
#include <cstdio>

namespace {

const QString PluginBundleInPackage = QStringLiteral("Contents/Plugins/Pinverk.bundle");
const QString LibraryInBundle = QStringLiteral("Contents/Linux/Pinverk.so");
constexpr int ScreenshotPollMilliseconds = 100;
constexpr int ScreenshotSettleMilliseconds = 500;
constexpr int ScreenshotPatienceMilliseconds = 60000;

// Once the pane has ended its search (it enables Go Back again), saves the window's picture and quits.
void takeScreenshotWhenSettled(Quarel::HostWindow& window, const QString& file)
{
    auto* poll = new QTimer(&window);
    QObject::connect(poll, &QTimer::timeout, &window, [&window, poll, file] {
        if (!window.isPreviousEnabled())
            return;
        poll->stop();
        QTimer::singleShot(ScreenshotSettleMilliseconds, &window, [&window, file] {
            const bool saved = window.grab().save(file);
            if (!saved)
                std::fprintf(stderr, "pinverk-host: cannot write %s\n", qPrintable(file));
            QCoreApplication::exit(saved ? 0 : 1);
        });
    });
    poll->start(ScreenshotPollMilliseconds);
    QTimer::singleShot(ScreenshotPatienceMilliseconds, &window, [] {
        std::fprintf(stderr, "pinverk-host: the pane did not settle\n");
        QCoreApplication::exit(1);
    });
}

struct PathOption
{
    QCommandLineOption option;
    QByteArray value;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Shows the Pinverk installer pane for a package folder."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("package"), QStringLiteral("The package folder."));
    const QCommandLineOption pluginOption(QStringLiteral("plugin"),
        QStringLiteral("The plug-in library (default: the package's own, else the built one)."),
        QStringLiteral("file"));
    PathOption paths[] = {
        { QCommandLineOption(
              QStringLiteral("registry"), QStringLiteral("Installer registry file."), QStringLiteral("file")),
            {} },
        { QCommandLineOption(QStringLiteral("system-profiler"), QStringLiteral("System profiler program."),
              QStringLiteral("program")),
            {} },
        { QCommandLineOption(QStringLiteral("lsregister"),
              QStringLiteral("Launch-services register program."), QStringLiteral("program")),
            {} },
        { QCommandLineOption(QStringLiteral("script-folder"),
              QStringLiteral("Folder the script is written to."), QStringLiteral("folder")),
            {} },
    };
    const QCommandLineOption screenshotOption(QStringLiteral("screenshot"),
        QStringLiteral("Save a PNG picture of the window once the search has ended, then quit."),
        QStringLiteral("file"));
    parser.addOption(pluginOption);
    parser.addOption(screenshotOption);
    for (const PathOption& path : paths)
        parser.addOption(path.option);
    parser.process(app);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(1);

    const QString package = QDir(parser.positionalArguments().first()).absolutePath();
    const QString pluginBundle = QDir(package).filePath(PluginBundleInPackage);
    QString library = parser.value(pluginOption);
    if (library.isEmpty())
        library = QFileInfo::exists(QDir(pluginBundle).filePath(LibraryInBundle))
            ? QDir(pluginBundle).filePath(LibraryInBundle)
            : QStringLiteral(PINVERK_BUILT_PLUGIN);
    QLibrary plugin(library);
    const auto create = reinterpret_cast<PinverkCreatePaneWithEnvironmentFunction>(
        plugin.resolve(PINVERK_CREATE_PANE_WITH_ENVIRONMENT));
    if (!create) {
        std::fprintf(stderr, "pinverk-host: %s\n", qPrintable(plugin.errorString()));
        return 1;
    }

    PinverkEnvironmentPaths environment {};
    const char** targets[] = { &environment.registryFile, &environment.systemProfiler,
        &environment.launchServicesRegister, &environment.scriptFolder };
    for (int i = 0; i < 4; ++i) {
        if (parser.isSet(paths[i].option)) {
            paths[i].value = parser.value(paths[i].option).toUtf8();
            *targets[i] = paths[i].value.constData();
        }
    }

    Quarel::HostWindow window(QFileInfo(package).fileName());
    Quarel::InstallerPane* pane = create(&window, pluginBundle.toUtf8().constData(), &environment);
    window.setPane(pane);
    window.show();
    if (parser.isSet(screenshotOption))
        takeScreenshotWhenSettled(window, parser.value(screenshotOption));
    const int status = app.exec();
    delete pane;
    return status;
}
