#include "installer/IcuRegex.h"

#include "installer/TaskCancellation.h"

#include <unicode/uregex.h>
#include <unicode/utypes.h>
#include <utility>

namespace Quarel {

namespace {

// Bytes of backtracking stack one match may use (ICU's default is 32 MB): a tool's or the registry's line
// is at most OutsideFileLimits::SourceLineBytes long, and a pattern that needs more on a longer text
// stops as at its step limit.
constexpr int32_t BacktrackStackBytes = 4 * 1024 * 1024;

const UChar* uchars(const QString& text)
{
    return reinterpret_cast<const UChar*>(text.utf16());
}

} // namespace

// What ICU tells of the match under way, once a unit of its steps: the units so far, and whether the
// cancellation asks it to stop. Held apart, so that its address stays as the expression moves.
struct IcuRegex::Watch
{
    const TaskCancellation* cancellation = nullptr;
    mutable qint64 units = 0;

    static UBool onUnit(const void* context, int32_t units)
    {
        const auto* watch = static_cast<const Watch*>(context);
        watch->units = units;
        return !(watch->cancellation && watch->cancellation->isCancelled());
    }
};

IcuRegex::IcuRegex(const QString& pattern, bool caseInsensitive, const TaskCancellation* cancellation)
    : m_watch(std::make_unique<Watch>(Watch { cancellation }))
{
    UParseError parseError {};
    UErrorCode status = U_ZERO_ERROR;
    const uint32_t flags = caseInsensitive ? UREGEX_CASE_INSENSITIVE : 0;
    m_regex = uregex_open(uchars(pattern), int32_t(pattern.size()), flags, &parseError, &status);
    uregex_setTimeLimit(m_regex, int32_t(OutsideFileLimits::RegexMatchSteps / StepsPerUnit), &status);
    uregex_setStackLimit(m_regex, BacktrackStackBytes, &status);
    uregex_setMatchCallback(m_regex, &Watch::onUnit, m_watch.get(), &status);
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
    , m_watch(std::move(other.m_watch))
    , m_stopped(other.m_stopped)
{ }

IcuRegex& IcuRegex::operator=(IcuRegex&& other) noexcept
{
    std::swap(m_regex, other.m_regex);
    std::swap(m_error, other.m_error);
    std::swap(m_watch, other.m_watch);
    std::swap(m_stopped, other.m_stopped);
    return *this;
}

qint64 IcuRegex::lastMatchSteps() const
{
    return m_watch ? m_watch->units * StepsPerUnit : 0;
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
    m_stopped = false;
    if (m_watch)
        m_watch->units = 0;
    if (!m_regex)
        return false;
    UErrorCode status = U_ZERO_ERROR;
    uregex_setText(m_regex, uchars(text), int32_t(text.size()), &status);
    return U_SUCCESS(status);
}

// A match that passed a guard fails with an error of its own (a time-out, a stop by the cancellation,
// a full stack): it finds nothing, and says so.
bool IcuRegex::succeeded(int status) const
{
    const auto code = UErrorCode(status);
    m_stopped
        = code == U_REGEX_TIME_OUT || code == U_REGEX_STOPPED_BY_CALLER || code == U_REGEX_STACK_OVERFLOW;
    return U_SUCCESS(code);
}

bool IcuRegex::findIn(const QString& text) const
{
    if (!setText(text))
        return false;
    UErrorCode status = U_ZERO_ERROR;
    const bool found = uregex_find(m_regex, 0, &status);
    return succeeded(status) && found;
}

QString IcuRegex::group(const QString& text, int group) const
{
    UErrorCode status = U_ZERO_ERROR;
    const int32_t start = uregex_start(m_regex, group, &status);
    const int32_t end = uregex_end(m_regex, group, &status);
    if (U_FAILURE(status) || start < 0 || end < start)
        return QString();
    return text.mid(start, end - start);
}

std::optional<QString> IcuRegex::firstMatchGroup(const QString& text, int group) const
{
    if (!findIn(text))
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    uregex_start(m_regex, group, &status);
    if (U_FAILURE(status))
        return std::nullopt;
    return this->group(text, group);
}

std::optional<std::pair<QString, QString>> IcuRegex::firstMatchGroups(
    const QString& text, int first, int second) const
{
    if (!findIn(text))
        return std::nullopt;
    return std::make_pair(group(text, first), group(text, second));
}

bool IcuRegex::matchesEntirely(const QString& text) const
{
    if (!setText(text))
        return false;
    UErrorCode status = U_ZERO_ERROR;
    const bool matched = uregex_matches(m_regex, 0, &status);
    return succeeded(status) && matched;
}

} // namespace Quarel
