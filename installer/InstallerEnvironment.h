#pragma once

#include "inc/OutsideFileLimits.h"
#include "installer/NTSynchronousTask.h"

#include <QString>

namespace Quarel {

// Where the pane finds the installer registry file and the two system tools, and where it writes its
// script. The plug-in runs with the defaults; tests and the demo host build their own.
struct InstallerEnvironment
{
    static inline const QString DefaultRegistryFile = QStringLiteral("/Applications/.vpd.properties");
    static inline const QString DefaultSystemProfiler = QStringLiteral("/usr/sbin/system_profiler");
    static inline const QString DefaultLaunchServicesRegister
        = QStringLiteral("/System/Library/Frameworks/CoreServices.framework/Frameworks/"
                         "LaunchServices.framework/Support/lsregister");
    static inline const QString DefaultScriptFolder = QStringLiteral("/tmp/");

    QString registryFile = DefaultRegistryFile;
    QString systemProfiler = DefaultSystemProfiler;
    QString launchServicesRegister = DefaultLaunchServicesRegister;
    QString scriptFolder = DefaultScriptFolder;
    // Output and time allowed to each system tool.
    NTSynchronousTask::Limits commandLimits;
    // Processor time allowed to the reading of one source.
    std::chrono::milliseconds sourceReadingTime = OutsideFileLimits::SourceReadingTime;
};

} // namespace Quarel
