// A Ruby extension that times a process's first window: required before the extension under
// test, it watches the application object that extension creates and, once the first paint of
// an 800 x 600 widget has been flushed and carried out by the X server, prints the
// milliseconds since BENCH_START_NS (a steady-clock reading of the parent just before it
// started this process) and ends the process at once.

#include "bench/BenchFlush.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSize>
#include <QWidget>

#include <ruby.h>

#include <chrono>
#include <cstdio>
#include <unistd.h>

namespace {

const QSize WatchedSize(800, 600);

class FirstPaintWatcher : public QObject
{
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (m_seen || event->type() != QEvent::Paint || widget == nullptr || widget->size() != WatchedSize)
            return false;
        m_seen = true;
        // Runs once the window's update, of which this paint is part, has been flushed.
        QMetaObject::invokeMethod(this, &FirstPaintWatcher::report, Qt::QueuedConnection);
        return false;
    }

private:
    static void report()
    {
        Quarel::waitForWindowSystem();
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        const qint64 start = qEnvironmentVariable("BENCH_START_NS").toLongLong();
        const double ms
            = double(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() - start) / 1e6;
        std::printf("%.3f\n", ms);
        std::fflush(stdout);
        _exit(0);
    }

    bool m_seen = false;
};

void watchTheApplication()
{
    static FirstPaintWatcher* watcher = new FirstPaintWatcher;
    QCoreApplication::instance()->installEventFilter(watcher);
}

} // namespace

extern "C" __attribute__((visibility("default"))) void Init_FirstPaintProbe()
{
    qAddPreRoutine(&watchTheApplication);
}
