#include "picker/core/CxfEntityJudge.h"

#include "inc/OutsideFileLimits.h"
#include "inc/XmlPointer.h"

#include <libxml/SAX2.h>
#include <libxml/chvalid.h>
#include <libxml/entities.h>
#include <libxml/valid.h>

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>

#include <algorithm>
#include <cstdlib>

namespace Quarel {

namespace {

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

} // namespace

struct CxfEntityJudge::State
{
    QString refusal; // why the parse was stopped
    xmlParserCtxtPtr document = nullptr;
    const Xml::ErrorReport* errors = nullptr;
    QHash<QByteArray, Entity> entities;
    int attributeDefaults = 0;
    QHash<QByteArray, bool> parameterEntitiesRead; // whether its text holds markup
    qint64 parameterEntityBytes = 0;
    QByteArray parameterEntityDeclared; // the parser looks each declared one up once more
    QByteArrayView bytes; // the document, as handed to the parser
    XmlPointer<xmlDoc> blankHolder; // holds the blank parameter entity
    xmlEntityPtr blankParameterEntity = nullptr;
    xmlChar* blankText = nullptr; // its own text, given back before the holder goes
    std::unique_ptr<xmlChar, decltype(&std::free)> blankTexts { nullptr, &std::free };
    State* outer = nullptr; // the judge current on the thread before this one

