#include "picker/core/CxfNameReader.h"

#include "inc/OutsideFile.h"
#include "inc/OutsideFileLimits.h"
#include "inc/XmlParser.h"
#include "inc/XmlPointer.h"
#include "picker/core/CxfEntityJudge.h"

#include <cstring>
#include <optional>

namespace Quarel {

const char* const CxfNameReader::CoreNamespace = "http://colorexchangeformat.com/CxF3-core";

namespace {

constexpr int ParseOptions = XML_PARSE_NOBLANKS | XML_PARSE_NONET | XML_PARSE_COMPACT;
const char* const ObjectElement = "Object";
const char* const NameAttribute = "Name";
constexpr QByteArrayView EscapedAmpersand("&#38;");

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
    CxfEntityJudge* judge = nullptr;
};

Collector& collectorOf(xmlParserCtxtPtr parser)
{
    return *static_cast<Collector*>(parser->_private);
}

// The attribute's first text node, as the tree builder would make it. The parser hands a value
// over with the character references and predefined entities replaced, except that an ampersand
// stays the reference "&#38;"; any other "&" starts a reference to a declared entity, which ends
// the first text node. Entity references are never expanded. A value that starts with such a
// reference has no first text node (nothing); an empty value has an empty one.
std::optional<QString> firstTextNode(const xmlChar* start, const xmlChar* end)
{
    const QByteArrayView value(start, end - start);
    QByteArray text;
    qsizetype at = 0;
    for (qsizetype reference; (reference = value.indexOf('&', at)) >= 0;
         at = reference + EscapedAmpersand.size()) {
        text.append(value.sliced(at, reference - at));
        if (!value.sliced(reference).startsWith(EscapedAmpersand)) {
            if (text.isEmpty())
                return std::nullopt;
            return QString::fromUtf8(text);
        }
        text += '&';
    }
    return at == 0 ? QString::fromUtf8(value) : QString::fromUtf8(text.append(value.sliced(at)));
}

// Every start tag of the document, in document order.
void startElement(void* context, const xmlChar* localName, const xmlChar*, const xmlChar* namespaceUri, int,
    const xmlChar**, int attributeCount, int defaultedCount, const xmlChar** attributes)
{
    const auto parser = static_cast<xmlParserCtxtPtr>(context);
    Collector& collector = collectorOf(parser);
    if (!collector.judge->acceptsStartTag(attributeCount, defaultedCount, attributes))
        return;
    // An entity's text never comes through here (the parser has none, see CxfEntityJudge.h): a tag
    // at a depth above 0 would be one, parsed apart from the document.
    if (parser->depth > 0 || !equal(localName, ObjectElement)
        || !equal(namespaceUri, CxfNameReader::CoreNamespace))
        return;
    // Attributes defaulted by the document's DTD come last; the tree leaves them out.
    for (int i = 0; i < attributeCount - defaultedCount; ++i) {
        const xmlChar** attribute = attributes + i * Xml::FieldCount;
        if (attribute[Xml::NamespaceUri] || !equal(attribute[Xml::LocalName], NameAttribute))
            continue;
        const std::optional<QString> name
            = firstTextNode(attribute[Xml::ValueStart], attribute[Xml::ValueEnd]);
        if (!name)
            continue;
        if (collector.names.size() == OutsideFileLimits::ExchangeNames) {
            collector.judge->stop(QStringLiteral("more than %1 names").arg(OutsideFileLimits::ExchangeNames));
            return;
        }
        collector.names.append(*name);
    }
}

// The document streams through the handlers: no tree of it is built, only its DTD (without the
// text of its general entities, see CxfEntityJudge.h).
void collectNamesOnly(xmlParserCtxtPtr parser, Collector& collector)
{
    parser->_private = &collector;
    xmlSAXHandlerPtr handler = parser->sax;
    handler->startElementNs = startElement;
    handler->endElementNs = nullptr;
    handler->characters = nullptr;
    handler->ignorableWhitespace = nullptr;
    handler->cdataBlock = nullptr;
    handler->comment = nullptr;
    handler->processingInstruction = nullptr;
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
    const Xml::ErrorReport errors(OutsideFileLimits::ExchangeErrors);
    CxfEntityJudge judge(parser.get(), bytes, errors);
    Collector collector;
    collector.judge = &judge;
    collectNamesOnly(parser.get(), collector);
    const XmlPointer<xmlDoc> document(
        xmlCtxtReadMemory(parser.get(), bytes.constData(), int(bytes.size()), "", "UTF-8", ParseOptions));
    // Past the cap of errors the parse ends early, and any later verdict is one on a truncated text.
    if (!errors.reason().isEmpty())
        return refused(errors.reason());
    if (!judge.refusal().isEmpty())
        return refused(judge.refusal());
    if (!document)
        return refused(Xml::parseFailure(parser.get()));
    Result result;
    result.accepted = true;
    result.names = collector.names;
    return result;
}

} // namespace Quarel
