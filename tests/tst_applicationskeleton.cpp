/*
 * Checks that the application object catches an exception thrown by an event handler and logs it,
 * and that ordinary events still arrive. Events pass through the application object, so main makes
 * an ApplicationSkeleton before it runs the tests.
 */
#include "extension/ApplicationSkeleton.h"

#include "support/DebugLog.h"

#include <QTest>
#include <QTimer>

#include <stdexcept>

using Quarel::ApplicationSkeleton;

namespace {

class Thrower : public QObject
{
public:
    bool event(QEvent* event) override
    {
        // Other event types go on to QObject, so only a QEvent::User throws.
        if (event->type() == QEvent::User)
            throw std::runtime_error("handler failed");
        return QObject::event(event);
    }
};

} // namespace

class TestApplicationSkeleton : public QObject
{
    Q_OBJECT

private slots:
    void exceptionFromHandlerIsCaught();
    void ordinaryEventsAreDelivered();
};

void TestApplicationSkeleton::exceptionFromHandlerIsCaught()
{
    Thrower thrower;
    thrower.setObjectName(QStringLiteral("thrower"));
    DebugLog log;
    QEvent event(QEvent::User);
    // The event whose handler threw counts as not handled, hence false. QEvent::User has the value
    // 1000, the number in the message below.
    QCOMPARE(QCoreApplication::sendEvent(&thrower, &event), false);
    QCOMPARE(log.messages(),
        QStringList {
            QStringLiteral("Application caught an exception from \"thrower\" from event type 1000") });
}

void TestApplicationSkeleton::ordinaryEventsAreDelivered()
{
    QObject receiver;
    bool fired = false;
    QTimer::singleShot(0, &receiver, [&fired] { fired = true; });
    // Runs the event loop until the timer has fired, and fails when the macro's timeout passes
    // first.
    QTRY_VERIFY(fired);
}

int main(int argc, char** argv)
{
    ApplicationSkeleton app(argc, argv, 0x040804);
    TestApplicationSkeleton test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_applicationskeleton.moc"
