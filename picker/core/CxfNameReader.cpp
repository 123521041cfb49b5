#include "picker/core/CxfNameReader.h"

#include "inc/OutsideFile.h"
#include "inc/OutsideFileLimits.h"
#include "inc/XmlParser.h"
#include "inc/XmlPointer.h"

#include <libxml/SAX2.h>
#include <libxml/chvalid.h>
#include <libxml/entities.h>
#include <libxml/valid.h>

#include <QHash>
#include <QList>
#include <QSet>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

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

// How deep references may nest, counted from the one in the document: libxml2 stops deeper ones as
// entity loops.
constexpr int EntityLevels = 17;

// A general entity the DTD declares, as the parser stores it (character references and parameter
// entities replaced), and the verdicts on its text, each reached once.
struct Entity
{
    enum class Verdict { Unjudged, Judging, Sound };
    QByteArray text;
    bool external = false;
    Verdict asElementText = Verdict::Unjudged;
    Verdict asAttributeText = Verdict::Unjudged;
};

// What the names are collected into while the document streams past.
struct Collector
{
    QStringList names;
    int attributeDefaults = 0;
    QString refusal; // why the parse was stopped
    xmlParserCtxtPtr document = nullptr;
    const Xml::ErrorReport* errors = nullptr;
    QHash<QByteArray, Entity> entities;
    QHash<QByteArray, bool> parameterEntitiesRead; // whether its text holds markup
    qint64 parameterEntityBytes = 0;
    QByteArray parameterEntityDeclared; // the parser looks each declared one up once more
    QByteArrayView bytes; // the document, as handed to the parser
    XmlPointer<xmlDoc> blankHolder; // holds the blank parameter entity
    xmlEntityPtr blankParameterEntity = nullptr;
    xmlChar* blankText = nullptr; // its own text, given back before the holder goes
    std::unique_ptr<xmlChar, decltype(&std::free)> blankTexts { nullptr, &std::free };

    Collector() = default;
    Collector(const Collector&) = delete;
    Collector& operator=(const Collector&) = delete;
    ~Collector()
    {
        if (blankParameterEntity)
            blankParameterEntity->content = blankText;
    }
};

Collector& collectorOf(xmlParserCtxtPtr parser)
{
    return *static_cast<Collector*>(parser->_private);
}

void stop(Collector& collector, const QString& reason)
{
    if (collector.refusal.isEmpty())
        collector.refusal = reason;
    xmlStopParser(collector.document);
}

void stop(xmlParserCtxtPtr parser, const QString& reason)
{
    Collector& collector = collectorOf(parser);
    stop(collector, reason);
    if (parser != collector.document)
        xmlStopParser(parser);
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

bool asciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
}

bool asciiNameCharacter(char c)
{
    return asciiLetter(c) || (c >= '0' && c <= '9') || c == '.' || c == '-';
}

// Whether the byte may stand inside an entity's name or a character reference: any byte of a
// multi-byte character, which the name's own check then judges.
bool inReference(char c)
{
    return uchar(c) >= 0x80 || asciiNameCharacter(c) || c == '#';
}

// "#60", "#x3C": a character reference to a character that XML allows.
bool characterReference(QByteArrayView text)
{
    const bool hex = text.startsWith("#x");
    const QByteArrayView digits = text.sliced(hex ? 2 : 1);
    const auto digit = [hex](char c) {
        return (c >= '0' && c <= '9') || (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
    };
    if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), digit))
        return false;
    bool ok = false;
    const uint value = QByteArray(digits.data(), digits.size()).toUInt(&ok, hex ? 16 : 10);
    return ok && xmlIsCharQ(value);
}

// An XML name; one of ASCII characters only is judged without a copy.
bool entityName(QByteArrayView text)
{
    if (std::all_of(text.begin(), text.end(), asciiNameCharacter))
        return !text.isEmpty() && asciiLetter(text.front());
    return xmlValidateNameValue(
        reinterpret_cast<const xmlChar*>(QByteArray(text.data(), text.size()).constData()));
}

