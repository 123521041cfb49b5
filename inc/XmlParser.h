#pragma once

// libxml2 set-up shared by every reader. The parser is initialised once per process and never
// cleaned up: xmlCleanupParser is process-wide and would break other libxml2 users in the host.
// Errors are routed per context to the debug output; the process-wide handlers stay untouched.

#include <QDebug>
#include <QString>

#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <libxml/xpath.h>

namespace Quarel::Xml {

inline void ensureParserInitialised()
{
    static const bool initialised = [] {
        xmlInitParser();
        return true;
    }();
    Q_UNUSED(initialised)
}

inline void errorToDebugOutput(void*, xmlErrorPtr error)
{
    if (error && error->message)
        qDebug().noquote() << "XML:" << QString::fromUtf8(error->message).trimmed() << "at line"
                           << error->line;
}

inline void routeErrorsToDebugOutput(xmlParserCtxtPtr context)
{
    if (context && context->sax)
        context->sax->serror = errorToDebugOutput;
}

inline void routeErrorsToDebugOutput(xmlXPathContextPtr context)
{
    if (context)
        context->error = errorToDebugOutput;
}

} // namespace Quarel::Xml
