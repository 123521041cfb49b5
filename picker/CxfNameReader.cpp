#include "picker/CxfNameReader.h"

#include "inc/OutsideFile.h"
#include "inc/XmlParser.h"
#include "inc/XmlPointer.h"

#include <libxml/SAX2.h>

#include <cstring>

namespace Quarel {

const char* const CxfNameReader::CoreNamespace = "http://colorexchangeformat.com/CxF3-core";

namespace {

constexpr int ParseOptions = XML_PARSE_NOBLANKS | XML_PARSE_NONET | XML_PARSE_COMPACT;
const char* const ObjectElement = "Object";
const char* const NameAttribute = "Name";
// The fields of one attribute in the array libxml2 hands to a start-element handler.
enum AttributeField { LocalName, Prefix, NamespaceUri, ValueStart, ValueEnd, FieldCount };

using Result = CxfNameReader::Result;

Result refused(const QString& reason)
{
    Result result;
    result.reason = reason;
    return result;
}

bool equal(const xmlChar* text, const char* expected)
{
    return text && std::strcmp(reinterpret_cast<const char*>(text), expected) == 0;
}

// What the names are collected into while the document streams past.
struct Collector
{
    QStringList names;
    bool tooManyNames = false;
};

// The attribute's first text node, as the tree builder would make it: the whole value when it holds
// no reference (the parser has replaced the predefined entities and character references already),
// else the text before the first reference to a declared entity; nothing when the value starts
// with one. Entity references are never expanded.
QString firstTextNode(xmlParserCtxtPtr parser, const xmlChar* start, const xmlChar* end)
{
    const int length = int(end - start);
    if (!std::memchr(start, '&', size_t(length)))
        return QString::fromUtf8(reinterpret_cast<const char*>(start), length);
    const XmlNodeList nodes(xmlStringLenGetNodeList(parser->myDoc, start, length));
    if (!nodes || nodes->type != XML_TEXT_NODE || !nodes->content)
        return QString();
    return QString::fromUtf8(reinterpret_cast<const char*>(nodes->content));
}

// Every start tag of the document, in document order. Elements inside an entity's replacement text
// are parsed apart from the document (at a depth above 0) and are no part of it: skipped.
void startElement(void* context, const xmlChar* localName, const xmlChar*, const xmlChar* namespaceUri, int,
    const xmlChar**, int attributeCount, int defaultedCount, const xmlChar** attributes)
{
    const auto parser = static_cast<xmlParserCtxtPtr>(context);
    auto* collector = static_cast<Collector*>(parser->_private);
    if (parser->depth > 0 || !equal(localName, ObjectElement)
        || !equal(namespaceUri, CxfNameReader::CoreNamespace))
        return;
    // Attributes defaulted by the document's DTD come last; the tree leaves them out.
    for (int i = 0; i < attributeCount - defaultedCount; ++i) {
        const xmlChar** attribute = attributes + i * FieldCount;
        if (attribute[NamespaceUri] || !equal(attribute[LocalName], NameAttribute))
            continue;
        const QString name = firstTextNode(parser, attribute[ValueStart], attribute[ValueEnd]);
        if (name.isEmpty())
            continue;
        if (collector->names.size() == CxfNameReader::MaxNames) {
            collector->tooManyNames = true;
            xmlStopParser(parser);
            return;
        }
        collector->names.append(name);
    }
}

// The document streams through the handlers: no tree of it is built, only its DTD (for the
// entities the names refer to).
void collectNamesOnly(xmlParserCtxtPtr parser, Collector& collector)
{
    parser->_private = &collector;
    xmlSAXHandlerPtr handler = parser->sax;
    handler->startElementNs = startElement;
    handler->endElementNs = nullptr;
    handler->characters = nullptr;
    handler->ignorableWhitespace = nullptr;
    handler->cdataBlock = nullptr;
    handler->reference = nullptr;
    handler->comment = nullptr;
    handler->processingInstruction = nullptr;
}

} // namespace

Result CxfNameReader::read(const QString& path)
{
    const OutsideFile::Contents contents = OutsideFile::read(path, MaxFileSize);
    if (contents.status != OutsideFile::Status::Read)
        return refused(contents.reason);
    return readBytes(contents.bytes);
}

Result CxfNameReader::readBytes(const QByteArray& bytes)
{
    QString refusal;
    const XmlPointer<xmlParserCtxt> parser = Xml::outsideParser(bytes, MaxFileSize, refusal);
    if (!parser)
        return refused(refusal);
    Collector collector;
    collectNamesOnly(parser.get(), collector);
    const XmlPointer<xmlDoc> document(
        xmlCtxtReadMemory(parser.get(), bytes.constData(), int(bytes.size()), "", "UTF-8", ParseOptions));
    if (collector.tooManyNames)
        return refused(QStringLiteral("more than %1 names").arg(MaxNames));
    if (!document)
        return refused(Xml::parseFailure(parser.get()));
    Result result;
    result.accepted = true;
    result.names = collector.names;
    return result;
}

} // namespace Quarel