// Calls `judge` with the name of each general entity that `text` refers to, in order, until it
// answers false: each "&name;" other than a character reference. An "&" that starts no
// well-formed reference (a name or a character reference, then ";") is handed over as an empty
// name. In a value the parser hands over, only declared entities are left as references (and
// "&#38;" for an ampersand); in an entity's stored text, character references have been replaced
// and any other "&" starts a reference, which the parser reads as it expands the text.
template <typename Judge> bool forEachReference(QByteArrayView text, Judge judge)
{
    for (qsizetype at = 0; (at = text.indexOf('&', at)) >= 0;) {
        qsizetype end = at + 1;
        while (end < text.size() && inReference(text[end]))
            ++end;
        const QByteArrayView name = text.sliced(at + 1, end - at - 1);
        const bool wellFormed = end < text.size() && text[end] == ';'
            && (name.startsWith('#') ? characterReference(name) : entityName(name));
        at = end + 1;
        if (!wellFormed) {
            if (!judge(QByteArrayView()))
                return false;
        } else if (!name.startsWith('#') && !judge(name)) {
            return false;
        }
    }
    return true;
}

// A name of the view as a key, without a copy: valid while the viewed bytes are.
QByteArray keyOf(QByteArrayView name)
{
    return QByteArray::fromRawData(name.data(), name.size());
}

bool predefined(QByteArrayView name)
{
    return name == "lt" || name == "gt" || name == "amp" || name == "apos" || name == "quot";
}

bool judgeAsAttributeText(Collector& collector, QByteArrayView name, int level);

// References in the values of a tag's attributes (those the DTD gives by default excepted): each
// entity they name must be fit for an attribute value.
bool judgeAttributeReferences(
    Collector& collector, int attributeCount, int defaultedCount, const xmlChar** attributes, int level)
{
    for (int i = 0; i < attributeCount - defaultedCount; ++i) {
        const xmlChar** attribute = attributes + i * FieldCount;
        const QByteArrayView value(attribute[ValueStart], attribute[ValueEnd] - attribute[ValueStart]);
        const bool sound = forEachReference(
            value, [&](QByteArrayView name) { return judgeAsAttributeText(collector, name, level); });
        if (!sound)
            return false;
    }
    return true;
}

// Why a tag goes past the caps of the parse: namespaces in scope, or errors reported so far.
QString overTagCaps(xmlParserCtxtPtr parser, const Collector& collector)
{
    if (parser->nsNr / 2 > OutsideFileLimits::ExchangeNamespacesInScope)
        return QStringLiteral("more than %1 namespace declarations in scope")
            .arg(OutsideFileLimits::ExchangeNamespacesInScope);
    return collector.errors ? collector.errors->reason() : QString();
}

bool withinTagCaps(xmlParserCtxtPtr parser)
{
    const QString reason = overTagCaps(parser, collectorOf(parser));
    if (reason.isEmpty())
        return true;
    stop(parser, reason);
    return false;
}

// Every start tag of the document, in document order.
void startElement(void* context, const xmlChar* localName, const xmlChar*, const xmlChar* namespaceUri, int,
    const xmlChar**, int attributeCount, int defaultedCount, const xmlChar** attributes)
{
    const auto parser = static_cast<xmlParserCtxtPtr>(context);
    Collector& collector = collectorOf(parser);
    if (!withinTagCaps(parser)
        || !judgeAttributeReferences(collector, attributeCount, defaultedCount, attributes, 1))
        return;
    // An entity's text never comes through here (the parser has none, see declareEntity): a tag
    // at a depth above 0 would be one, parsed apart from the document.
    if (parser->depth > 0 || !equal(localName, ObjectElement)
        || !equal(namespaceUri, CxfNameReader::CoreNamespace))
        return;
    // Attributes defaulted by the document's DTD come last; the tree leaves them out.
    for (int i = 0; i < attributeCount - defaultedCount; ++i) {
        const xmlChar** attribute = attributes + i * FieldCount;
        if (attribute[NamespaceUri] || !equal(attribute[LocalName], NameAttribute))
            continue;
        const std::optional<QString> name = firstTextNode(attribute[ValueStart], attribute[ValueEnd]);
        if (!name)
            continue;
        if (collector.names.size() == OutsideFileLimits::ExchangeNames) {
            stop(parser, QStringLiteral("more than %1 names").arg(OutsideFileLimits::ExchangeNames));
            return;
        }
        collector.names.append(*name);
    }
}

// The references one entity's text makes, found while that text is parsed as element content.
struct TextReferences
{
    Collector* collector = nullptr;
    QList<QByteArray> inText;
    QSet<QByteArray> inTextSeen;
    QList<QByteArray> inAttributes;
    QSet<QByteArray> inAttributesSeen;
    QString capped; // why the parse of the text was stopped
};

