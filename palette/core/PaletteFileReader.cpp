#include "palette/core/PaletteFileReader.h"

#include "database/DBManager.h"
#include "inc/XmlParser.h"
#include "inc/XmlPointer.h"

#include "inc/OutsideFile.h"
#include "inc/OutsideFileLimits.h"
#include "inc/PaletteFileFormat.h"

#include <array>

#include <libxml/SAX2.h>

namespace Quarel {

namespace {
const QString MultiCollection = QStringLiteral("multi-collection");
constexpr int ParseOptions = XML_PARSE_NOBLANKS | XML_PARSE_NONET | XML_PARSE_COMPACT;
constexpr int CurrentMajor = 3;
constexpr int SearchPhraseMajor = 2;

using Result = PaletteFileReader::Result;
using Chip = PaletteFileReader::Chip;

QString fromXml(const xmlChar* text)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(text));
}

QString property(xmlNodePtr node, const char* name)
{
    XmlPointer<xmlChar> value(xmlGetProp(node, reinterpret_cast<const xmlChar*>(name)));
    return value ? fromXml(value.get()) : QString();
}

// Decimal integer of the text; no number (or a missing value) gives 0.
int integerOf(const QString& text)
{
    return text.toInt();
}

XmlPointer<xmlXPathObject> evaluate(xmlXPathContextPtr context, const char* expression)
{
    return XmlPointer<xmlXPathObject>(
        xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(expression), context));
}

QVector<xmlNodePtr> nodesOf(const XmlPointer<xmlXPathObject>& result)
{
    QVector<xmlNodePtr> nodes;
    if (!result || result->type != XPATH_NODESET || !result->nodesetval)
        return nodes;
    for (int i = 0; i < result->nodesetval->nodeNr; ++i)
        nodes << result->nodesetval->nodeTab[i];
    return nodes;
}

// The text of the first node of the result when it is an attribute with text.
bool attributeText(xmlXPathContextPtr context, const char* expression, QString& text)
{
    const QVector<xmlNodePtr> nodes = nodesOf(evaluate(context, expression));
    if (nodes.isEmpty())
        return false;
    const xmlNodePtr node = nodes.first();
    if (node->type != XML_ATTRIBUTE_NODE || !node->children || !node->children->content)
        return false;
    text = fromXml(node->children->content);
    return true;
}

// "3.0" and "3.00" give 3; a second part that is no number counts as 0; anything but
// exactly two non-empty parts, or a non-zero second part, gives no major version.
bool majorVersionOf(const QString& version, int& major)
{
    const QStringList parts = version.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    if (parts.size() != 2 || integerOf(parts.at(1)) != 0)
        return false;
    major = integerOf(parts.at(0));
    return true;
}

QString descriptionOf(xmlXPathContextPtr context)
{
    const QVector<xmlNodePtr> nodes = nodesOf(evaluate(context, "/velk-palette/description"));
    if (nodes.isEmpty())
        return QString();
    const xmlNodePtr node = nodes.first();
    if (node->type != XML_ELEMENT_NODE || !node->children || !node->children->content)
        return QString();
    return fromXml(node->children->content);
}

// Of the "chip" elements, those whose cell lies inside the palette, in document order.
QVector<QPair<xmlNodePtr, QPoint>> chipElements(const QVector<xmlNodePtr>& nodes)
{
    QVector<QPair<xmlNodePtr, QPoint>> chips;
    for (const xmlNodePtr node : nodes) {
        if (node->type != XML_ELEMENT_NODE)
            continue;
        const QPoint cell(integerOf(property(node, "col")), integerOf(property(node, "row")));
        if (isPaletteCell(cell))
            chips.append({ node, cell });
    }
    return chips;
}

void fill(Chip& chip, const QUuid& collection, const DB::ColorEntry& entry)
{
    chip.found = true;
    chip.entry = entry;
    chip.item.collection = collection;
    chip.item.pageId = entry.pageId;
    chip.item.rowId = entry.id;
}

// A chip element as the file names it, before anything is looked up.
struct Candidate
{
    Chip chip;
    QUuid collection;
    int pageIndex = 0; // version 3.0
    int rowIndex = 0; // version 3.0
};

