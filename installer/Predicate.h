#pragma once

#include <QString>
#include <QVariantMap>
#include <memory>
#include <optional>

namespace Quarel {

// A predicate over a dictionary, written in the usual predicate language: comparisons (== = != <> < <=
// =< > >= =>), BETWEEN {low, high}, IN, BEGINSWITH, ENDSWITH, CONTAINS, LIKE (wildcards * and ?),
// MATCHES (ICU regular expression over the whole text), each with the options [c] (case-insensitive)
// and [d] (diacritic-insensitive); AND/&&, OR/||, NOT/!, parentheses, TRUEPREDICATE, FALSEPREDICATE.
// Operands are key paths (dotted, SELF for the dictionary), numbers, quoted strings, YES/NO/TRUE/FALSE,
// NULL/NIL and {aggregates}. Keywords are case-insensitive.
class Predicate
{
public:
    // Nothing, with the reason in `error`, when the text is not a predicate.
    static std::optional<Predicate> parse(const QString& text, QString* error = nullptr);

    // Nothing, with the reason in `error`, when the predicate cannot be evaluated against `object`
    // (an ordering or text operation on values that do not support it, an invalid regular expression).
    std::optional<bool> evaluate(const QVariantMap& object, QString* error = nullptr) const;

    struct Node;

private:
    explicit Predicate(std::shared_ptr<const Node> root);
    std::shared_ptr<const Node> m_root;
};

} // namespace Quarel