TextReferences*& textReferences()
{
    static thread_local TextReferences* references = nullptr;
    return references;
}

void noteTextStartTag(void* context, const xmlChar*, const xmlChar*, const xmlChar*, int, const xmlChar**,
    int attributeCount, int defaultedCount, const xmlChar** attributes)
{
    TextReferences& references = *textReferences();
    const auto parser = static_cast<xmlParserCtxtPtr>(context);
    references.capped = overTagCaps(parser, *references.collector);
    if (!references.capped.isEmpty()) {
        xmlStopParser(parser);
        return;
    }
    for (int i = 0; i < attributeCount - defaultedCount; ++i) {
        const xmlChar** attribute = attributes + i * FieldCount;
        const QByteArrayView value(attribute[ValueStart], attribute[ValueEnd] - attribute[ValueStart]);
        forEachReference(value, [&](QByteArrayView name) {
            if (!name.isEmpty() && !references.inAttributesSeen.contains(keyOf(name))) {
                references.inAttributesSeen.insert(name.toByteArray());
                references.inAttributes.append(name.toByteArray());
            }
            return true;
        });
    }
}

void noteTextReference(void*, const xmlChar* name)
{
    TextReferences& references = *textReferences();
    const QByteArray key(reinterpret_cast<const char*>(name));
    if (!references.inTextSeen.contains(key)) {
        references.inTextSeen.insert(key);
        references.inText.append(key);
    }
}

// Parses an entity's text as element content, as the tree builder does at its first reference:
// the entities it declares stand for nothing there, so the text costs its own length.
bool parsesAsElementContent(Collector& collector, const QByteArray& text, TextReferences& references)
{
    xmlSAXHandler handler {};
    xmlSAXVersion(&handler, 2);
    handler.startElementNs = noteTextStartTag;
    handler.endElementNs = nullptr;
    handler.characters = nullptr;
    handler.ignorableWhitespace = nullptr;
    handler.cdataBlock = nullptr;
    handler.comment = nullptr;
    handler.processingInstruction = nullptr;
    handler.reference = noteTextReference;
    handler.serror = Xml::errorToDebugOutput;
    references.collector = &collector;
    if (!collector.document->myDoc)
        return false;
    TextReferences* const outer = textReferences();
    textReferences() = &references;
    const int status = xmlParseBalancedChunkMemory(collector.document->myDoc, &handler, nullptr, 0,
        reinterpret_cast<const xmlChar*>(text.constData()), nullptr);
    textReferences() = outer;
    return status == 0 && references.capped.isEmpty();
}

Entity* declared(Collector& collector, QByteArrayView name)
{
    const auto found = collector.entities.find(keyOf(name));
    return found == collector.entities.end() ? nullptr : &found.value();
}

bool refuse(Collector& collector, const QString& reason)
{
    stop(collector, reason);
    return false;
}

QString entityReason(const QString& what, QByteArrayView name)
{
    return QStringLiteral("%1 (entity \"%2\")").arg(what, QString::fromUtf8(name));
}

QString entityReason(const char* what, QByteArrayView name)
{
    return entityReason(QLatin1String(what), name);
}

QString tooDeep(QByteArrayView name)
{
    return entityReason(QStringLiteral("entities nested more than %1 deep").arg(EntityLevels), name);
}

