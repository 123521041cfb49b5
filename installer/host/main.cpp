// pinverk-host: shows the installer pane plug-in for a package folder in a small installer window.

#include "installer/host/HostWindow.h"
#include "installer/plugin/PinverkPlugin.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

namespace {

const QString PluginBundleInPackage = QStringLiteral("Contents/Plugins/Pinverk.bundle");
const QString LibraryInBundle = QStringLiteral("Contents/Linux/Pinverk.so");
constexpr int ScreenshotPollMilliseconds = 100;
constexpr int ScreenshotSettleMilliseconds = 500;
// Shorter than a system tool's own limit: giving up quits, and quitting ends the tool.
constexpr int ScreenshotPatienceMilliseconds = 60000;
constexpr int UsageErrorStatus = 2;
constexpr int SignalExitBase = 128;
constexpr int QuitSignals[] = { SIGTERM, SIGINT, SIGHUP };
constexpr int PathOptionCount = 4;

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

// Written by the signal handler, read by the event loop.
int g_signalPipe[2] = { -1, -1 };

// Forwards the first quit signal to the event loop, then gives every quit signal its default action
// back (sigaction is async-signal-safe), so that a second one, however soon it comes, ends the process
// at once instead of waiting in the pipe while the pane is torn down.
void forwardSignal(int signal)
{
    const int savedErrno = errno;
    const char number = char(signal);
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[1], &number, 1);
    struct sigaction defaultAction = {};
    defaultAction.sa_handler = SIG_DFL;
    sigemptyset(&defaultAction.sa_mask);
    for (const int quitSignal : QuitSignals)
        ::sigaction(quitSignal, &defaultAction, nullptr);
    errno = savedErrno;
}

// SIGTERM, SIGINT and SIGHUP quit the event loop (status 128 + the signal), so that the pane is
// destroyed as on any other quit and ends the system tool it is running, with its process group.
void quitOnSignals(QObject* context)
{
    if (::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [] {
        char number = 0;
        if (::read(g_signalPipe[0], &number, 1) == 1)
            QCoreApplication::exit(SignalExitBase + number);
    });
    struct sigaction action = {};
    action.sa_handler = forwardSignal;
    // The quit signals wait while the handler runs: one that comes meanwhile meets the default action.
    sigemptyset(&action.sa_mask);
    for (const int signal : QuitSignals)
        sigaddset(&action.sa_mask, signal);
    action.sa_flags = SA_RESTART;
    for (const int signal : QuitSignals)
        ::sigaction(signal, &action, nullptr);
}

// Once the event loop has ended for another reason (the window closed, the screenshot taken), a signal
// ends the process at once (while the pane is torn down), as without the host's handling.
void endOnSignals()
{
    for (const int signal : QuitSignals)
        std::signal(signal, SIG_DFL);
}

struct PathOption
{
    QCommandLineOption option;
    QByteArray value;
};

struct HostOptions
{
    QCommandLineOption plugin { QStringLiteral("plugin"),
        QStringLiteral("The plug-in library (default: the package's own, else the built one)."),
        QStringLiteral("file") };
    QCommandLineOption screenshot { QStringLiteral("screenshot"),
        QStringLiteral("Save a PNG picture of the window once the search has ended, then quit."),
        QStringLiteral("file") };
    PathOption paths[PathOptionCount] = {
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
};

// The usage, with the program's name in place of Qt's stand-in for it (there is no application
// object yet).
QString usage(const QCommandLineParser& parser, const QString& program)
{
    return parser.helpText().replace(QStringLiteral("<executable_name>"), program);
}

// Reads the command line before the application object exists, so that --help and a wrong option need
// no display. Qt's own options (-platform and the like) are not taken; its environment variables are.
// Nothing when the process should go on; else the status to exit with, the usage printed.
std::optional<int> parseCommandLine(QCommandLineParser& parser, HostOptions& options, int argc, char** argv)
{
    parser.setApplicationDescription(
        QStringLiteral("Shows the Pinverk installer pane for a package folder."));
    // "-platform" is named as the option it is, not as the letters p, l, a, t, f, o, r, m.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Not addHelpOption(): its --help-all lists Qt's own options, which are not taken here.
    const QCommandLineOption help(
        { QStringLiteral("h"), QStringLiteral("help") }, QStringLiteral("Displays this help."));
    parser.addOption(help);
    parser.addPositionalArgument(QStringLiteral("package"), QStringLiteral("The package folder."));
    parser.addOption(options.plugin);
    parser.addOption(options.screenshot);
    for (const PathOption& path : options.paths)
        parser.addOption(path.option);

    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const QString program = arguments.value(0, QStringLiteral("pinverk-host"));
    const bool parsed = parser.parse(arguments);
    if (parsed && parser.isSet(help)) {
        std::fputs(qPrintable(usage(parser, program)), stdout);
        return 0;
    }
    const qsizetype packages = parser.positionalArguments().size();
    if (!parsed || packages != 1) {
        const QString reason = !parsed ? parser.errorText()
            : packages == 0            ? QStringLiteral("no package folder given")
                            : QStringLiteral("one package folder expected, %1 given").arg(packages);
        std::fprintf(stderr, "pinverk-host: %s\n", qPrintable(reason));
        std::fputs(qPrintable(usage(parser, program)), stderr);
        return UsageErrorStatus;
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv)
{
    QCommandLineParser parser;
    HostOptions options;
    if (const std::optional<int> status = parseCommandLine(parser, options, argc, argv))
        return *status;

    QApplication app(argc, argv);
    // Before the pane exists: it may start a system tool at once, even before the window shows.
    quitOnSignals(&app);
    const QString package = QDir(parser.positionalArguments().first()).absolutePath();
    const QString pluginBundle = QDir(package).filePath(PluginBundleInPackage);
    QString library = parser.value(options.plugin);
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
    const char** targets[PathOptionCount] = { &environment.registryFile, &environment.systemProfiler,
        &environment.launchServicesRegister, &environment.scriptFolder };
    for (int i = 0; i < PathOptionCount; ++i) {
        PathOption& path = options.paths[i];
        if (parser.isSet(path.option)) {
            path.value = parser.value(path.option).toUtf8();
            *targets[i] = path.value.constData();
        }
    }

    Quarel::HostWindow window(QFileInfo(package).fileName());
    Quarel::InstallerPane* pane = create(&window, pluginBundle.toUtf8().constData(), &environment);
    window.setPane(pane);
    window.show();
    if (parser.isSet(options.screenshot))
        takeScreenshotWhenSettled(window, parser.value(options.screenshot));
    const int status = app.exec();
    endOnSignals();
    // Ends the system tool the pane may still be running.
    delete pane;
    return status;
}
