#pragma once

// libxml2 set-up shared by every reader. The parser is initialised once per process and never
// cleaned up: xmlCleanupParser is process-wide and would break other libxml2 users in the host.
// Errors are routed per context to the debug output; the process-wide handlers stay untouched.
//
// Files from outside are bounded before and while they are parsed, where libxml2 2.9's own work
// grows faster than the file (see OutsideFileLimits::XmlAttributesPerTag and XmlNameBytes).

#include "inc/OutsideFile.h"
#include "inc/OutsideFileLimits.h"
#include "inc/XmlPointer.h"

#include <QDebug>
#include <QString>

#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <libxml/xpath.h>

#include <algorithm>
#include <cstring>

namespace Quarel::Xml {

// The fields of one attribute in the array libxml2 hands to a SAX2 start-element handler.
enum AttributeField { LocalName, Prefix, NamespaceUri, ValueStart, ValueEnd, FieldCount };

inline void ensureParserInitialised()
{
    static const bool initialised = [] {
        xmlInitParser();
        return true;
    }();
    Q_UNUSED(initialised)
}

inline void writeToDebugOutput(xmlErrorPtr error)
{
    if (error && error->message)
        qDebug().noquote() << "XML:" << QString::fromUtf8(error->message).trimmed() << "at line"
                           << error->line;
}

// The errors of the parses a reader runs on one file, while it is alive on the thread: the first
// OutsideFileLimits::XmlErrorsShown go to the debug output, the rest are counted, and the count
// ends it in one more line. The error past `cap` halts the parse that reported it, and later ones
// are dropped: a file of a million faults writes a few lines and costs a thousand of them. The
// reader then refuses the file for reason().
class ErrorReport
{
public:
    explicit ErrorReport(qint64 cap)
        : m_outer(current())
        , m_cap(cap)
    {
        current() = this;
    }
    ~ErrorReport()
    {
        current() = m_outer;
        if (m_count > OutsideFileLimits::XmlErrorsShown)
            qDebug().noquote() << "XML:" << m_count - OutsideFileLimits::XmlErrorsShown
                               << "further errors not shown";
    }
    ErrorReport(const ErrorReport&) = delete;
    ErrorReport& operator=(const ErrorReport&) = delete;

    qint64 count() const { return m_count; }
    bool overCap() const { return m_count > m_cap; }
    // Why the file is refused for its errors, or nothing.
    QString reason() const
    {
        return overCap() ? QStringLiteral("more than %1 errors").arg(m_cap) : QString();
    }

    static void note(xmlErrorPtr error)
    {
        ErrorReport* report = current();
        if (!report) {
            writeToDebugOutput(error);
            return;
        }
        if (!report->overCap() && ++report->m_count <= OutsideFileLimits::XmlErrorsShown)
            writeToDebugOutput(error);
        if (report->overCap())
            halt(error);
    }

private:
    static ErrorReport*& current()
    {
        static thread_local ErrorReport* report = nullptr;
        return report;
    }

    // Ends the parse that reported the error as libxml2 ends one at the end of its input: it
    // reports nothing more and leaves its loops. Not xmlStopParser, which frees the input that the
    // function reporting the error may still read.
    static void halt(xmlErrorPtr error)
    {
        const bool fromParser = error->domain == XML_FROM_PARSER || error->domain == XML_FROM_NAMESPACE
            || error->domain == XML_FROM_DTD;
        if (!fromParser || !error->ctxt)
            return;
        const auto parser = static_cast<xmlParserCtxtPtr>(error->ctxt);
        parser->instate = XML_PARSER_EOF;
        parser->disableSAX = 1;
    }

