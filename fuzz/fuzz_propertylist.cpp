// libFuzzer target: reads the input as a property list (binary or XML, references in its text
// decoded before libplist sees it). A small XML input is also read by libplist alone: the two readings
// must give the same tree, or both refuse the input.

#include "installer/PropertyList.h"

#include <QByteArray>
#include <QVariant>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <plist/plist.h>

namespace {

// Small enough for libplist's own decoding to be quick, and for no nesting to reach the level cap.
constexpr size_t ComparedBytes = 2048;

// The tree libplist alone reads from `xml`, handed over in its own XML form (which holds only the
// references libplist writes); null when libplist refuses it.
QVariant readByLibplist(const QByteArray& xml)
{
    plist_t root = nullptr;
    plist_from_memory(xml.constData(), uint32_t(xml.size()), &root);
    if (!root)
        return QVariant();
    char* text = nullptr;
    uint32_t length = 0;
    plist_to_xml(root, &text, &length);
    const QVariant tree = Quarel::PropertyList::fromData(QByteArray(text, qsizetype(length)));
    std::free(text);
    plist_free(root);
    return tree;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const QVariant root = Quarel::PropertyList::fromData(bytes);
    (void)root.toMap().size();
    if (size > 0 && size <= ComparedBytes && !bytes.startsWith("bplist")) {
        const QVariant plain = readByLibplist(bytes);
        // Compared in XML form: a NaN equals no value, itself included.
        if (root.isValid() != plain.isValid()
            || Quarel::PropertyList::toXml(root) != Quarel::PropertyList::toXml(plain))
            std::abort();
    }
    return 0;
}
