// Feeds arbitrary bytes to the exchange-file name reader and checks what it promises: a refusal
// carries a reason and no names, an accepted file gives at most the cap of names.

#include "inc/OutsideFileLimits.h"
#include "picker/core/CxfNameReader.h"

#include <QLoggingCategory>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using Quarel::CxfNameReader;
namespace OutsideFileLimits = Quarel::OutsideFileLimits;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CxfNameReader::Result result
        = CxfNameReader::readBytes(QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size)));
    const bool consistent = result.accepted
        ? result.reason.isEmpty() && result.names.size() <= OutsideFileLimits::ExchangeNames
        : !result.reason.isEmpty() && result.names.isEmpty();
    if (!consistent)
        std::abort();
    return 0;
}
