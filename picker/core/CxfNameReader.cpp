#include "picker/core/CxfNameReader.h"

#include "inc/OutsideFile.h"
#include "inc/OutsideFileLimits.h"
#include "inc/XmlParser.h"
#include "inc/XmlPointer.h"

#include <libxml/SAX2.h>
#include <libxml/entities.h>

#include <cstring>

namespace Quarel {

const char* const CxfNameReader::CoreNamespace = "http://colorexchangeformat.com/CxF3-core";

namespace {

constexpr int ParseOptions = XML_PARSE_NOBLANKS | XML_PARSE_NONET | XML_PARSE_COMPACT;
const char* const ObjectElement = "Object";
const char* const NameAttribute = "Name";
constexpr QByteArrayView EscapedAmpersand("&#38;");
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
    int attributeDefaults = 0;
    QString refusal; // why the parse was stopped
};

Collector& collectorOf(xmlParserCtxtPtr parser)
{
    return *static_cast<Collector*>(parser->_private);
}

void stop(xmlParserCtxtPtr parser, const QString& reason)
{
    collectorOf(parser).refusal = reason;
    xmlStopParser(parser);
}

// The attribute's first text node, as the tree builder would make it. The parser hands a value
// over with the character references and predefined entities replaced, except that an ampersand
// stays the reference "&#38;"; any other "&" starts a reference to a declared entity, which ends
// the first text node. Entity references are never expanded.
QString firstTextNode(const xmlChar* start, const xmlChar* end)
{
    const QByteArrayView value(start, end - start);
    QByteArray text;
    qsizetype at = 0;
    for (qsizetype reference; (reference = value.indexOf('&', at)) >= 0;
         at = reference + EscapedAmpersand.size()) {
        text.append(value.sliced(at, reference - at));
        if (!value.sliced(reference).startsWith(EscapedAmpersand))
            return QString::fromUtf8(text);
        text += '&';
    }
    return at == 0 ? QString::fromUtf8(value) : QString::fromUtf8(text.append(value.sliced(at)));
}

// Every start tag of the document, in document order. Elements inside an entity's replacement text
// are parsed apart from the document (at a depth above 0) and are no part of it: skipped.
void startElement(void* context, const xmlChar* localName, const xmlChar*, const xmlChar* namespaceUri, int,
    const xmlChar**, int attributeCount, int defaultedCount, const xmlChar** attributes)
{
    const auto parser = static_cast<xmlParserCtxtPtr>(context);
    Collector& collector = collectorOf(parser);
    if (parser->depth > 0 || !equal(localName, ObjectElement)
        || !equal(namespaceUri, CxfNameReader::CoreNamespace))
        return;
    // Attributes defaulted by the document's DTD come last; the tree leaves them out.
    for (int i = 0; i < attributeCount - defaultedCount; ++i) {
        const xmlChar** attribute = attributes + i * FieldCount;
        if (attribute[NamespaceUri] || !equal(attribute[LocalName], NameAttribute))
            continue;
        const QString name = firstTextNode(attribute[ValueStart], attribute[ValueEnd]);
        if (name.isEmpty())
            continue;
        if (collector.names.size() == OutsideFileLimits::ExchangeNames) {
            stop(parser, QStringLiteral("more than %1 names").arg(OutsideFileLimits::ExchangeNames));
            return;
        }
        collector.names.append(name);
    }
}

// libxml2 2.9 parses an internal entity's replacement text anew at each reference in element
// content when no tree keeps what it parsed, and at each reference to a parameter entity in the
// DTD: every reference costs the size of its entity, and nested entities multiply it. No name
// needs that text (a reference ends a name; elements inside an entity are no part of the
// document), so each entity is declared with none. A redeclared predefined entity keeps its text:
// libxml2 checks it against the predefined one and never reads it from the DTD. Only a general
// entity is predefined: a parameter entity named "amp" is as costly as any other.
void declareWithoutReplacementText(void* context, const xmlChar* name, int type, const xmlChar* publicId,
    const xmlChar* systemId, xmlChar* content)
{
    static xmlChar nothing[] = "";
    const bool predefined = type == XML_INTERNAL_GENERAL_ENTITY && xmlGetPredefinedEntity(name);
    const bool keepText = !content || predefined;
    xmlSAX2EntityDecl(context, name, type, publicId, systemId, keepText ? content : nothing);
}

// Counts the attributes the DTD gives a default value (libxml2 adds those to every tag of their
// element, whatever handler declares them).
void countAttributeDefaults(void* context, const xmlChar* element, const xmlChar* name, int type,
    int defaultKind, const xmlChar* defaultValue, xmlEnumerationPtr values)
{
    const auto parser = static_cast<xmlParserCtxtPtr>(context);
    xmlSAX2AttributeDecl(context, element, name, type, defaultKind, defaultValue, values);
    const bool defaulted
        = defaultValue && defaultKind != XML_ATTRIBUTE_IMPLIED && defaultKind != XML_ATTRIBUTE_REQUIRED;
    if (defaulted && ++collectorOf(parser).attributeDefaults > OutsideFileLimits::ExchangeAttributeDefaults)
        stop(parser,
            QStringLiteral("more than %1 attribute defaults")
                .arg(OutsideFileLimits::ExchangeAttributeDefaults));
}

// The document streams through the handlers: no tree of it is built, only its DTD (without the
// replacement text of its entities).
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
    handler->entityDecl = declareWithoutReplacementText;
    handler->attributeDecl = countAttributeDefaults;
}

} // namespace

Result CxfNameReader::read(const QString& path)
{
    const OutsideFile::Contents contents = OutsideFile::read(path, OutsideFileLimits::ExchangeFileBytes);
    if (contents.status != OutsideFile::Status::Read)
        return refused(contents.reason);
    return readBytes(contents.bytes);
}

Result CxfNameReader::readBytes(const QByteArray& bytes)
{
    QString refusal;
    const XmlPointer<xmlParserCtxt> parser
        = Xml::outsideParser(bytes, OutsideFileLimits::ExchangeFileBytes, refusal);
    if (!parser)
        return refused(refusal);
    Collector collector;
    collectNamesOnly(parser.get(), collector);
    const XmlPointer<xmlDoc> document(
        xmlCtxtReadMemory(parser.get(), bytes.constData(), int(bytes.size()), "", "UTF-8", ParseOptions));
    if (!collector.refusal.isEmpty())
        return refused(collector.refusal);
    if (!document)
        return refused(Xml::parseFailure(parser.get()));
    Result result;
    result.accepted = true;
    result.names = collector.names;
    return result;
}

} // namespace Quarel