    ErrorReport* m_outer;
    qint64 m_cap;
    qint64 m_count = 0;
};

inline void errorToDebugOutput(void*, xmlErrorPtr error)
{
    ErrorReport::note(error);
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

inline void limitDistinctNames(xmlParserCtxtPtr context)
{
    if (context && context->dict)
        xmlDictSetLimit(context->dict, OutsideFileLimits::XmlNameBytes);
}

// Why the parse failed (the parser's own message went to the debug output). The dictionary's limit
// shows as a failed allocation; libxml2's own limits (nesting deeper than 256 elements, a name of
// more than 50,000 characters) as faults of the document.
inline QString parseFailure(xmlParserCtxtPtr context)
{
    if (context->lastError.code == XML_ERR_NO_MEMORY)
        return QStringLiteral("more distinct names than the reader takes");
    return QStringLiteral("not well-formed XML");
}

namespace Markup {

inline bool startsWith(const char* at, const char* end, const char* text)
{
    const size_t length = std::strlen(text);
    return size_t(end - at) >= length && std::memcmp(at, text, length) == 0;
}

// Past the first `terminator` at or after `at`, or `end`.
inline const char* after(const char* at, const char* end, const char* terminator)
{
    const char* found = std::search(at, end, terminator, terminator + std::strlen(terminator));
    return found == end ? end : found + std::strlen(terminator);
}

// Past the quoted literal that starts at `at`.
inline const char* afterQuoted(const char* at, const char* end)
{
    const void* close = std::memchr(at + 1, *at, size_t(end - at - 1));
    return close ? static_cast<const char*>(close) + 1 : end;
}

// Past a declaration whose "<!" ends before `at`: a document type declaration with its internal
// subset, whose declarations nest, and whose literals, comments and processing instructions may
// hold any other character.
inline const char* afterDeclaration(const char* at, const char* end)
{
    int depth = 1;
    while (at < end) {
        if (startsWith(at, end, "<!--")) {
            at = after(at + 4, end, "-->");
        } else if (startsWith(at, end, "<?")) {
            at = after(at + 2, end, "?>");
        } else if (*at == '"' || *at == '\'') {
            at = afterQuoted(at, end);
        } else {
            if (*at == '<')
                ++depth;
            else if (*at == '>' && --depth == 0)
                return at + 1;
            ++at;
        }
    }
    return end;
}

} // namespace Markup

// The most attributes (namespace declarations included) that one tag of the text holds, counted
// without parsing: the "=" signs outside quoted values, from "<" to ">"; comments, character data
// sections, processing instructions and the document type declaration hold no tag. Exact for
// well-formed XML, which is all that matters: libxml2 stops at the first fault.
inline qsizetype mostAttributesInOneTag(const QByteArray& text)
{
    using namespace Markup;
    const char* at = text.constData();
    const char* const end = at + text.size();
    qsizetype most = 0;
    while (at < end && (at = static_cast<const char*>(std::memchr(at, '<', size_t(end - at))))) {
        if (startsWith(at, end, "<!--")) {
            at = after(at + 4, end, "-->");
        } else if (startsWith(at, end, "<![CDATA[")) {
            at = after(at + 9, end, "]]>");
        } else if (startsWith(at, end, "<?")) {
            at = after(at + 2, end, "?>");
        } else if (startsWith(at, end, "<!")) {
            at = afterDeclaration(at + 2, end);
        } else {
            qsizetype attributes = 0;
            for (++at; at < end && *at != '>';) {
                if (*at == '"' || *at == '\'') {
                    at = afterQuoted(at, end);
                } else {
                    attributes += *at == '=';
                    ++at;
                }
            }
            most = std::max(most, attributes);
        }
    }
    return most;
}

// Why the text is refused before it is parsed, or nothing.
inline QString unsafeMarkup(const QByteArray& text)
{
    if (mostAttributesInOneTag(text) > OutsideFileLimits::XmlAttributesPerTag)
        return QStringLiteral("a tag with more than %1 attributes")
            .arg(OutsideFileLimits::XmlAttributesPerTag);
    return QString();
}

// A parser context for bytes from outside, set up with the bounds above and errors to the debug
// output; none, with the reason in `refusal`, when the bytes are refused before parsing.
inline XmlPointer<xmlParserCtxt> outsideParser(const QByteArray& bytes, qint64 maxBytes, QString& refusal)
{
    refusal = bytes.size() > maxBytes ? OutsideFile::tooLargeReason(maxBytes) : unsafeMarkup(bytes);
    if (!refusal.isEmpty())
        return nullptr;
    ensureParserInitialised();
    XmlPointer<xmlParserCtxt> parser(xmlNewParserCtxt());
    if (!parser) {
        refusal = QStringLiteral("no parser");
        return nullptr;
    }
    routeErrorsToDebugOutput(parser.get());
    limitDistinctNames(parser.get());
    return parser;
}

} // namespace Quarel::Xml
