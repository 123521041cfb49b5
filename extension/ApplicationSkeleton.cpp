/*
 * Wraps Qt's event delivery so that an exception thrown by a handler is logged and ends there.
 */
#include "extension/ApplicationSkeleton.h"

#include <QDebug>

namespace Quarel {

ApplicationSkeleton::ApplicationSkeleton(int& argc, char** argv, int flags)
    : QApplication(argc, argv, flags)
{ }

bool ApplicationSkeleton::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        qDebug().noquote() << "Application caught an exception from"
                           << QStringLiteral("\"%1\"").arg(receiver ? receiver->objectName() : QString())
                           << "from event type" << int(event ? event->type() : 0);
    }
    // Reached only after an exception: the event is reported as not handled, and the event loop
    // goes on.
    return false;
}

} // namespace Quarel
