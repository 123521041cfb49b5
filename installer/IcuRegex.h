#pragma once

#include <QString>
#include <memory>
#include <optional>

struct URegularExpression;

namespace Quarel {

// A regular expression in ICU syntax. Not shared between threads: matching keeps state.
class IcuRegex
{
public:
    explicit IcuRegex(const QString& pattern, bool caseInsensitive = false);
    ~IcuRegex();
    IcuRegex(IcuRegex&&) noexcept;
    IcuRegex& operator=(IcuRegex&&) noexcept;

    bool isValid() const { return m_regex != nullptr; }
    // Why the pattern did not compile; empty when it did.
    QString errorText() const { return m_error; }
    // Number of capture groups in the pattern; 0 when it did not compile.
    int captureGroupCount() const;

    // Whether the expression matches anywhere in `text`.
    bool findIn(const QString& text) const;
    // Capture group `group` of the first match in `text`; nothing without a match. A group that took
    // no part in the match gives an empty text.
    std::optional<QString> firstMatchGroup(const QString& text, int group) const;
    // Whether the expression matches the whole of `text`.
    bool matchesEntirely(const QString& text) const;

private:
    bool setText(const QString& text) const;

    URegularExpression* m_regex = nullptr;
    QString m_error;
};

} // namespace Quarel
