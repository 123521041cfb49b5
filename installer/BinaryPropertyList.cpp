#include "installer/BinaryPropertyList.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <algorithm>
#include <optional>

namespace Quarel {

namespace {

// "bplist00", then the objects, the offset table and a trailer of 32 bytes: 6 unused, the size of an
// offset, the size of a reference, then the object count, the top object and the start of the offset
// table, 8 bytes each. Every number is big-endian.
constexpr quint64 HeaderSize = 8;
constexpr quint64 TrailerSize = 32;
constexpr int TrailerOffsetSize = 6;
constexpr int TrailerReferenceSize = 7;
constexpr int TrailerObjectCount = 8;
constexpr int TrailerTopObject = 16;
constexpr int TrailerTableStart = 24;
constexpr int MaxNumberSize = 8;

// An object starts with a marker: its type in the high four bits, in the low four a length (15: an
// integer object holding the length follows) or, for numbers, the log2 of their size.
enum Type {
    Integer = 0x1,
    Real = 0x2,
    Date = 0x3,
    Data = 0x4,
    Ascii = 0x5,
    Utf16 = 0x6,
    Uid = 0x8,
    Array = 0xA,
    Set = 0xC,
    Dictionary = 0xD,
};
constexpr int LengthFollows = 0xF;
constexpr quint64 DateSize = 8;

quint64 bigEndian(const uchar* bytes, int size)
{
    quint64 value = 0;
    for (int i = 0; i < size; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

bool hasLength(int type)
{
    return type == Data || type == Ascii || type == Utf16 || type == Array || type == Set
        || type == Dictionary;
}

bool isContainer(int type)
{
    return type == Array || type == Set || type == Dictionary;
}

// The bytes after the marker and length of a value that names no other object.
quint64 valueContents(int type, int low, quint64 length)
{
    switch (type) {
    case Integer:
    case Real:
        return quint64(1) << low;
    case Date:
        return DateSize;
    case Data:
    case Ascii:
        return length;
    case Utf16:
        return 2 * length;
    case Uid:
        return quint64(low) + 1;
    default:
        return 0;
    }
}

// One object as its marker describes it; a container's references, a value's contents, follow its
// length.
struct Object
{
    int type = 0;
    bool container = false;
    quint64 length = 0;
    quint64 references = 0;
    quint64 contentsAt = 0;
    quint64 size = 0;
};

using Caps = BinaryPropertyList::Caps;
using Expansion = BinaryPropertyList::Expansion;

// A depth-first walk on a stack of its own (the data decides the depth), which expands each distinct
// container once and remembers the result for every further place that names it.
class GraphWalk
{
public:
    GraphWalk(const QByteArray& data, const Caps& caps)
        : m_bytes(reinterpret_cast<const uchar*>(data.constData()))
        , m_size(quint64(data.size()))
        , m_caps(caps)
    { }

    bool fits()
    {
        if (!readTrailer())
            return false;
        const std::optional<Object> top = object(m_topObject);
        if (!top)
            return false;
        if (!top->container) {
            m_expandedObjects = 1;
            return qint64(top->size) <= m_caps.bytes && m_caps.objects >= 1;
        }
        if (!enter(m_topObject, *top))
            return false;
        while (!m_stack.isEmpty()) {
            if (!step())
                return false;
        }
        m_expandedObjects = m_walked.value(m_topObject).objects;
        return true;
    }

    // The objects the top object expands to, once fits() has answered true.
    qint64 expandedObjects() const { return m_expandedObjects; }

private:
    struct Frame
    {
        quint64 index = 0;
        Object object;
        quint64 next = 0;
        // The items walked so far; levels is the deepest of them.
        Expansion items;
    };

    bool readTrailer()
    {
        if (m_size < HeaderSize + TrailerSize)
            return false;
        const uchar* trailer = m_bytes + m_size - TrailerSize;
        m_offsetSize = trailer[TrailerOffsetSize];
        m_referenceSize = trailer[TrailerReferenceSize];
        m_objectCount = bigEndian(trailer + TrailerObjectCount, MaxNumberSize);
        m_topObject = bigEndian(trailer + TrailerTopObject, MaxNumberSize);
        m_tableStart = bigEndian(trailer + TrailerTableStart, MaxNumberSize);
        const quint64 tableEnd = m_size - TrailerSize;
        return m_offsetSize >= 1 && m_offsetSize <= MaxNumberSize && m_referenceSize >= 1
            && m_referenceSize <= MaxNumberSize && m_tableStart >= HeaderSize && m_tableStart <= tableEnd
            && m_objectCount <= (tableEnd - m_tableStart) / quint64(m_offsetSize)
            && m_topObject < m_objectCount;
    }

    // Nothing when the object, its length or its references run outside the objects' area.
    std::optional<Object> object(quint64 index) const
    {
        const quint64 offset
            = bigEndian(m_bytes + m_tableStart + index * quint64(m_offsetSize), m_offsetSize);
        if (offset < HeaderSize || offset >= m_tableStart)
            return std::nullopt;
        const int type = m_bytes[offset] >> 4;
        const int low = m_bytes[offset] & 0xF;
        quint64 length = quint64(low);
        quint64 header = 1;
        if (hasLength(type) && low == LengthFollows) {
            if (offset + 2 > m_tableStart || m_bytes[offset + 1] >> 4 != Integer)
                return std::nullopt;
            const int width = 1 << (m_bytes[offset + 1] & 0xF);
            if (width > MaxNumberSize || offset + 2 + quint64(width) > m_tableStart)
                return std::nullopt;
            length = bigEndian(m_bytes + offset + 2, width);
            header = 2 + quint64(width);
        }
        // No object is longer than the area; this also keeps the products below from overflowing.
        if (length > m_tableStart)
            return std::nullopt;
        Object result;
        result.type = type;
        result.length = length;
        result.container = isContainer(type);
        result.references = type == Dictionary ? 2 * length : (result.container ? length : 0);
        result.contentsAt = offset + header;
        result.size = header
            + (result.container ? result.references * quint64(m_referenceSize)
                                : valueContents(type, low, length));
        if (result.size > m_tableStart - offset)
            return std::nullopt;
        return result;
    }

    // Follows the next reference of the innermost open container, or closes it after its last.
    bool step()
    {
        Frame& frame = m_stack.last();
        if (frame.next == frame.object.references)
            return leave();
        const quint64 item = bigEndian(
            m_bytes + frame.object.contentsAt + frame.next * quint64(m_referenceSize), m_referenceSize);
        const bool key = frame.object.type == Dictionary && frame.next < frame.object.references / 2;
        ++frame.next;
        if (item >= m_objectCount)
            return false;
        const std::optional<Object> child = object(item);
        if (!child)
            return false;
        if (!child->container)
            return add({ 0, 0, qint64(child->size), 1 }) && !(key && holdsNulUnit(*child));
        const auto walked = m_walked.constFind(item);
        if (walked != m_walked.cend())
            return add(*walked);
        // A container still open holds the one that names it.
        if (m_open.contains(item))
            return false;
        return enter(item, *child);
    }

    // libplist aborts (an assertion) on a dictionary key of UTF-16 text holding U+0000. Looked at only
    // once the key has been counted, so that no more bytes are read than the caps allow.
    bool holdsNulUnit(const Object& text) const
    {
        if (text.type != Utf16)
            return false;
        for (quint64 at = text.contentsAt; at < text.contentsAt + 2 * text.length; at += 2) {
            if (m_bytes[at] == 0 && m_bytes[at + 1] == 0)
                return true;
        }
        return false;
    }

    bool enter(quint64 index, const Object& container)
    {
        // Every distinct container counts at least once in the expansion.
        if (m_stack.size() >= m_caps.levels || ++m_distinctContainers > m_caps.containers
            || qint64(container.size) > m_caps.bytes || m_caps.objects < 1)
            return false;
        m_open.insert(index);
        m_stack.append({ index, container, 0, {} });
        return true;
    }

    bool leave()
    {
        const Frame frame = m_stack.takeLast();
        const Expansion whole { frame.items.containers + 1, frame.items.levels + 1,
            frame.items.bytes + qint64(frame.object.size), frame.items.objects + 1 };
        m_open.remove(frame.index);
        m_walked.insert(frame.index, whole);
        return m_stack.isEmpty() || add(whole);
    }

    // Counts an item into the innermost open container; false once that container alone, with the
    // levels around it, passes a cap.
    bool add(const Expansion& item)
    {
        Frame& frame = m_stack.last();
        frame.items.containers += item.containers;
        frame.items.bytes += item.bytes;
        frame.items.levels = std::max(frame.items.levels, item.levels);
        frame.items.objects += item.objects;
        return frame.items.containers + 1 <= m_caps.containers
            && frame.items.bytes + qint64(frame.object.size) <= m_caps.bytes
            && frame.items.objects + 1 <= m_caps.objects
            && m_stack.size() + frame.items.levels <= m_caps.levels;
    }

    const uchar* m_bytes;
    quint64 m_size;
    Caps m_caps;
    int m_offsetSize = 0;
    int m_referenceSize = 0;
    quint64 m_objectCount = 0;
    quint64 m_topObject = 0;
    quint64 m_tableStart = 0;
    QList<Frame> m_stack;
    QSet<quint64> m_open;
    QHash<quint64, Expansion> m_walked;
    qint64 m_distinctContainers = 0;
    qint64 m_expandedObjects = 0;
};

} // namespace

bool BinaryPropertyList::expandsWithin(const QByteArray& data, const Caps& caps, qint64* objects)
{
    GraphWalk walk(data, caps);
    if (!walk.fits())
        return false;
    if (objects)
        *objects = walk.expandedObjects();
    return true;
}

} // namespace Quarel
