/*
 * Passes the message as data under a fixed "%s", so its percent signs print literally.
 */
#include "installer/SystemLog.h"

#include <QDebug>
#include <syslog.h>

namespace Quarel {

void SystemLog::write(const QString& message)
{
    syslog(LOG_ERR, "%s", message.toUtf8().constData());
    qWarning().noquote() << message;
}

} // namespace Quarel
