#include "installer/IcuRegex.h"

#include <unicode/uregex.h>
#include <unicode/utypes.h>
#include <utility>

namespace Quarel {

namespace {
const UChar* uchars(const QString& text)
{
    return reinterpret_cast<const UChar*>(text.utf16());
}
} // namespace

IcuRegex::IcuRegex(const QString& pattern, bool caseInsensitive)
{
    UParseError parseError {};
    UErrorCode status = U_ZERO_ERROR;
    const uint32_t flags = caseInsensitive ? UREGEX_CASE_INSENSITIVE : 0;
    m_regex = uregex_open(uchars(pattern), int32_t(pattern.size()), flags, &parseError, &status);
    if (U_FAILURE(status)) {
        if (m_regex)
            uregex_close(m_regex);
        m_regex = nullptr;
        m_error = QStringLiteral("%1 at offset %2 of the pattern \"%3\"")
                      .arg(QString::fromLatin1(u_errorName(status)))
                      .arg(parseError.offset)
                      .arg(pattern);
    }
}

IcuRegex::~IcuRegex()
{
    if (m_regex)
        uregex_close(m_regex);
}

IcuRegex::IcuRegex(IcuRegex&& other) noexcept
    : m_regex(std::exchange(other.m_regex, nullptr))
    , m_error(std::move(other.m_error))
{ }

IcuRegex& IcuRegex::operator=(IcuRegex&& other) noexcept
{
    std::swap(m_regex, other.m_regex);
    std::swap(m_error, other.m_error);
    return *this;
}

int IcuRegex::captureGroupCount() const
{
    if (!m_regex)
        return 0;
    UErrorCode status = U_ZERO_ERROR;
    const int32_t count = uregex_groupCount(m_regex, &status);
    return U_SUCCESS(status) ? int(count) : 0;
}

bool IcuRegex::setText(const QString& text) const
{
    if (!m_regex)
        return false;
    UErrorCode status = U_ZERO_ERROR;
    uregex_setText(m_regex, uchars(text), int32_t(text.size()), &status);
    return U_SUCCESS(status);
}

bool IcuRegex::findIn(const QString& text) const
{
    if (!setText(text))
        return false;
    UErrorCode status = U_ZERO_ERROR;
    const bool found = uregex_find(m_regex, 0, &status);
    return U_SUCCESS(status) && found;
}

std::optional<QString> IcuRegex::firstMatchGroup(const QString& text, int group) const
{
    if (!findIn(text))
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    const int32_t start = uregex_start(m_regex, group, &status);
    const int32_t end = uregex_end(m_regex, group, &status);
    if (U_FAILURE(status))
        return std::nullopt;
    if (start < 0 || end < start)
        return QString();
    return text.mid(start, end - start);
}

bool IcuRegex::matchesEntirely(const QString& text) const
{
    if (!setText(text))
        return false;
    UErrorCode status = U_ZERO_ERROR;
    const bool matched = uregex_matches(m_regex, 0, &status);
    return U_SUCCESS(status) && matched;
}

} // namespace Quarel
