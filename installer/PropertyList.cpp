#include "installer/PropertyList.h"

#include "installer/BinaryPropertyList.h"

#include "inc/OutsideFile.h"
#include "inc/OutsideFileLimits.h"

#include <QByteArrayView>
#include <QDateTime>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <plist/plist.h>
#include <utility>

namespace Quarel {

namespace {

// Seconds between the Unix epoch and the property-list epoch (2001-01-01).
constexpr qint64 PlistEpochOffset = 978307200;

struct PlistDeleter
{
    void operator()(plist_t node) const { plist_free(node); }
};
using PlistPtr = std::unique_ptr<void, PlistDeleter>;

const QByteArray BinaryMagic("bplist00");

QString takeString(char* text)
{
    const QString result = text ? QString::fromUtf8(text) : QString();
    std::free(text);
    return result;
}

// At least as many as the arrays and dictionaries an XML list holds: every "<array" and "<dict",
// wherever it stands. An XML list names nothing twice.
qint64 xmlContainerCount(const QByteArray& data)
{
    return data.count("<array") + data.count("<dict");
}

// At least as many as the elements of an XML list: every "<" that opens no end tag, comment,
// declaration or processing instruction, wherever it stands.
qint64 xmlElementCount(const QByteArray& data)
{
    return data.count('<') - data.count("</") - data.count("<!") - data.count("<?");
}

// The objects of a list as the caps count them (in an XML list, elements); nothing when it passes a
// cap. libplist reads a binary list by parsing the object behind every reference anew, so an object
// named from two places is built (and copied) twice, before any of our code sees the tree: the graph is
// measured first, as libplist would expand it. Its reading and freeing recurse, one frame per level.
std::optional<qint64> measuredObjects(const QByteArray& data)
{
    if (data.startsWith(BinaryMagic)) {
        qint64 objects = 0;
        const bool within = BinaryPropertyList::expandsWithin(data,
            { OutsideFileLimits::PropertyListContainers, OutsideFileLimits::PropertyListLevels,
                OutsideFileLimits::PropertyListBytes, OutsideFileLimits::PropertyListObjects },
            &objects);
        return within ? std::optional<qint64>(objects) : std::nullopt;
    }
    const qint64 elements = xmlElementCount(data);
    if (xmlContainerCount(data) > OutsideFileLimits::PropertyListContainers
        || elements > OutsideFileLimits::PropertyListObjects)
        return std::nullopt;
    return elements;
}

// libplist replaces each reference in a text by moving the rest of the text, which takes time in
// proportion to the references times the text's length (an 8 MB string of "&amp;" takes minutes),
// but copies a CDATA section as it stands. The text of every string and key that holds a reference
// is therefore decoded here, in one pass, and handed over as one CDATA section: the same text, read in
// time in proportion to its length. Other elements' text is left alone: libplist reads their
// references as they stand.
//
// The markup is walked as libplist walks it (double-quoted stretches skipped inside tags, processing
// instructions and the document type), and each stretch of text between a string's or key's markup
// is decoded by libplist's own rules, so that every list reads, or is refused, exactly as libplist
// alone would read or refuse it:
// - a "&" that is the last byte of the stretch stands for itself; any other needs a ";" after it in
//   the stretch, and a name between the two;
// - a name that starts with "amp", "apos", "quot", "lt" or "gt" is that character, whatever follows;
// - "#" and at most seven more bytes: a character reference, its number (after "#x" or "#X" in hex)
//   read as strtoull reads it (blanks, a sign and, in hex, "0x" may lead) and taking the whole name,
//   from 1 to U+10FFFF (surrogates included, written as three bytes each);
// - any other name fails the list;
// - the text ends at its first NUL: nothing after it is decoded.
// From where libplist fails the list in the markup itself, or ends its reading (past the end of its
// root value), the rest is handed over as it stands.
class ReferenceDecoder
{
public:
    explicit ReferenceDecoder(const QByteArray& xml)
        : m_xml(xml)
    { }

