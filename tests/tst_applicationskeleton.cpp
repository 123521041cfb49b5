#include "extension/ApplicationSkeleton.h"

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
        if (event->type() == QEvent::User)
            throw std::runtime_error("handler failed");
        return QObject::event(event);
    }
};

QStringList g_messages;

void collect(QtMsgType, const QMessageLogContext&, const QString& message)
{
    g_messages << message;
}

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
    g_messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collect);
    QEvent event(QEvent::User);
    const bool handled = QCoreApplication::sendEvent(&thrower, &event);
    qInstallMessageHandler(previous);
    QCOMPARE(handled, false);
    QCOMPARE(g_messages,
             QStringList { QStringLiteral("Application caught an exception from \"thrower\" from event type 1000") });
}

void TestApplicationSkeleton::ordinaryEventsAreDelivered()
{
    QObject receiver;
    bool fired = false;
    QTimer::singleShot(0, &receiver, [&fired] { fired = true; });
    QTRY_VERIFY(fired);
}

int main(int argc, char** argv)
{
    ApplicationSkeleton app(argc, argv, 0x040804);
    TestApplicationSkeleton test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_applicationskeleton.moc"