// An entity referred to in an attribute value, directly or through others: its text may hold no
// "<", and every entity it refers to must be declared, internal and fit in turn.
bool judgeAsAttributeText(Collector& collector, QByteArrayView name, int level)
{
    if (predefined(name))
        return true;
    const xmlParserCtxtPtr document = collector.document;
    Entity* entity = declared(collector, name);
    if (!entity) {
        const bool strict
            = document->standalone == 1 || (!document->hasExternalSubset && !document->hasPErefs);
        return !strict || refuse(collector, entityReason("a reference to an undeclared entity", name));
    }
    if (entity->asAttributeText == Entity::Verdict::Sound)
        return true;
    if (entity->asElementText == Entity::Verdict::Sound) {
        // Judged first in element text: the parser then looks at the entity's own text only.
        if (entity->text.contains('<'))
            return refuse(
                collector, entityReason("a \"<\" in the text of an entity in an attribute value", name));
        entity->asAttributeText = Entity::Verdict::Sound;
        return true;
    }
    if (entity->external)
        return refuse(collector, entityReason("an external entity in an attribute value", name));
    if (entity->asAttributeText == Entity::Verdict::Judging)
        return refuse(collector, entityReason("an entity that refers to itself", name));
    if (level > EntityLevels)
        return refuse(collector, tooDeep(name));
    if (entity->text.contains('<'))
        return refuse(
            collector, entityReason("a \"<\" in the text of an entity in an attribute value", name));
    entity->asAttributeText = Entity::Verdict::Judging;
    // No entity is declared while the document is judged: the texts stay where they are.
    const bool sound = forEachReference(entity->text, [&](QByteArrayView reference) {
        return reference.isEmpty()
            ? refuse(collector, entityReason("an entity whose text is not well-formed", name))
            : judgeAsAttributeText(collector, reference, level + 1);
    });
    if (!sound)
        return false;
    // The entity may have been re-entered through a reference above; it is sound only now.
    declared(collector, name)->asAttributeText = Entity::Verdict::Sound;
    return true;
}

// An entity referred to in element text, directly or through others: its text must be
// well-formed content, and every entity it refers to fit in turn.
bool judgeAsElementText(Collector& collector, const QByteArray& name, int level)
{
    Entity* entity = declared(collector, name);
    // Undeclared, external and unparsed entities the parser judges at the reference itself.
    if (!entity || entity->external || entity->asElementText == Entity::Verdict::Sound)
        return true;
    if (entity->asAttributeText == Entity::Verdict::Sound) {
        // Judged first in an attribute value: the parser then reads the text again in element text,
        // but lets its faults pass.
        entity->asElementText = Entity::Verdict::Sound;
        return true;
    }
    if (entity->asElementText == Entity::Verdict::Judging)
        return refuse(collector, entityReason("an entity that refers to itself", name));
    if (level > EntityLevels)
        return refuse(collector, tooDeep(name));
    if (entity->text.isEmpty()) {
        entity->asElementText = Entity::Verdict::Sound;
        return true;
    }
    entity->asElementText = Entity::Verdict::Judging;
    TextReferences references;
    const bool parsed = parsesAsElementContent(collector, entity->text, references);
    if (references.capped.isEmpty() && collector.errors)
        references.capped = collector.errors->reason(); // the errors of the text passed the cap
    if (!references.capped.isEmpty())
        return refuse(collector, references.capped);
    if (!parsed)
        return refuse(collector, entityReason("an entity whose text is not well-formed", name));
    for (const QByteArray& reference : qAsConst(references.inText))
        if (!judgeAsElementText(collector, reference, level + 1))
            return false;
    for (const QByteArray& reference : qAsConst(references.inAttributes))
        if (!judgeAsAttributeText(collector, reference, level + 1))
            return false;
    declared(collector, name)->asElementText = Entity::Verdict::Sound;
    return true;
}

// A reference in the document's element text (after the parser has handled the entity).
void elementTextReference(void* context, const xmlChar* name)
{
    const auto parser = static_cast<xmlParserCtxtPtr>(context);
    judgeAsElementText(collectorOf(parser), QByteArray(reinterpret_cast<const char*>(name)), 1);
}

// libxml2 2.9 parses an internal entity's replacement text anew at each reference in element
// content when no tree keeps what it parsed, and expands it anew inside every attribute value
// that refers to it through another: every reference costs the size of its entity, and nested
// entities multiply it. So the parser gets each general entity without its text, and the reader
// judges the text itself, once for element text and once for attribute values, as the parser
// would at the first reference. A redeclared predefined entity keeps its text: libxml2 checks it
// against the predefined one and never reads it from the DTD. Only a general entity is
// predefined: a parameter entity named "amp" is read like any other (see parameterEntity).
void declareEntity(void* context, const xmlChar* name, int type, const xmlChar* publicId,
    const xmlChar* systemId, xmlChar* content)
{
    static xmlChar nothing[] = "";
    const auto parser = static_cast<xmlParserCtxtPtr>(context);
    Collector& collector = collectorOf(parser);
    const bool general = type == XML_INTERNAL_GENERAL_ENTITY || type == XML_EXTERNAL_GENERAL_PARSED_ENTITY
        || type == XML_EXTERNAL_GENERAL_UNPARSED_ENTITY;
    const bool predefined = type == XML_INTERNAL_GENERAL_ENTITY && xmlGetPredefinedEntity(name);
    collector.parameterEntityDeclared.clear();
    if (type == XML_INTERNAL_PARAMETER_ENTITY)
        collector.parameterEntityDeclared = reinterpret_cast<const char*>(name);
    if (!general || predefined) {
        xmlSAX2EntityDecl(context, name, type, publicId, systemId, content);
        return;
    }
    const QByteArray key(reinterpret_cast<const char*>(name));
    if (!collector.entities.contains(key)) { // the first declaration binds
        Entity entity;
        entity.external = type != XML_INTERNAL_GENERAL_ENTITY;
        if (content && !entity.external)
            entity.text = QByteArray(reinterpret_cast<const char*>(content));
        collector.entities.insert(key, entity);
    }
    xmlSAX2EntityDecl(context, name, type, publicId, systemId, content ? nothing : nullptr);
}