    // Nothing when a reference in a string or key is not one libplist reads.
    std::optional<QByteArray> decoded()
    {
        if (!m_xml.contains('&'))
            return m_xml;
        QByteArray result;
        result.reserve(m_xml.size());
        qsizetype pos = 0;
        bool inText = false; // directly inside <string> or <key>
        while (pos < m_xml.size()) {
            const qsizetype open = m_xml.indexOf('<', pos);
            const qsizetype end = open < 0 ? m_xml.size() : open;
            const QByteArrayView text(m_xml.constData() + pos, end - pos);
            if (inText && text.contains('&')) {
                if (!appendAsCdata(result, text))
                    return std::nullopt;
            } else {
                result += text;
            }
            if (open < 0)
                break;
            pos = skipMarkup(open, inText);
            if (pos < 0) {
                result += QByteArrayView(m_xml).sliced(open);
                break;
            }
            result += QByteArrayView(m_xml.constData() + open, pos - open);
        }
        return result;
    }

private:
    static constexpr char Blanks[] = " \t\r\n";

    static bool isOneOf(char c, const char* chars) { return c != '\0' && std::strchr(chars, c); }

    // The first byte at or after `from` that is one of `chars`, double-quoted stretches skipped when
    // `quotes`; -1 when there is none (or a quote is not closed).
    qsizetype findAny(qsizetype from, const char* chars, bool quotes) const
    {
        for (qsizetype pos = from; pos < m_xml.size(); ++pos) {
            const char c = m_xml.at(pos);
            if (quotes && c == '"') {
                pos = m_xml.indexOf('"', pos + 1);
                if (pos < 0)
                    return -1;
            } else if (isOneOf(c, chars)) {
                return pos;
            }
        }
        return -1;
    }

    // Where `marker` first starts at or after `from`, double-quoted stretches skipped when `quotes`;
    // -1 when nowhere.
    qsizetype find(qsizetype from, QByteArrayView marker, bool quotes) const
    {
        if (!quotes)
            return m_xml.indexOf(marker, from);
        for (qsizetype pos = from; pos < m_xml.size(); ++pos) {
            if (QByteArrayView(m_xml).sliced(pos).startsWith(marker))
                return pos;
            if (m_xml.at(pos) == '"') {
                pos = m_xml.indexOf('"', pos + 1);
                if (pos < 0)
                    return -1;
            }
        }
        return -1;
    }

    // Just past `marker`, found from `from`; -1 when it is missing.
    qsizetype through(qsizetype from, QByteArrayView marker, bool quotes) const
    {
        const qsizetype at = find(from, marker, quotes);
        return at < 0 ? -1 : at + marker.size();
    }

    // The end of the markup that starts at `open`: a comment, CDATA section, document type,
    // processing instruction or tag; -1 where libplist fails the list. A start tag of a string or
    // key enters its text; any other tag leaves it.
    qsizetype skipMarkup(qsizetype open, bool& inText)
    {
        const QByteArrayView rest = QByteArrayView(m_xml).sliced(open);
        if (rest.startsWith("<!--"))
            return through(open + 4, "-->", false);
        if (rest.startsWith("<![CDATA["))
            return through(open + 9, "]]>", false);
        if (rest.startsWith("<!DOCTYPE"))
            return skipDocumentType(open + 9);
        if (rest.startsWith("<!"))
            return -1;
        if (rest.startsWith("<?"))
            return through(open + 1, "?>", true);
        const qsizetype nameEnd = findAny(open + 1, " \t\r\n<>", false);
        if (nameEnd < 0)
            return -1;
        const qsizetype close = m_xml.at(nameEnd) == '>' ? nameEnd : findAny(nameEnd, "<>", true);
        if (close < 0 || m_xml.at(close) == '<')
            return -1;
        const bool empty = m_xml.at(close - 1) == '/';
        QByteArrayView name(m_xml.constData() + open + 1, nameEnd - open - 1);
        if (empty && nameEnd == close)
            name.chop(1);
        if (!followTag(name, empty))
            return -1;
        inText = m_inLeaf && (name == "string" || name == "key");
        return close + 1;
    }

