#pragma once

#include <QString>

namespace Quarel {

// The system log: syslog, and Qt's warning output so that a test or a terminal sees the entry too.
class SystemLog
{
public:
    SystemLog() = delete;
    static void write(const QString& message);
};

} // namespace Quarel
