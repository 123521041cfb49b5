/*
 * Exports two C functions that build a pane from a host and a UTF-8 bundle path. The second starts
 * from a default environment and replaces the locations the caller gives, before the pane takes
 * the environment; a null struct leaves the defaults in place.
 */
#include "installer/plugin/PinverkPlugin.h"

#include "installer/InstallerEnvironment.h"
#include "installer/pane/PinverkPane.h"

#define PINVERK_EXPORT __attribute__((visibility("default")))

namespace {
// The word is reserved just in member declarations, so it can name a function.
void override(QString& value, const char* given)
{
    if (given)
        value = QString::fromUtf8(given);
}
} // namespace

extern "C" PINVERK_EXPORT Quarel::InstallerPane* PinverkCreatePane(
    Quarel::InstallerHost* host, const char* pluginBundlePath)
{
    return new Quarel::PinverkPane(host, QString::fromUtf8(pluginBundlePath));
}

extern "C" PINVERK_EXPORT Quarel::InstallerPane* PinverkCreatePaneWithEnvironment(
    Quarel::InstallerHost* host, const char* pluginBundlePath, const PinverkEnvironmentPaths* paths)
{
    Quarel::InstallerEnvironment environment;
    if (paths) {
        override(environment.registryFile, paths->registryFile);
        override(environment.systemProfiler, paths->systemProfiler);
        override(environment.launchServicesRegister, paths->launchServicesRegister);
        override(environment.scriptFolder, paths->scriptFolder);
    }
    return new Quarel::PinverkPane(host, QString::fromUtf8(pluginBundlePath), environment);
}