bool isXmlBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Whether the reference "%name;" that ends at `end` of the document stands next to another one to
// the same entity, with only blanks between. The parser's offsets leave out a byte-order mark.
bool besideItself(QByteArrayView document, qint64 end, QByteArrayView name)
{
    const QByteArray reference = '%' + name.toByteArray() + ';';
    constexpr qint64 ByteOrderMark = 3;
    if (document.startsWith("\xEF\xBB\xBF"))
        end += ByteOrderMark;
    const qint64 start = end - reference.size();
    if (start < 0 || end > document.size() || document.sliced(start, reference.size()) != reference)
        return false;
    qint64 before = start;
    while (before > 0 && isXmlBlank(document[before - 1]))
        --before;
    qint64 after = end;
    while (after < document.size() && isXmlBlank(document[after]))
        ++after;
    return (before >= reference.size()
               && document.sliced(before - reference.size(), reference.size()) == reference)
        || document.sliced(after).startsWith(reference);
}

// The blank parameter entity for the reference that ends at `end` of the current input. Its text
// (none) lies at a place of its own for each reference of the document: libxml2 takes a turn of
// its loop over the internal subset that ends where it began, in the same text, for one that read
// nothing, and refuses the file. The places are zero bytes the system gives on first reading.
xmlEntityPtr blankFor(Collector& collector, qint64 end)
{
    if (!collector.blankTexts)
        collector.blankTexts.reset(static_cast<xmlChar*>(std::calloc(size_t(collector.bytes.size()) + 2, 1)));
    if (collector.blankTexts)
        collector.blankParameterEntity->content
            = collector.blankTexts.get() + std::clamp(end, qint64(0), qint64(collector.bytes.size()));
    return collector.blankParameterEntity;
}

// A parameter entity referred to between the declarations of the internal subset is read at its
// first reference there only: what it declares holds from then on (the first declaration binds),
// so later references read a blank one. Two references to one entity of markup with only blanks
// between are both read, as libxml2 reads them: it refuses the second where its parse of the copy
// ends where that of the first one did (an entity of one declaration). One referred to in another
// one's text (between or inside its declarations) or inside an entity value gives its text each
// time (libxml2 bounds a copy into a value by what it has read of the text around it). Either way,
// the text read in one DTD is bounded.
xmlEntityPtr parameterEntity(void* context, const xmlChar* name)
{
    const auto parser = static_cast<xmlParserCtxtPtr>(context);
    Collector& collector = collectorOf(parser);
    const xmlEntityPtr entity = xmlSAX2GetParameterEntity(context, name);
    if (!entity || !entity->content || !collector.blankParameterEntity)
        return entity;
    const QByteArray key(reinterpret_cast<const char*>(name));
    if (key == collector.parameterEntityDeclared) { // the parser's look-up right after the declaration
        collector.parameterEntityDeclared.clear();
        return entity;
    }
    // Between or inside declarations the reference has just been read up to its ";"; inside an
    // entity value, the whole quoted value has.
    const xmlParserInputPtr input = parser->input;
    const qint64 end = input ? input->consumed + (input->cur - input->base) : 0;
    // Past a fatal error the file is refused: nothing more need be read.
    if (!parser->wellFormed)
        return blankFor(collector, end);
    const bool betweenDeclarations = input && input->cur > input->base && input->cur[-1] == ';';
    if (betweenDeclarations) {
        for (int i = 0; i < parser->inputNr; ++i)
            if (parser->inputTab[i] && parser->inputTab[i]->base == entity->content) {
                stop(parser,
                    QStringLiteral("a parameter entity that refers to itself (entity \"%1\")")
                        .arg(QString::fromUtf8(key)));
                return blankFor(collector, end);
            }
        // In another parameter entity's text the reference may stand inside a declaration.
        if (parser->inputNr == 1) {
            const auto read = collector.parameterEntitiesRead.constFind(key);
            if (read == collector.parameterEntitiesRead.cend())
                collector.parameterEntitiesRead.insert(key, xmlStrchr(entity->content, '<') != nullptr);
            else if (!read.value() || !besideItself(collector.bytes, end, key))
                return blankFor(collector, end);
        }
    }
    collector.parameterEntityBytes += xmlStrlen(entity->content);
    if (collector.parameterEntityBytes > OutsideFileLimits::ExchangeParameterEntityBytes) {
        stop(parser,
            QStringLiteral("more than %1 bytes of parameter-entity text")
                .arg(OutsideFileLimits::ExchangeParameterEntityBytes));
        return blankFor(collector, end);
    }
    return entity;
}

