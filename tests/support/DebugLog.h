/*
 * Collects qDebug() output by replacing the process-wide Qt message handler, and puts the former
 * handler back on destruction.
 */
#pragma once

#include <QStringList>
#include <QtGlobal>

// Debug messages written while it is alive.
class DebugLog
{
public:
    DebugLog()
    {
        s_messages.clear();
        s_previous = qInstallMessageHandler(&DebugLog::handler);
    }
    ~DebugLog() { qInstallMessageHandler(s_previous); }
    QStringList messages() const { return s_messages; }

private:
    static void handler(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        // Messages of other types are dropped, not passed to the former handler.
        if (type == QtDebugMsg)
            s_messages << message;
    }
    // Static because the handler is a plain function; hence only one DebugLog may live at a time.
    static inline QStringList s_messages;
    static inline QtMessageHandler s_previous = nullptr;
};
