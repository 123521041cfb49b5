#include "picker/CxfNameReader.h"

#include "inc/XmlParser.h"
#include "inc/XmlPointer.h"

#include <libxml/xpathInternals.h>

#include <QFile>
#include <QFileInfo>

namespace Quarel {

const char* const CxfNameReader::CoreNamespace = "http://colorexchangeformat.com/CxF3-core";

namespace {

constexpr int ParseOptions = XML_PARSE_NOBLANKS | XML_PARSE_NONET | XML_PARSE_COMPACT;
const char* const CorePrefix = "cc";
const char* const NamesExpression = "//cc:Object/@Name";

using Result = CxfNameReader::Result;

const xmlChar* xml(const char* text)
{
    return reinterpret_cast<const xmlChar*>(text);
}

Result refused(const QString& reason)
{
    Result result;
    result.reason = reason;
    return result;
}

// The attribute's whole value, as XPath's string() gives it: entity references inside it are
// expanded, so a value is never cut at its first text node.
QString valueOf(xmlNodePtr attribute)
{
    if (attribute->type != XML_ATTRIBUTE_NODE)
        return QString();
    const XmlPointer<xmlChar> value(xmlNodeGetContent(attribute));
    return value ? QString::fromUtf8(reinterpret_cast<const char*>(value.get())) : QString();
}

Result namesOf(xmlDocPtr document)
{
    XmlPointer<xmlXPathContext> context(xmlXPathNewContext(document));
    if (!context)
        return refused(QStringLiteral("no XPath context"));
    Xml::routeErrorsToDebugOutput(context.get());
    if (xmlXPathRegisterNs(context.get(), xml(CorePrefix), xml(CxfNameReader::CoreNamespace)) != 0)
        return refused(QStringLiteral("the core namespace cannot be registered"));
    const XmlPointer<xmlXPathObject> found(xmlXPathEvalExpression(xml(NamesExpression), context.get()));
    if (!found || found->type != XPATH_NODESET)
        return refused(QStringLiteral("the name query has no result"));

    Result result;
    result.accepted = true;
    const xmlNodeSetPtr nodes = found->nodesetval;
    if (!nodes)
        return result;
    if (nodes->nodeNr > CxfNameReader::MaxNames)
        return refused(QStringLiteral("more than %1 names").arg(CxfNameReader::MaxNames));
    for (int i = 0; i < nodes->nodeNr; ++i) {
        const QString name = valueOf(nodes->nodeTab[i]);
        if (!name.isEmpty())
            result.names.append(name);
    }
    return result;
}

} // namespace

Result CxfNameReader::read(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return refused(QStringLiteral("no such file"));
    // A pipe or device would block the read.
    if (!info.isFile())
        return refused(QStringLiteral("not a regular file"));
    if (info.size() > MaxFileSize)
        return refused(QStringLiteral("larger than %1 bytes").arg(MaxFileSize));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::ExistingOnly))
        return refused(file.errorString());
    // Bounded again: the file may have grown since it was measured.
    const QByteArray bytes = file.read(MaxFileSize + 1);
    file.close();
    if (bytes.size() > MaxFileSize)
        return refused(QStringLiteral("larger than %1 bytes").arg(MaxFileSize));
    return readBytes(bytes);
}

Result CxfNameReader::readBytes(const QByteArray& bytes)
{
    if (bytes.size() > MaxFileSize)
        return refused(QStringLiteral("larger than %1 bytes").arg(MaxFileSize));
    Xml::ensureParserInitialised();
    XmlPointer<xmlParserCtxt> parser(xmlNewParserCtxt());
    if (!parser)
        return refused(QStringLiteral("no parser"));
    Xml::routeErrorsToDebugOutput(parser.get());
    const XmlPointer<xmlDoc> document(
        xmlCtxtReadMemory(parser.get(), bytes.constData(), int(bytes.size()), "", "UTF-8", ParseOptions));
    if (!document)
        return refused(QStringLiteral("not well-formed XML"));
    return namesOf(document.get());
}

} // namespace Quarel