// Counts the attributes the DTD gives a default value (libxml2 adds those to every tag of their
// element, whatever handler declares them). The entities a default value refers to are judged as
// the parser judges them, at the declaration.
void countAttributeDefaults(void* context, const xmlChar* element, const xmlChar* name, int type,
    int defaultKind, const xmlChar* defaultValue, xmlEnumerationPtr values)
{
    const auto parser = static_cast<xmlParserCtxtPtr>(context);
    const auto judge
        = [&](QByteArrayView reference) { return judgeAsAttributeText(collectorOf(parser), reference, 1); };
    if (defaultValue
        && !forEachReference(QByteArrayView(reinterpret_cast<const char*>(defaultValue)), judge)) {
        xmlFreeEnumeration(values);
        return;
    }
    xmlSAX2AttributeDecl(context, element, name, type, defaultKind, defaultValue, values);
    const bool defaulted
        = defaultValue && defaultKind != XML_ATTRIBUTE_IMPLIED && defaultKind != XML_ATTRIBUTE_REQUIRED;
    if (defaulted && ++collectorOf(parser).attributeDefaults > OutsideFileLimits::ExchangeAttributeDefaults)
        stop(parser,
            QStringLiteral("more than %1 attribute defaults")
                .arg(OutsideFileLimits::ExchangeAttributeDefaults));
}

// The document streams through the handlers: no tree of it is built, only its DTD (without the
// text of its general entities).
void collectNamesOnly(xmlParserCtxtPtr parser, Collector& collector)
{
    parser->_private = &collector;
    collector.document = parser;
    collector.blankHolder.reset(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
    if (collector.blankHolder
        && xmlCreateIntSubset(
            collector.blankHolder.get(), reinterpret_cast<const xmlChar*>("blank"), nullptr, nullptr))
        collector.blankParameterEntity
            = xmlAddDocEntity(collector.blankHolder.get(), reinterpret_cast<const xmlChar*>("blank"),
                XML_INTERNAL_PARAMETER_ENTITY, nullptr, nullptr, reinterpret_cast<const xmlChar*>(""));
    if (collector.blankParameterEntity)
        collector.blankText = collector.blankParameterEntity->content;
    xmlSAXHandlerPtr handler = parser->sax;
    handler->startElementNs = startElement;
    handler->endElementNs = nullptr;
    handler->characters = nullptr;
    handler->ignorableWhitespace = nullptr;
    handler->cdataBlock = nullptr;
    handler->reference = elementTextReference;
    handler->comment = nullptr;
    handler->processingInstruction = nullptr;
    handler->entityDecl = declareEntity;
    handler->getParameterEntity = parameterEntity;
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
    const Xml::ErrorReport errors(OutsideFileLimits::ExchangeErrors);
    Collector collector;
    collector.errors = &errors;
    collector.bytes = bytes;
    collectNamesOnly(parser.get(), collector);
    const XmlPointer<xmlDoc> document(
        xmlCtxtReadMemory(parser.get(), bytes.constData(), int(bytes.size()), "", "UTF-8", ParseOptions));
    // Past the cap of errors the parse ends early, and any later verdict is one on a truncated text.
    if (!errors.reason().isEmpty())
        return refused(errors.reason());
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
