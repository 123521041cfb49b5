#pragma once

namespace Quarel {

// What a pane may ask of the installer that shows it.
class InstallerHost
{
public:
    virtual ~InstallerHost() = default;
    virtual void setNextEnabled(bool enabled) = 0;
    virtual void setPreviousEnabled(bool enabled) = 0;
    virtual void gotoNextPane() = 0;
    virtual void gotoPreviousPane() = 0;
};

} // namespace Quarel