// The file holds a code as paletteFileText left it, so the chip's code is compared so too.
void lookUpByIndexAndCode(Candidate& candidate)
{
    DB::ColorEntry found;
    if (DBManager::GetColorEntryByPageAndRowIndex(
            candidate.collection, candidate.pageIndex, candidate.rowIndex, found)
            == DBManager::Success
        && paletteFileText(found.code).compare(candidate.chip.reference, Qt::CaseInsensitive) == 0)
        fill(candidate.chip, candidate.collection, found);
}

void lookUpByPhrase(Candidate& candidate)
{
    int pageIndex = -1;
    int rowIndex = -1;
    int segment = -1;
    Mood mood = MoodNone;
    bool exterior = false;
    DB::ColorEntry found;
    if (DBManager::SearchForPhrase(
            candidate.collection, candidate.chip.reference, pageIndex, rowIndex, segment, mood, exterior)
            == DBManager::Success
        && pageIndex > 0 && rowIndex > 0
        && DBManager::GetColorEntryByPageAndRowIndex(candidate.collection, pageIndex, rowIndex, found)
            == DBManager::Success)
        fill(candidate.chip, candidate.collection, found);
}

// A later found chip replaces an earlier one of the same cell, so each cell is looked up from its
// last chip back to the first one found; the chips before that cannot change the palette.
void resolve(QVector<Candidate>& candidates, void (*lookUp)(Candidate&), Result& result)
{
    std::array<std::array<bool, PaletteColumns>, PaletteRows> settled {};
    for (auto candidate = candidates.rbegin(); candidate != candidates.rend(); ++candidate) {
        Chip& chip = candidate->chip;
        bool& cellSettled = settled[chip.cell.y()][chip.cell.x()];
        if (cellSettled) {
            chip.replaced = true;
            continue;
        }
        lookUp(*candidate);
        cellSettled = chip.found;
    }
    result.chips.reserve(candidates.size());
    for (Candidate& candidate : candidates)
        result.chips.append(std::move(candidate.chip));
}

void readCurrentChips(const QVector<xmlNodePtr>& nodes, Result& result)
{
    const QVector<QPair<xmlNodePtr, QPoint>> elements = chipElements(nodes);
    QVector<Candidate> candidates;
    candidates.reserve(elements.size());
    for (const auto& [node, cell] : elements) {
        const xmlNodePtr entry = node->children;
        if (!entry || entry->type != XML_ELEMENT_NODE
            || fromXml(entry->name).compare(QLatin1String("entry"), Qt::CaseInsensitive) != 0)
            continue;
        Candidate candidate;
        candidate.chip.cell = cell;
        candidate.chip.reference = property(entry, "color-code");
        candidate.collection = QUuid(property(entry, "uuid-of-collection"));
        candidate.pageIndex = integerOf(property(entry, "page-index"));
        candidate.rowIndex = integerOf(property(entry, "row-index"));
        candidates.append(std::move(candidate));
    }
    resolve(candidates, lookUpByIndexAndCode, result);
}

void readSearchPhraseChips(const QVector<xmlNodePtr>& nodes, const QUuid& collection, Result& result)
{
    const QVector<QPair<xmlNodePtr, QPoint>> elements = chipElements(nodes);
    QVector<Candidate> candidates;
    candidates.reserve(elements.size());
    for (const auto& [node, cell] : elements) {
        const xmlNodePtr text = node->children;
        if (!text || text->type != XML_TEXT_NODE || !text->content)
            continue;
        Candidate candidate;
        candidate.chip.cell = cell;
        candidate.chip.reference = fromXml(text->content);
        candidate.collection = collection;
        candidates.append(std::move(candidate));
    }
    resolve(candidates, lookUpByPhrase, result);
}

Result rejected(Result result, const QString& reason)
{
    result.outcome = PaletteFileReader::Outcome::Rejected;
    result.reason = reason;
    return result;
}

// Refuses the document type declaration where it starts. What a DTD declares makes libxml2's work
// grow faster than the file: the tree holds a node for each entity reference, and each attribute
// the DTD defaults is compared with every other attribute of each tag of its element.
void refuseDocumentType(void* context, const xmlChar*, const xmlChar*, const xmlChar*)
{
    const auto parser = static_cast<xmlParserCtxtPtr>(context);
    *static_cast<QString*>(parser->_private) = QStringLiteral("has a document type declaration");
    xmlStopParser(parser);
}