    // Follows the element structure as libplist builds it from the tag `name`, and enters the text of a
    // string or key; false where libplist ends its reading, successfully, before this tag: it reads
    // nothing past the end of its root value, whatever follows.
    bool followTag(QByteArrayView name, bool empty)
    {
        if (m_inLeaf) {
            // The end tag of a value whose text libplist reads with it.
            m_inLeaf = false;
            return !m_rootIsLeaf;
        }
        if (m_rootIsLeaf)
            return false;
        if (name == "plist") {
            if (m_paths == 0 && m_rootSet)
                return false;
            m_paths += empty ? 0 : 1;
            return true;
        }
        if (name.startsWith('/')) {
            if (name != "/plist" && m_depth > 0 && --m_depth == 0)
                return false;
            m_paths -= m_paths > 0 ? 1 : 0;
            return true;
        }
        const bool root = !m_rootSet;
        m_rootSet = true;
        if (name == "dict" || name == "array") {
            if (root)
                m_depth = 1;
            if (!empty) {
                ++m_paths;
                m_depth += root ? 0 : 1;
            }
            return true;
        }
        const bool text = !empty && (name == "string" || name == "key");
        if (root && !text)
            return false;
        m_rootIsLeaf = root;
        m_inLeaf = !empty;
        return true;
    }

    // Past the document type whose keyword ends at `pos`: its words up to a ">", or its internal
    // subset up to "]>"; -1 when it does not end.
    qsizetype skipDocumentType(qsizetype pos) const
    {
        while (pos < m_xml.size()) {
            pos = findAny(pos, " \t\r\n[>", true);
            if (pos < 0)
                return -1;
            if (m_xml.at(pos) == '[')
                return through(pos, "]>", true);
            if (m_xml.at(pos) == '>')
                return pos + 1;
            while (pos < m_xml.size() && isOneOf(m_xml.at(pos), Blanks))
                ++pos;
        }
        return -1;
    }

    static bool appendAsCdata(QByteArray& result, QByteArrayView text)
    {
        // libplist copies the text as a C string: a NUL ends it, and what follows counts as NULs.
        const qsizetype nul = text.indexOf('\0');
        const QByteArrayView read = nul < 0 ? text : text.first(nul);
        QByteArray plain;
        plain.reserve(read.size() + 1);
        for (qsizetype i = 0; i < read.size();) {
            if (read.at(i) != '&' || i == text.size() - 1) {
                plain += read.at(i++);
                continue;
            }
            const qsizetype semicolon = read.indexOf(';', i);
            if (semicolon < 0 || !appendReference(plain, read.sliced(i + 1, semicolon - i - 1)))
                return false;
            i = semicolon + 1;
        }
        if (nul >= 0)
            plain += '\0';
        result += "<![CDATA[";
        result += plain.replace("]]>", "]]]]><![CDATA[>");
        result += "]]>";
        return true;
    }

    static bool appendReference(QByteArray& plain, QByteArrayView name)
    {
        static const std::pair<const char*, char> Predefined[]
            = { { "amp", '&' }, { "apos", '\'' }, { "quot", '"' }, { "lt", '<' }, { "gt", '>' } };
        if (name.isEmpty())
            return false;
        for (const auto& [entity, character] : Predefined) {
            if (name.startsWith(entity)) {
                plain += character;
                return true;
            }
        }
        if (!name.startsWith('#') || name.size() > MaxCharacterReferenceName)
            return false;
        const bool hex = name.size() > 1 && (name.at(1) == 'x' || name.at(1) == 'X');
        const qsizetype skipped = hex ? 2 : 1;
        if (name.size() <= skipped)
            return false;
        // As libplist reads the number: with strtoull, which must take the whole rest of the name.
        char number[MaxCharacterReferenceName + 1] = {};
        std::memcpy(number, name.data() + skipped, size_t(name.size() - skipped));
        char* numberEnd = nullptr;
        const unsigned long long value = std::strtoull(number, &numberEnd, hex ? 16 : 10);
        if (value == 0 || value > MaxCodePoint || numberEnd != number + (name.size() - skipped))
            return false;
        appendUtf8(plain, char32_t(value));
        return true;
    }

