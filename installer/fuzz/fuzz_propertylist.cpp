// libFuzzer target: reads the input as a property list (binary or XML, references in its text
// decoded before libplist sees it).

#include "installer/PropertyList.h"

#include <QByteArray>
#include <QVariant>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const QVariant root = Quarel::PropertyList::fromData(bytes);
    (void)root.toMap().size();
    return 0;
}
