#include "installer/PropertyList.h"

#include "installer/BinaryPropertyList.h"

#include "inc/OutsideFile.h"
#include "inc/OutsideFileLimits.h"

#include <QByteArrayView>
#include <QDateTime>
#include <cstdlib>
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

// libplist reads a binary list by parsing the object behind every reference anew, so an object named
// from two places is built (and copied) twice, before any of our code sees the tree: the graph is
// measured first, as libplist would expand it. Its reading and freeing recurse, one frame per level.
bool withinCaps(const QByteArray& data)
{
    if (data.startsWith(BinaryMagic)) {
        return BinaryPropertyList::expandsWithin(data,
            { OutsideFileLimits::PropertyListContainers, OutsideFileLimits::PropertyListLevels,
                OutsideFileLimits::PropertyListBytes, OutsideFileLimits::PropertyListObjects });
    }
    return xmlContainerCount(data) <= OutsideFileLimits::PropertyListContainers
        && xmlElementCount(data) <= OutsideFileLimits::PropertyListObjects;
}

// libplist replaces each reference in a text by moving the rest of the text, which takes time in
// proportion to the references times the text's length (an 8 MB string of "&amp;" takes minutes),
// but copies a CDATA section as it stands. The text of every string and key that holds a reference
// is therefore decoded here, in one pass, and handed over as one CDATA section: the same text, read in
// time in proportion to its length. Decoded as libplist decodes it: the five predefined entities
// (case-sensitive) and decimal or hexadecimal character references from 1 to U+10FFFF (surrogates
// included, written as three bytes each). Any other reference fails the list, as it fails libplist.
// Other elements' text is left alone: libplist reads their references as they stand.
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
            result += QByteArrayView(m_xml.constData() + open, pos - open);
        }
        return result;
    }

private:
    // The end of the markup that starts at `open`: a comment, CDATA section, declaration, processing
    // instruction or tag. A start tag of a string or key enters its text; any other tag leaves it.
    qsizetype skipMarkup(qsizetype open, bool& inText) const
    {
        const auto through = [this, open](const char* closing, qsizetype from) {
            const qsizetype at = m_xml.indexOf(closing, open + from);
            return at < 0 ? m_xml.size() : at + qsizetype(qstrlen(closing));
        };
        const QByteArrayView rest = QByteArrayView(m_xml).sliced(open);
        if (rest.startsWith("<!--"))
            return through("-->", 4);
        if (rest.startsWith("<![CDATA["))
            return through("]]>", 9);
        if (rest.startsWith("<!") || rest.startsWith("<?"))
            return through(">", 1);
        const qsizetype close = through(">", 1);
        const QByteArrayView tag = QByteArrayView(m_xml).sliced(open + 1, close - open - 1);
        inText = !tag.endsWith("/>") && (opens(tag, "string") || opens(tag, "key"));
        return close;
    }

    // Whether `tag` (what follows "<", up to and with its ">") starts an element called `name`.
    static bool opens(QByteArrayView tag, QByteArrayView name)
    {
        if (!tag.startsWith(name) || tag.size() == name.size())
            return false;
        const char next = tag.at(name.size());
        return next == '>' || next == ' ' || next == '\t' || next == '\r' || next == '\n';
    }

    static int digitValue(char c, bool hex)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (hex && c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (hex && c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    static bool appendAsCdata(QByteArray& result, QByteArrayView text)
    {
        QByteArray plain;
        plain.reserve(text.size());
        for (qsizetype i = 0; i < text.size();) {
            if (text.at(i) != '&') {
                plain += text.at(i++);
                continue;
            }
            const qsizetype semicolon = text.indexOf(';', i);
            if (semicolon < 0 || !appendReference(plain, text.sliced(i + 1, semicolon - i - 1)))
                return false;
            i = semicolon + 1;
        }
        result += "<![CDATA[";
        result += plain.replace("]]>", "]]]]><![CDATA[>");
        result += "]]>";
        return true;
    }

    static bool appendReference(QByteArray& plain, QByteArrayView name)
    {
        static const std::pair<const char*, char> Predefined[]
            = { { "amp", '&' }, { "lt", '<' }, { "gt", '>' }, { "quot", '"' }, { "apos", '\'' } };
        for (const auto& [entity, character] : Predefined) {
            if (name == entity) {
                plain += character;
                return true;
            }
        }
        if (!name.startsWith('#'))
            return false;
        const bool hex = name.size() > 1 && (name.at(1) == 'x' || name.at(1) == 'X');
        const QByteArrayView digits = name.sliced(hex ? 2 : 1);
        if (digits.isEmpty())
            return false;
        char32_t value = 0;
        for (const char c : digits) {
            const int digit = digitValue(c, hex);
            if (digit < 0)
                return false;
            value = value * (hex ? 16 : 10) + char32_t(digit);
            if (value > MaxCodePoint)
                return false;
        }
        if (value == 0)
            return false;
        appendUtf8(plain, value);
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

    const QByteArray& m_xml;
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

QVariant PropertyList::fromData(const QByteArray& data)
{
    if (data.isEmpty() || data.size() > OutsideFileLimits::PropertyListBytes || !withinCaps(data))
        return QVariant();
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

QVariant PropertyList::fromFile(const QString& path)
{
    const OutsideFile::Contents contents = OutsideFile::read(path, OutsideFileLimits::PropertyListBytes);
    if (contents.status != OutsideFile::Status::Read)
        return QVariant();
    return fromData(contents.bytes);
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