    // Every code point below U+110000 in the generic form, surrogates included.
    static void appendUtf8(QByteArray& plain, char32_t value)
    {
        if (value < 0x80) {
            plain += char(value);
        } else if (value < 0x800) {
            plain += char(0xC0 | (value >> 6));
            plain += char(0x80 | (value & 0x3F));
        } else if (value < 0x10000) {
            plain += char(0xE0 | (value >> 12));
            plain += char(0x80 | ((value >> 6) & 0x3F));
            plain += char(0x80 | (value & 0x3F));
        } else {
            plain += char(0xF0 | (value >> 18));
            plain += char(0x80 | ((value >> 12) & 0x3F));
            plain += char(0x80 | ((value >> 6) & 0x3F));
            plain += char(0x80 | (value & 0x3F));
        }
    }

    static constexpr char32_t MaxCodePoint = 0x10FFFF;
    // "#", an "x" for hex, and the number: libplist refuses a longer name.
    static constexpr qsizetype MaxCharacterReferenceName = 8;

    const QByteArray& m_xml;
    // libplist's own state: whether it has its root value, and whether that is no array or dictionary;
    // whether it reads a value's text up to its end tag; the arrays and dictionaries from the root to
    // the one it adds to; the start tags it waits to see closed.
    bool m_rootSet = false;
    bool m_rootIsLeaf = false;
    bool m_inLeaf = false;
    int m_depth = 0;
    int m_paths = 0;
};

// libplist keeps every integer in 64 bits, a negative one in two's complement. A value above the
// signed range is either a negative number or an unsigned one past that range; only the node's own
// XML form tells the two apart.
bool isNegativeInteger(plist_t node)
{
    const PlistPtr copy(plist_copy(node));
    char* text = nullptr;
    uint32_t length = 0;
    plist_to_xml(copy.get(), &text, &length);
    const bool negative = text && QByteArray::fromRawData(text, qsizetype(length)).contains("<integer>-");
    std::free(text);
    return negative;
}

// `enclosing` counts the arrays and dictionaries around `node`; each one is a level, a leaf value is
// none. Trees nested deeper than OutsideFileLimits::PropertyListLevels levels are not converted: `tooDeep` is
// set and the caller's result is dropped.
QVariant toVariant(plist_t node, int enclosing, bool& tooDeep)
{
    const plist_type type = plist_get_node_type(node);
    if ((type == PLIST_ARRAY || type == PLIST_DICT) && enclosing >= OutsideFileLimits::PropertyListLevels) {
        tooDeep = true;
        return QVariant();
    }
    switch (type) {
    case PLIST_BOOLEAN: {
        uint8_t value = 0;
        plist_get_bool_val(node, &value);
        return bool(value);
    }
    case PLIST_UINT: {
        uint64_t value = 0;
        plist_get_uint_val(node, &value);
        if (value <= uint64_t(std::numeric_limits<qint64>::max()) || isNegativeInteger(node))
            return qint64(value);
        return quint64(value);
    }
    case PLIST_REAL: {
        double value = 0;
        plist_get_real_val(node, &value);
        return value;
    }
    case PLIST_STRING: {
        // Read in place: the copying getter asserts on a string holding a NUL. The text ends at the
        // first NUL, as a C string would.
        uint64_t length = 0;
        const char* text = plist_get_string_ptr(node, &length);
        const QByteArray bytes(text, text ? qsizetype(length) : 0);
        const qsizetype end = bytes.indexOf('\0');
        return QString::fromUtf8(end < 0 ? bytes : bytes.left(end));
    }
    case PLIST_DATA: {
        uint64_t length = 0;
        const char* bytes = plist_get_data_ptr(node, &length);
        return QByteArray(bytes, bytes ? qsizetype(length) : 0);
    }
    case PLIST_DATE: {
        int32_t seconds = 0;
        int32_t microseconds = 0;
        plist_get_date_val(node, &seconds, &microseconds);
        return QDateTime::fromMSecsSinceEpoch(
            (qint64(seconds) + PlistEpochOffset) * 1000 + microseconds / 1000, Qt::UTC);
    }
    case PLIST_ARRAY: {
        // Through an iterator: an array read from a binary list has no index, and
        // plist_array_get_item walks it from the start on every call.
        QVariantList list;
        list.reserve(qsizetype(plist_array_get_size(node)));
        plist_array_iter iter = nullptr;
        plist_array_new_iter(node, &iter);
        while (!tooDeep) {
            plist_t item = nullptr;
            plist_array_next_item(node, iter, &item);
            if (!item)
                break;
            list << toVariant(item, enclosing + 1, tooDeep);
        }
        std::free(iter);
        return list;
    }
    case PLIST_DICT: {
        QVariantMap map;
        plist_dict_iter iter = nullptr;
        plist_dict_new_iter(node, &iter);
        while (!tooDeep) {
            char* key = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(node, iter, &key, &value);
            if (!value) {
                std::free(key);
                break;
            }
            map.insert(takeString(key), toVariant(value, enclosing + 1, tooDeep));
        }
        std::free(iter);
        return map;
    }
    default:
        return QVariant();
    }
}

plist_t fromVariant(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return plist_new_bool(value.toBool());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return plist_new_uint(value.toULongLong());
    case QMetaType::Double:
        return plist_new_real(value.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return plist_new_data(bytes.constData(), uint64_t(bytes.size()));
    }
    case QMetaType::QVariantList: {
        plist_t array = plist_new_array();
        for (const QVariant& item : value.toList())
            plist_array_append_item(array, fromVariant(item));
        return array;
    }
    case QMetaType::QVariantMap: {
        plist_t dict = plist_new_dict();
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            plist_dict_set_item(dict, it.key().toUtf8().constData(), fromVariant(it.value()));
        return dict;
    }
    default:
        return plist_new_string(value.toString().toUtf8().constData());
    }
}

} // namespace