// Refuses a tag with more namespace declarations in scope than the cap, before the tree builder
// looks up its prefixes through them; builds the element otherwise.
void startElementWithinNamespaceCap(void* context, const xmlChar* localName, const xmlChar* prefix,
    const xmlChar* uri, int namespaceCount, const xmlChar** namespaces, int attributeCount,
    int defaultedCount, const xmlChar** attributes)
{
    const auto parser = static_cast<xmlParserCtxtPtr>(context);
    if (parser->nsNr / 2 > OutsideFileLimits::PaletteNamespacesInScope) {
        *static_cast<QString*>(parser->_private)
            = QStringLiteral("more than %1 namespace declarations in scope")
                  .arg(OutsideFileLimits::PaletteNamespacesInScope);
        xmlStopParser(parser);
        return;
    }
    xmlSAX2StartElementNs(context, localName, prefix, uri, namespaceCount, namespaces, attributeCount,
        defaultedCount, attributes);
}

Result readDocument(xmlDocPtr document)
{
    Result result;
    XmlPointer<xmlXPathContext> context(xmlXPathNewContext(document));
    if (!context)
        return rejected(result, QStringLiteral("no XPath context"));
    Xml::routeErrorsToDebugOutput(context.get());

    int major = 0;
    if (!attributeText(context.get(), "/velk-palette/@version", result.version))
        return rejected(result, QStringLiteral("no version"));
    if (!majorVersionOf(result.version, major))
        return rejected(result, QStringLiteral("version %1 is not read").arg(result.version));
    if (!attributeText(context.get(), "/velk-palette/@system", result.system))
        return rejected(result, QStringLiteral("no system"));
    const QVector<xmlNodePtr> chips = nodesOf(evaluate(context.get(), "/velk-palette/chips/chip"));
    if (chips.size() > OutsideFileLimits::PaletteChips)
        return rejected(result, QStringLiteral("more than %1 chips").arg(OutsideFileLimits::PaletteChips));

    if (major == CurrentMajor) {
        if (result.system.compare(MultiCollection, Qt::CaseInsensitive) != 0)
            return rejected(
                result, QStringLiteral("system %1 is not %2").arg(result.system, MultiCollection));
        result.description = descriptionOf(context.get());
        readCurrentChips(chips, result);
    } else if (major == SearchPhraseMajor) {
        QUuid collection;
        if (DBManager::GetCollectionUuidBySystemId(result.system, collection) < 0)
            return rejected(
                result, QStringLiteral("no installed collection has system id %1").arg(result.system));
        result.description = descriptionOf(context.get());
        readSearchPhraseChips(chips, collection, result);
    } else {
        return rejected(result, QStringLiteral("version %1 is not read").arg(result.version));
    }
    result.outcome = PaletteFileReader::Outcome::Accepted;
    return result;
}
} // namespace

PaletteGrid PaletteFileReader::Result::cells() const
{
    PaletteGrid grid;
    for (const Chip& chip : chips)
        if (chip.found)
            grid[chip.cell.y()][chip.cell.x()] = chip.item;
    return grid;
}

PaletteFileReader::Result PaletteFileReader::read(const QString& path)
{
    const OutsideFile::Contents contents = OutsideFile::read(path, OutsideFileLimits::PaletteFileBytes);
    if (contents.status == OutsideFile::Status::Read)
        return readBytes(contents.bytes);
    Result result;
    result.outcome = contents.status == OutsideFile::Status::Missing ? Outcome::Missing : Outcome::Unreadable;
    result.reason = contents.reason;
    return result;
}

PaletteFileReader::Result PaletteFileReader::readBytes(const QByteArray& bytes)
{
    QString refusal;
    const XmlPointer<xmlParserCtxt> parser
        = Xml::outsideParser(bytes, OutsideFileLimits::PaletteFileBytes, refusal);
    if (!parser)
        return rejected(Result(), refusal);
    parser->_private = &refusal;
    parser->sax->internalSubset = refuseDocumentType;
    parser->sax->startElementNs = startElementWithinNamespaceCap;
    // A few errors go to the debug output, then a count; past the cap the parse ends.
    const Xml::ErrorReport errors(OutsideFileLimits::PaletteErrors);
    XmlPointer<xmlDoc> document(
        xmlCtxtReadMemory(parser.get(), bytes.constData(), bytes.size(), "", "UTF-8", ParseOptions));
    if (!refusal.isEmpty())
        return rejected(Result(), refusal);
    if (!errors.reason().isEmpty())
        return rejected(Result(), errors.reason());
    if (!document)
        return rejected(Result(), Xml::parseFailure(parser.get()));
    return readDocument(document.get());
}

} // namespace Quarel
