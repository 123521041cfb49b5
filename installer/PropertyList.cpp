#include "installer/PropertyList.h"

#include "installer/BinaryPropertyList.h"
#include "installer/PropertyListReferenceDecoder.h"

#include "inc/OutsideFile.h"
#include "inc/OutsideFileLimits.h"

#include <QDateTime>
#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <plist/plist.h>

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
        const std::optional<QByteArray> xml = PropertyListReferenceDecoder::decoded(data);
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