namespace {

// The tree of a list within the caps.
QVariant parsed(const QByteArray& data)
{
    plist_t root = nullptr;
    if (data.startsWith(BinaryMagic)) {
        plist_from_memory(data.constData(), uint32_t(data.size()), &root);
    } else {
        const std::optional<QByteArray> xml = ReferenceDecoder(data).decoded();
        if (!xml)
            return QVariant();
        plist_from_memory(xml->constData(), uint32_t(xml->size()), &root);
    }
    if (!root)
        return QVariant();
    const PlistPtr owner(root);
    bool tooDeep = false;
    const QVariant tree = toVariant(root, 0, tooDeep);
    return tooDeep ? QVariant() : tree;
}

} // namespace

QVariant PropertyList::fromData(const QByteArray& data)
{
    if (data.isEmpty() || data.size() > OutsideFileLimits::PropertyListBytes || !measuredObjects(data))
        return QVariant();
    return parsed(data);
}

QVariant PropertyList::fromFile(const QString& path)
{
    const OutsideFile::Contents contents = OutsideFile::read(path, OutsideFileLimits::PropertyListBytes);
    if (contents.status != OutsideFile::Status::Read)
        return QVariant();
    return fromData(contents.bytes);
}

QVariant PropertyList::fromFile(const QString& path, Allowance& allowance)
{
    if (allowance.exceeded)
        return QVariant();
    const OutsideFile::Contents contents
        = OutsideFile::read(path, std::min(OutsideFileLimits::PropertyListBytes, allowance.bytes));
    allowance.exceeded = contents.status == OutsideFile::Status::TooLarge;
    if (contents.status != OutsideFile::Status::Read || contents.bytes.isEmpty())
        return QVariant();
    allowance.bytes -= contents.bytes.size();
    const std::optional<qint64> objects = measuredObjects(contents.bytes);
    if (!objects)
        return QVariant();
    if (*objects > allowance.objects) {
        allowance.exceeded = true;
        return QVariant();
    }
    allowance.objects -= *objects;
    return parsed(contents.bytes);
}

QByteArray PropertyList::toXml(const QVariant& value)
{
    const PlistPtr root(fromVariant(value));
    char* text = nullptr;
    uint32_t length = 0;
    plist_to_xml(root.get(), &text, &length);
    const QByteArray result(text, qsizetype(length));
    std::free(text);
    return result;
}

QByteArray PropertyList::toBinary(const QVariant& value)
{
    const PlistPtr root(fromVariant(value));
    char* bytes = nullptr;
    uint32_t length = 0;
    plist_to_bin(root.get(), &bytes, &length);
    const QByteArray result(bytes, qsizetype(length));
    std::free(bytes);
    return result;
}

} // namespace Quarel