    State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    ~State()
    {
        if (blankParameterEntity)
            blankParameterEntity->content = blankText;
    }
};

namespace {

using State = CxfEntityJudge::State;

State*& currentJudge()
{
    static thread_local State* state = nullptr;
    return state;
}

// The judge of the parse that calls a handler.
State& judging()
{
    return *currentJudge();
}

void stopParse(State& state, const QString& reason)
{
    if (state.refusal.isEmpty())
        state.refusal = reason;
    xmlStopParser(state.document);
}

void stopParse(xmlParserCtxtPtr parser, const QString& reason)
{
    State& state = judging();
    stopParse(state, reason);
    if (parser != state.document)
        xmlStopParser(parser);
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

bool judgeAsAttributeText(State& state, QByteArrayView name, int level);

// References in the values of a tag's attributes (those the DTD gives by default excepted): each
// entity they name must be fit for an attribute value.
bool judgeAttributeReferences(
    State& state, int attributeCount, int defaultedCount, const xmlChar** attributes, int level)
{
    for (int i = 0; i < attributeCount - defaultedCount; ++i) {
        const xmlChar** attribute = attributes + i * Xml::FieldCount;
        const QByteArrayView value(
            attribute[Xml::ValueStart], attribute[Xml::ValueEnd] - attribute[Xml::ValueStart]);
        const bool sound = forEachReference(
            value, [&](QByteArrayView name) { return judgeAsAttributeText(state, name, level); });
        if (!sound)
            return false;
    }
    return true;
}

// Why a tag goes past the caps of the parse: namespaces in scope, or errors reported so far.
QString overTagCaps(xmlParserCtxtPtr parser, const State& state)
{
    if (parser->nsNr / 2 > OutsideFileLimits::ExchangeNamespacesInScope)
        return QStringLiteral("more than %1 namespace declarations in scope")
            .arg(OutsideFileLimits::ExchangeNamespacesInScope);
    return state.errors ? state.errors->reason() : QString();
}

bool withinTagCaps(xmlParserCtxtPtr parser)
{
    const QString reason = overTagCaps(parser, judging());
    if (reason.isEmpty())
        return true;
    stopParse(parser, reason);
    return false;
}

// The references one entity's text makes, found while that text is parsed as element content.
struct TextReferences
{
    State* state = nullptr;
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
    references.capped = overTagCaps(parser, *references.state);
    if (!references.capped.isEmpty()) {
        xmlStopParser(parser);
        return;
    }
    for (int i = 0; i < attributeCount - defaultedCount; ++i) {
        const xmlChar** attribute = attributes + i * Xml::FieldCount;
        const QByteArrayView value(
            attribute[Xml::ValueStart], attribute[Xml::ValueEnd] - attribute[Xml::ValueStart]);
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
bool parsesAsElementContent(State& state, const QByteArray& text, TextReferences& references)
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
    references.state = &state;
    if (!state.document->myDoc)
        return false;
    TextReferences* const outer = textReferences();
    textReferences() = &references;
    const int status = xmlParseBalancedChunkMemory(state.document->myDoc, &handler, nullptr, 0,
        reinterpret_cast<const xmlChar*>(text.constData()), nullptr);
    textReferences() = outer;
    return status == 0 && references.capped.isEmpty();
}

Entity* declared(State& state, QByteArrayView name)
{
    const auto found = state.entities.find(keyOf(name));
    return found == state.entities.end() ? nullptr : &found.value();
}

bool refuse(State& state, const QString& reason)
{
    stopParse(state, reason);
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
    return entityReason(
        QStringLiteral("entities nested more than %1 deep").arg(OutsideFileLimits::ExchangeEntityLevels),
        name);
}

// An entity referred to in an attribute value, directly or through others: its text may hold no
// "<", and every entity it refers to must be declared, internal and fit in turn.
bool judgeAsAttributeText(State& state, QByteArrayView name, int level)
{
    if (predefined(name))
        return true;
    const xmlParserCtxtPtr document = state.document;
    Entity* entity = declared(state, name);
    if (!entity) {
        const bool strict
            = document->standalone == 1 || (!document->hasExternalSubset && !document->hasPErefs);
        return !strict || refuse(state, entityReason("a reference to an undeclared entity", name));
    }
    if (entity->asAttributeText == Entity::Verdict::Sound)
        return true;
    if (entity->asElementText == Entity::Verdict::Sound) {
        // Judged first in element text: the parser then looks at the entity's own text only.
        if (entity->text.contains('<'))
            return refuse(
                state, entityReason("a \"<\" in the text of an entity in an attribute value", name));
        entity->asAttributeText = Entity::Verdict::Sound;
        return true;
    }
    if (entity->external)
        return refuse(state, entityReason("an external entity in an attribute value", name));
    if (entity->asAttributeText == Entity::Verdict::Judging)
        return refuse(state, entityReason("an entity that refers to itself", name));
    if (level > OutsideFileLimits::ExchangeEntityLevels)
        return refuse(state, tooDeep(name));
    if (entity->text.contains('<'))
        return refuse(state, entityReason("a \"<\" in the text of an entity in an attribute value", name));
    entity->asAttributeText = Entity::Verdict::Judging;
    // No entity is declared while the document is judged: the texts stay where they are.
    const bool sound = forEachReference(entity->text, [&](QByteArrayView reference) {
        return reference.isEmpty()
            ? refuse(state, entityReason("an entity whose text is not well-formed", name))
            : judgeAsAttributeText(state, reference, level + 1);
    });
    if (!sound)
        return false;
    // The entity may have been re-entered through a reference above; it is sound only now.
    declared(state, name)->asAttributeText = Entity::Verdict::Sound;
    return true;
}

// An entity referred to in element text, directly or through others: its text must be
// well-formed content, and every entity it refers to fit in turn.
bool judgeAsElementText(State& state, const QByteArray& name, int level)
{
    Entity* entity = declared(state, name);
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
        return refuse(state, entityReason("an entity that refers to itself", name));
    if (level > OutsideFileLimits::ExchangeEntityLevels)
        return refuse(state, tooDeep(name));
    if (entity->text.isEmpty()) {
        entity->asElementText = Entity::Verdict::Sound;
        return true;
    }
    entity->asElementText = Entity::Verdict::Judging;
    TextReferences references;
    const bool parsed = parsesAsElementContent(state, entity->text, references);
    if (references.capped.isEmpty() && state.errors)
        references.capped = state.errors->reason(); // the errors of the text passed the cap
    if (!references.capped.isEmpty())
        return refuse(state, references.capped);
    if (!parsed)
        return refuse(state, entityReason("an entity whose text is not well-formed", name));
    for (const QByteArray& reference : qAsConst(references.inText))
        if (!judgeAsElementText(state, reference, level + 1))
            return false;
    for (const QByteArray& reference : qAsConst(references.inAttributes))
        if (!judgeAsAttributeText(state, reference, level + 1))
            return false;
    declared(state, name)->asElementText = Entity::Verdict::Sound;
    return true;
}

// A reference in the document's element text (after the parser has handled the entity).
void elementTextReference(void*, const xmlChar* name)
{
    judgeAsElementText(judging(), QByteArray(reinterpret_cast<const char*>(name)), 1);
}

// Declares a general entity to the parser without its text, which the judge keeps (see the
// header for why). A redeclared predefined entity keeps its text: libxml2 checks it against the
// predefined one and never reads it from the DTD. Only a general entity is predefined: a
// parameter entity named "amp" is read like any other (see parameterEntity).
void declareEntity(void* context, const xmlChar* name, int type, const xmlChar* publicId,
    const xmlChar* systemId, xmlChar* content)
{
    static xmlChar nothing[] = "";
    State& state = judging();
    const bool general = type == XML_INTERNAL_GENERAL_ENTITY || type == XML_EXTERNAL_GENERAL_PARSED_ENTITY
        || type == XML_EXTERNAL_GENERAL_UNPARSED_ENTITY;
    const bool predefined = type == XML_INTERNAL_GENERAL_ENTITY && xmlGetPredefinedEntity(name);
    state.parameterEntityDeclared.clear();
    if (type == XML_INTERNAL_PARAMETER_ENTITY)
        state.parameterEntityDeclared = reinterpret_cast<const char*>(name);
    if (!general || predefined) {
        xmlSAX2EntityDecl(context, name, type, publicId, systemId, content);
        return;
    }
    const QByteArray key(reinterpret_cast<const char*>(name));
    if (!state.entities.contains(key)) { // the first declaration binds
        Entity entity;
        entity.external = type != XML_INTERNAL_GENERAL_ENTITY;
        if (content && !entity.external)
            entity.text = QByteArray(reinterpret_cast<const char*>(content));
        state.entities.insert(key, entity);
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
xmlEntityPtr blankFor(State& state, qint64 end)
{
    if (!state.blankTexts)
        state.blankTexts.reset(static_cast<xmlChar*>(std::calloc(size_t(state.bytes.size()) + 2, 1)));
    if (state.blankTexts)
        state.blankParameterEntity->content
            = state.blankTexts.get() + std::clamp(end, qint64(0), qint64(state.bytes.size()));
    return state.blankParameterEntity;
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
    State& state = judging();
    const xmlEntityPtr entity = xmlSAX2GetParameterEntity(context, name);
    if (!entity || !entity->content || !state.blankParameterEntity)
        return entity;
    const QByteArray key(reinterpret_cast<const char*>(name));
    if (key == state.parameterEntityDeclared) { // the parser's look-up right after the declaration
        state.parameterEntityDeclared.clear();
        return entity;
    }
    // Between or inside declarations the reference has just been read up to its ";"; inside an
    // entity value, the whole quoted value has.
    const xmlParserInputPtr input = parser->input;
    const qint64 end = input ? input->consumed + (input->cur - input->base) : 0;
    // Past a fatal error the file is refused: nothing more need be read.
    if (!parser->wellFormed)
        return blankFor(state, end);
    const bool betweenDeclarations = input && input->cur > input->base && input->cur[-1] == ';';
    if (betweenDeclarations) {
        for (int i = 0; i < parser->inputNr; ++i)
            if (parser->inputTab[i] && parser->inputTab[i]->base == entity->content) {
                stopParse(parser,
                    QStringLiteral("a parameter entity that refers to itself (entity \"%1\")")
                        .arg(QString::fromUtf8(key)));
                return blankFor(state, end);
            }
        // In another parameter entity's text the reference may stand inside a declaration.
        if (parser->inputNr == 1) {
            const auto read = state.parameterEntitiesRead.constFind(key);
            if (read == state.parameterEntitiesRead.cend())
                state.parameterEntitiesRead.insert(key, xmlStrchr(entity->content, '<') != nullptr);
            else if (!read.value() || !besideItself(state.bytes, end, key))
                return blankFor(state, end);
        }
    }
    state.parameterEntityBytes += xmlStrlen(entity->content);
    if (state.parameterEntityBytes > OutsideFileLimits::ExchangeParameterEntityBytes) {
        stopParse(parser,
            QStringLiteral("more than %1 bytes of parameter-entity text")
                .arg(OutsideFileLimits::ExchangeParameterEntityBytes));
        return blankFor(state, end);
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
    State& state = judging();
    const auto judge = [&](QByteArrayView reference) { return judgeAsAttributeText(state, reference, 1); };
    if (defaultValue
        && !forEachReference(QByteArrayView(reinterpret_cast<const char*>(defaultValue)), judge)) {
        xmlFreeEnumeration(values);
        return;
    }
    xmlSAX2AttributeDecl(context, element, name, type, defaultKind, defaultValue, values);
    const bool defaulted
        = defaultValue && defaultKind != XML_ATTRIBUTE_IMPLIED && defaultKind != XML_ATTRIBUTE_REQUIRED;
    if (defaulted && ++state.attributeDefaults > OutsideFileLimits::ExchangeAttributeDefaults)
        stopParse(parser,
            QStringLiteral("more than %1 attribute defaults")
                .arg(OutsideFileLimits::ExchangeAttributeDefaults));
}

// The blank parameter entity: one of the judge's own, whose text is given a place of its own for
// each reference (see blankFor).
void holdBlankParameterEntity(State& state)
{
    state.blankHolder.reset(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
    if (state.blankHolder
        && xmlCreateIntSubset(
            state.blankHolder.get(), reinterpret_cast<const xmlChar*>("blank"), nullptr, nullptr))
        state.blankParameterEntity
            = xmlAddDocEntity(state.blankHolder.get(), reinterpret_cast<const xmlChar*>("blank"),
                XML_INTERNAL_PARAMETER_ENTITY, nullptr, nullptr, reinterpret_cast<const xmlChar*>(""));
    if (state.blankParameterEntity)
        state.blankText = state.blankParameterEntity->content;
}

} // namespace

CxfEntityJudge::CxfEntityJudge(
    xmlParserCtxtPtr document, QByteArrayView bytes, const Xml::ErrorReport& errors)
    : m_state(std::make_unique<State>())
{
    m_state->document = document;
    m_state->errors = &errors;
    m_state->bytes = bytes;
    m_state->outer = currentJudge();
    currentJudge() = m_state.get();
    holdBlankParameterEntity(*m_state);
    xmlSAXHandlerPtr handler = document->sax;
    handler->reference = elementTextReference;
    handler->entityDecl = declareEntity;
    handler->getParameterEntity = parameterEntity;
    handler->attributeDecl = countAttributeDefaults;
}

CxfEntityJudge::~CxfEntityJudge()
{
    currentJudge() = m_state->outer;
}

bool CxfEntityJudge::acceptsStartTag(int attributeCount, int defaultedCount, const xmlChar** attributes)
{
    return withinTagCaps(m_state->document)
        && judgeAttributeReferences(*m_state, attributeCount, defaultedCount, attributes, 1);
}

void CxfEntityJudge::stop(const QString& reason)
{
    stopParse(*m_state, reason);
}

QString CxfEntityJudge::refusal() const
{
    return m_state->refusal;
}

} // namespace Quarel
