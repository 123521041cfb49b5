#pragma once

// The plug-in's entry points, looked up by name after the library is loaded.

namespace Quarel {
class InstallerHost;
class InstallerPane;
} // namespace Quarel

extern "C" {

// Locations the demo host may give in place of the defaults; a null member keeps its default.
struct PinverkEnvironmentPaths
{
    const char* registryFile;
    const char* systemProfiler;
    const char* launchServicesRegister;
    const char* scriptFolder;
};

// A new pane for the plug-in bundle at `pluginBundlePath` (UTF-8), owned by the caller.
typedef Quarel::InstallerPane* (*PinverkCreatePaneFunction)(
    Quarel::InstallerHost* host, const char* pluginBundlePath);
typedef Quarel::InstallerPane* (*PinverkCreatePaneWithEnvironmentFunction)(
    Quarel::InstallerHost* host, const char* pluginBundlePath, const PinverkEnvironmentPaths* paths);

#define PINVERK_CREATE_PANE "PinverkCreatePane"
#define PINVERK_CREATE_PANE_WITH_ENVIRONMENT "PinverkCreatePaneWithEnvironment"
}
