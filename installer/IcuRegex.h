#pragma once

#include "inc/OutsideFileLimits.h"

#include <QString>
#include <memory>
#include <optional>
#include <utility>

struct URegularExpression;

namespace Quarel {

class TaskCancellation;

// A regular expression in ICU syntax. Not shared between threads: matching keeps state.
//
// A match is bounded by ICU's own guards: it stops after OutsideFileLimits::RegexMatchSteps steps (ICU
// counts them in units of 10,000 backtracking steps, some 50 microseconds), its backtracking stack is
// bounded, and a cancellation (when given) stops it within a unit. A stopped match finds nothing.
class IcuRegex
{
public:
    // ICU's unit of matching work: a match's steps are counted, and can be stopped, in these.
    static constexpr qint64 StepsPerUnit = 10000;

    explicit IcuRegex(
        const QString& pattern, bool caseInsensitive = false, const TaskCancellation* cancellation = nullptr);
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
    // Capture groups `first` and `second` of the first match in `text`, from one match.
    std::optional<std::pair<QString, QString>> firstMatchGroups(
        const QString& text, int first, int second) const;
    // Whether the expression matches the whole of `text`.
    bool matchesEntirely(const QString& text) const;

    // Whether the last match stopped at a guard (its steps, its stack, a cancel) before it could tell.
    bool lastMatchStopped() const { return m_stopped; }
    // The steps the last match took, in whole units (a match under one unit took 0).
    qint64 lastMatchSteps() const;

private:
    struct Watch;

    bool setText(const QString& text) const;
    bool succeeded(int status) const;
    QString group(const QString& text, int group) const;

    URegularExpression* m_regex = nullptr;
    QString m_error;
    std::unique_ptr<Watch> m_watch;
    mutable bool m_stopped = false;
};

} // namespace Quarel
