// A stand-in for the Pinverk plug-in whose pane takes long to go away: it says on standard output when
// it has been created and when its teardown starts, then waits 30 s. pinverk-host loads it with
// --plugin, so that a test can send a signal while the host tears the pane down.

#include "installer/plugin/PinverkPlugin.h"
#include "installer/plugins/InstallerPane.h"

#include <cstdio>
#include <unistd.h>

namespace {

constexpr int TeardownSeconds = 30;

class SlowTeardownPane : public Quarel::InstallerPane
{
public:
    using Quarel::InstallerPane::InstallerPane;
    ~SlowTeardownPane() override
    {
        std::puts("teardown");
        std::fflush(stdout);
        for (int i = 0; i < TeardownSeconds; ++i)
            ::sleep(1);
    }
};

} // namespace

extern "C" __attribute__((visibility("default"))) Quarel::InstallerPane* PinverkCreatePaneWithEnvironment(
    Quarel::InstallerHost* host, const char*, const PinverkEnvironmentPaths*)
{
    auto* pane = new SlowTeardownPane(host);
    std::puts("created");
    std::fflush(stdout);
    return pane;
}
