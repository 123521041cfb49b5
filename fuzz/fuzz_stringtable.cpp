// libFuzzer target: reads the input as a string table.

#include "installer/StringTable.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Wraps the input without copying it, so these bytes are valid only during this call.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto table = Quarel::StringTable::parse(bytes);
    if (table) {
        // Visits each entry, so that a parsed table is also read.
        for (auto it = table->cbegin(); it != table->cend(); ++it)
            (void)it.value().size();
    }
    return 0;
}
