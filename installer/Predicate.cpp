/*
 * Turns a condition written as text, such as a.b >= 5 AND NOT c CONTAINS[c] "x", into a tree and
 * tests that tree against a QVariantMap. Predicate::parse() has the Lexer cut the text into tokens
 * closed by an End token, then the recursive-descent Parser build immutable Nodes from them.
 * Predicate::evaluate() gives an Evaluator the map and the root; it resolves both sides of a
 * comparison to QVariants and combines the answers up the tree. Both steps return an empty
 * optional with a reason on failure, so a condition that could not be judged stays distinct from
 * one that is false.
 */
#include "installer/Predicate.h"

#include "installer/IcuRegex.h"

#include "inc/OutsideFileLimits.h"

#include <QDateTime>
#include <QStringList>
#include <cmath>
#include <limits>
#include <vector>

namespace Quarel {

namespace {

// Nesting deeper than OutsideFileLimits::PredicateNesting is refused, so that a hostile text cannot
// exhaust the stack.
constexpr int MaximumNesting = OutsideFileLimits::PredicateNesting;

// Several spellings lead to one value: "=" and "==" both give Equal, "<=" and "=<" both give
// LessOrEqual. The table in Parser::comparisonOperator() makes that mapping and
// Evaluator::compare() acts on it, so a new operator needs an entry in both.
enum class Operator {
    Equal,
    NotEqual,
    Less,
    LessOrEqual,
    Greater,
    GreaterOrEqual,
    Between,
    In,
    BeginsWith,
    EndsWith,
    Contains,
    Like,
    Matches
};

// Set by the letters in brackets after an operator, as in ==[cd]. They affect text; comparisons of
// numbers and dates ignore them.
struct Options
{
    bool caseInsensitive = false;
    bool diacriticInsensitive = false;
};

// One side of a comparison, or one item of a list. The kind decides which field counts: constant
// for Constant, path for KeyPath, items for Aggregate, and none for Self, which stands for the
// whole object.
struct Expression
{
    enum class Kind { Constant, KeyPath, Self, Aggregate };
    Kind kind = Kind::Constant;
    // An invalid QVariant is the null literal, the same value that a missing key resolves to, so
    // comparing a key with NULL tests for its absence.
    QVariant constant;
    QStringList path;
    std::vector<Expression> items;
};

} // namespace

// And and Or nodes hold two or more children, a Not node exactly one; op, options, left and right
// matter for Comparison alone. The definition sits between two unnamed namespaces because a nested
// class has to be defined in a namespace that encloses its outer class, while its fields need the
// types above.
struct Predicate::Node
{
    enum class Kind { True, False, And, Or, Not, Comparison };
    Kind kind = Kind::True;
    // Children are shared and const, so handing a root around shares the tree instead of
    // duplicating it, and evaluation cannot alter it.
    std::vector<std::shared_ptr<const Node>> children;
    Operator op = Operator::Equal;
    Options options;
    Expression left;
    Expression right;
};

namespace {

using Node = Predicate::Node;
using NodePtr = std::shared_ptr<const Node>;

// ---------------------------------------------------------------- tokens

struct Token
{
    enum class Kind { End, Word, Number, String, Symbol };
    Kind kind = Kind::End;
    // The source spelling of a word, number or symbol. String tokens leave it empty and carry
    // their unescaped contents in value.
    QString text;
    QVariant value;
    // Index into the text of the token's first character, kept for error messages.
    qsizetype position = 0;
};

// Keeps a reference to the text, so the text must outlive the lexer. One instance serves one
// tokenize() call, as m_pos is not reset.
class Lexer
{
public:
    explicit Lexer(const QString& text)
        : m_text(text)
    { }

    // False, with the reason, for a text that cannot be cut into tokens.
    bool tokenize(std::vector<Token>& tokens, QString& error)
    {
        for (;;) {
            while (m_pos < m_text.size() && m_text.at(m_pos).isSpace())
                ++m_pos;
            Token token;
            token.position = m_pos;
            // The list is closed by an End token even for blank text. The parser relies on it:
            // current() can be read without a bounds check because advance() stops there.
            if (m_pos >= m_text.size()) {
                tokens.push_back(token);
                return true;
            }
            const QChar c = m_text.at(m_pos);
            bool ok = true;
            // The first character alone picks the token type. A minus sign is therefore a symbol
            // of its own, and the parser joins it to the number that follows.
            if (c.isLetter() || c == u'_' || c == u'$')
                word(token);
            else if (c.isDigit())
                ok = number(token, error);
            else if (c == u'"' || c == u'\'')
                ok = string(token, error);
            else
                ok = symbol(token, error);
            if (!ok)
                return false;
            tokens.push_back(token);
        }
    }

private:
    // Past the end this yields a null character, which is neither a digit nor a letter, so
    // number() can look one or two characters ahead and its loops stop at the end of the text.
    QChar at(qsizetype i) const { return i < m_text.size() ? m_text.at(i) : QChar(); }

    void word(Token& token)
    {
        const qsizetype start = m_pos;
        while (m_pos < m_text.size()
            && (m_text.at(m_pos).isLetterOrNumber() || m_text.at(m_pos) == u'_' || m_text.at(m_pos) == u'$'))
            ++m_pos;
        token.kind = Token::Kind::Word;
        token.text = m_text.mid(start, m_pos - start);
    }

    bool number(Token& token, QString& error)
    {
        const qsizetype start = m_pos;
        token.kind = Token::Kind::Number;
        // "0x1F" gives the integer 31. With no digits after the prefix, or with more than 64 bits,
        // the conversion fails and the text is refused; an oversized decimal number becomes a
        // double instead.
        if (at(m_pos) == u'0' && (at(m_pos + 1) == u'x' || at(m_pos + 1) == u'X')) {
            m_pos += 2;
            const qsizetype digits = m_pos;
            while (at(m_pos).isDigit() || (at(m_pos).toLower() >= u'a' && at(m_pos).toLower() <= u'f'))
                ++m_pos;
            bool ok = false;
            const quint64 value = m_text.mid(digits, m_pos - digits).toULongLong(&ok, 16);
            if (!ok) {
                error = QStringLiteral("bad hexadecimal number at %1").arg(start);
                return false;
            }
            token.value = integerValue(value);
            token.text = m_text.mid(start, m_pos - start);
            return true;
        }
        bool isReal = false;
        while (at(m_pos).isDigit())
            ++m_pos;
        // The point belongs to the number only when a digit follows. "1.5" is one real token,
        // whereas in "1.x" the number ends at 1 and the point becomes a symbol.
        if (at(m_pos) == u'.' && at(m_pos + 1).isDigit()) {
            isReal = true;
            for (++m_pos; at(m_pos).isDigit();)
                ++m_pos;
        }
        // The exponent is read ahead in a separate index and m_pos moves only once a digit is
        // found. "2e3" is 2000 as a double; in "2e" the number is 2 and "e" starts a word.
        if (at(m_pos) == u'e' || at(m_pos) == u'E') {
            qsizetype exponent = m_pos + 1;
            if (at(exponent) == u'+' || at(exponent) == u'-')
                ++exponent;
            if (at(exponent).isDigit()) {
                isReal = true;
                for (m_pos = exponent; at(m_pos).isDigit();)
                    ++m_pos;
            }
        }
        token.text = m_text.mid(start, m_pos - start);
        // An integer beyond 64 bits, such as 18446744073709551616, fails this conversion and falls
        // through to the double below.
        if (!isReal) {
            bool ok = false;
            const quint64 value = token.text.toULongLong(&ok, 10);
            if (ok) {
                token.value = integerValue(value);
                return true;
            }
        }
        token.value = token.text.toDouble();
        return true;
    }

    static QVariant integerValue(quint64 value)
    {
        // Values up to 9223372036854775807 become qint64 and larger ones stay quint64.
        // negativeNumber() depends on this split to know which values it can negate as integers.
        if (value <= quint64(std::numeric_limits<qint64>::max()))
            return qint64(value);
        return value;
    }

    bool string(Token& token, QString& error)
    {
        // Steps over the opening quote. The string ends at the same kind of quote, so "it's" needs
        // no escape.
        const QChar quote = m_text.at(m_pos++);
        token.kind = Token::Kind::String;
        QString value;
        while (m_pos < m_text.size()) {
            const QChar c = m_text.at(m_pos++);
            if (c == quote) {
                token.value = value;
                return true;
            }
            if (c != u'\\') {
                value += c;
                continue;
            }
            // A backslash as the last character has nothing to escape, so it leaves the loop and
            // is reported as an unterminated string.
            if (m_pos >= m_text.size())
                break;
            const QChar escaped = m_text.at(m_pos++);
            switch (escaped.unicode()) {
            case u'n':
                value += u'\n';
                break;
            case u't':
                value += u'\t';
                break;
            case u'r':
                value += u'\r';
                break;
            // Other escaped characters stand for themselves, which covers quotes and the
            // backslash. A regular expression thus needs its backslashes doubled: "\\d+" reaches
            // MATCHES as \d+, while "\d+" would arrive as d+.
            default:
                value += escaped;
            }
        }
        error = QStringLiteral("unterminated string at %1").arg(token.position);
        return false;
    }

    bool symbol(Token& token, QString& error)
    {
        // The first entry that fits wins, so the two-character symbols must stay ahead of their
        // one-character beginnings. With "=" listed before "==", the text "a == 1" would yield two
        // "=" tokens and fail to parse.
        static const QStringList symbols = { QStringLiteral("=="), QStringLiteral("!="), QStringLiteral("<>"),
            QStringLiteral("<="), QStringLiteral("=<"), QStringLiteral(">="), QStringLiteral("=>"),
            QStringLiteral("&&"), QStringLiteral("||"), QStringLiteral("="), QStringLiteral("<"),
            QStringLiteral(">"), QStringLiteral("!"), QStringLiteral("("), QStringLiteral(")"),
            QStringLiteral("{"), QStringLiteral("}"), QStringLiteral("["), QStringLiteral("]"),
            QStringLiteral(","), QStringLiteral("."), QStringLiteral("-") };
        for (const QString& symbol : symbols) {
            if (QStringView(m_text).mid(m_pos).startsWith(symbol)) {
                token.kind = Token::Kind::Symbol;
                token.text = symbol;
                m_pos += symbol.size();
                return true;
            }
        }
        error = QStringLiteral("unexpected character '%1' at %2").arg(m_text.at(m_pos)).arg(m_pos);
        return false;
    }

    const QString& m_text;
    qsizetype m_pos = 0;
};

// ---------------------------------------------------------------- parser

bool isKeyword(const Token& token, const char* keyword)
{
    // Keywords match in any letter case, unlike keys, which are looked up in the object exactly as
    // written.
    return token.kind == Token::Kind::Word
        && token.text.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
}

bool isSymbol(const Token& token, const char* symbol)
{
    return token.kind == Token::Kind::Symbol && token.text == QLatin1String(symbol);
}

// Words that cannot serve as keys, neither alone nor after a point. Some have no meaning to this
// parser, such as ANY and SUBQUERY; listing them makes such a condition fail to parse instead of
// being read as a key path. YES, NO, NULL and SELF are absent, so they are still accepted as keys
// after a point.
const char* const ReservedWords[]
    = { "AND", "OR", "NOT", "BETWEEN", "IN", "BEGINSWITH", "ENDSWITH", "CONTAINS", "LIKE", "MATCHES", "ANY",
          "ALL", "SOME", "NONE", "TRUEPREDICATE", "FALSEPREDICATE", "SUBQUERY", "FUNCTION" };

bool isReserved(const Token& token)
{
    for (const char* word : ReservedWords) {
        if (isKeyword(token, word))
            return true;
    }
    return false;
}

// Recursive descent with one method per level of binding, loosest first: disjunction, conjunction,
// negation, primary, comparison. "a = 1 OR NOT b = 2 AND c = 3" is read as a = 1 OR ((NOT b = 2)
// AND c = 3). The methods look at the current token and consume it when it fits, without stepping
// back.
class Parser
{
public:
    Parser(std::vector<Token> tokens)
        : m_tokens(std::move(tokens))
    { }

    NodePtr parse(QString& error)
    {
        NodePtr root = disjunction();
        // A complete predicate may be followed by leftovers, as in "a = 1 b"; without this check
        // the rest would be silently ignored.
        if (root && current().kind != Token::Kind::End)
            fail(QStringLiteral("unexpected \"%1\"").arg(current().text));
        if (!m_error.isEmpty()) {
            error = m_error;
            return nullptr;
        }
        return root;
    }

private:
    const Token& current() const { return m_tokens[m_index]; }
    void advance()
    {
        // End is never stepped over, which keeps m_index valid however often this is called.
        if (current().kind != Token::Kind::End)
            ++m_index;
    }

    // Returns nullptr so that a method yielding a NodePtr can report and leave in one statement.
    // Methods returning bool have to return false themselves.
    std::nullptr_t fail(const QString& message)
    {
        // The first message is kept because it is the one nearest the cause; the position is that
        // of the token current at that moment.
        if (m_error.isEmpty())
            m_error = QStringLiteral("%1 at %2").arg(message).arg(current().position);
        return nullptr;
    }

    // Parses operands joined by one operator, given as a word or a symbol. A lone operand is
    // returned without a wrapper, and a chain becomes one flat node: "a = 1 OR b = 2 OR c = 3"
    // gives a single Or with three children. Long chains therefore loop here and do not use up
    // nesting depth.
    NodePtr binary(Node::Kind kind, const char* word, const char* symbol, NodePtr (Parser::*parseOperand)())
    {
        NodePtr first = (this->*parseOperand)();
        if (!first)
            return nullptr;
        if (!(isKeyword(current(), word) || isSymbol(current(), symbol)))
            return first;
        auto node = std::make_shared<Node>();
        node->kind = kind;
        node->children.push_back(first);
        while (isKeyword(current(), word) || isSymbol(current(), symbol)) {
            advance();
            NodePtr next = (this->*parseOperand)();
            if (!next)
                return nullptr;
            node->children.push_back(next);
        }
        return node;
    }

    NodePtr disjunction() { return binary(Node::Kind::Or, "OR", "||", &Parser::conjunction); }
    NodePtr conjunction() { return binary(Node::Kind::And, "AND", "&&", &Parser::negation); }

    NodePtr negation()
    {
        // Nested parentheses and repeated NOTs both come back through here, so counting here
        // limits both. The tree built is limited along with them, which matters because the
        // evaluator recurses over it. The early return leaves m_depth raised, which has no effect
        // as the failure ends the whole parse.
        if (++m_depth > MaximumNesting)
            return fail(QStringLiteral("nested too deeply"));
        NodePtr result;
        if (isKeyword(current(), "NOT") || isSymbol(current(), "!")) {
            advance();
            // Calls itself, so "NOT NOT a = 1" is accepted, and NOT takes just the next operand:
            // in "NOT a = 1 AND b = 2" it covers a = 1 alone.
            NodePtr operand = negation();
            if (operand) {
                auto node = std::make_shared<Node>();
                node->kind = Node::Kind::Not;
                node->children.push_back(operand);
                result = node;
            }
        } else {
            result = primary();
        }
        --m_depth;
        return result;
    }

    NodePtr primary()
    {
        // Parentheses group predicates, not values: what is inside must itself be a full
        // condition.
        if (isSymbol(current(), "(")) {
            advance();
            NodePtr inner = disjunction();
            if (!inner)
                return nullptr;
            if (!isSymbol(current(), ")"))
                return fail(QStringLiteral("expected \")\""));
            advance();
            return inner;
        }
        if (isKeyword(current(), "TRUEPREDICATE") || isKeyword(current(), "FALSEPREDICATE")) {
            auto node = std::make_shared<Node>();
            node->kind = isKeyword(current(), "TRUEPREDICATE") ? Node::Kind::True : Node::Kind::False;
            advance();
            return node;
        }
        return comparison();
    }

    NodePtr comparison()
    {
        auto node = std::make_shared<Node>();
        node->kind = Node::Kind::Comparison;
        // The short-circuiting order is the grammar: left value, operator, optional bracketed
        // options, right value. The first part that fails stops the rest and has already recorded
        // its message.
        if (!expression(node->left) || !comparisonOperator(*node) || !options(node->options)
            || !expression(node->right))
            return nullptr;
        // A list written out in the text can be counted now. Another right side, such as a key
        // path, has its value only at evaluation, where between() checks it again.
        if (node->op == Operator::Between
            && !(node->right.kind != Expression::Kind::Aggregate || node->right.items.size() == 2))
            return fail(QStringLiteral("BETWEEN needs two bounds"));
        return node;
    }

    bool comparisonOperator(Node& node)
    {
        static const struct
        {
            const char* text;
            Operator op;
        } table[] = { { "==", Operator::Equal }, { "=", Operator::Equal }, { "!=", Operator::NotEqual },
            { "<>", Operator::NotEqual }, { "<", Operator::Less }, { "<=", Operator::LessOrEqual },
            { "=<", Operator::LessOrEqual }, { ">", Operator::Greater }, { ">=", Operator::GreaterOrEqual },
            { "=>", Operator::GreaterOrEqual }, { "BETWEEN", Operator::Between }, { "IN", Operator::In },
            { "BEGINSWITH", Operator::BeginsWith }, { "ENDSWITH", Operator::EndsWith },
            { "CONTAINS", Operator::Contains }, { "LIKE", Operator::Like },
            { "MATCHES", Operator::Matches } };
        // The lexer gives "==" as a symbol and "IN" as a word, so both tests are tried; they also
        // check the token kind, so a quoted "IN" is not taken for the operator.
        for (const auto& entry : table) {
            if (isSymbol(current(), entry.text) || isKeyword(current(), entry.text)) {
                node.op = entry.op;
                advance();
                return true;
            }
        }
        fail(QStringLiteral("expected a comparison operator"));
        return false;
    }

    bool options(Options& options)
    {
        // Options are optional and are accepted after any operator.
        if (!isSymbol(current(), "["))
            return true;
        advance();
        if (current().kind != Token::Kind::Word) {
            fail(QStringLiteral("expected options"));
            return false;
        }
        // The lexer delivers the letters as one word, so "[cd]" is a bracket, the word "cd" and a
        // bracket. Order, case and repetition of the letters do not matter.
        for (const QChar c : current().text) {
            if (c == u'c' || c == u'C') {
                options.caseInsensitive = true;
            } else if (c == u'd' || c == u'D') {
                options.diacriticInsensitive = true;
            } else {
                fail(QStringLiteral("unknown option '%1'").arg(c));
                return false;
            }
        }
        advance();
        if (!isSymbol(current(), "]")) {
            fail(QStringLiteral("expected \"]\""));
            return false;
        }
        advance();
        return true;
    }

    bool expression(Expression& expression)
    {
        // Lists can hold lists, so values recurse too. They share m_depth with negation(), which
        // makes the limit apply to parentheses, NOTs and braces together: in "a = 1" the value is
        // already at depth 2.
        if (++m_depth > MaximumNesting) {
            fail(QStringLiteral("nested too deeply"));
            return false;
        }
        const bool ok = operand(expression);
        --m_depth;
        return ok;
    }

    bool operand(Expression& expression)
    {
        const Token token = current();
        switch (token.kind) {
        case Token::Kind::Number:
        case Token::Kind::String:
            expression.constant = token.value;
            advance();
            return true;
        case Token::Kind::Symbol:
            if (isSymbol(token, "-")) {
                advance();
                return negativeNumber(expression);
            }
            if (isSymbol(token, "{"))
                return aggregate(expression);
            break;
        case Token::Kind::Word:
            return word(expression);
        case Token::Kind::End:
            break;
        }
        fail(QStringLiteral("expected a value"));
        return false;
    }

    bool negativeNumber(Expression& expression)
    {
        // The sign applies to number literals only; a minus before a key is refused.
        if (current().kind != Token::Kind::Number) {
            fail(QStringLiteral("expected a number after \"-\""));
            return false;
        }
        const QVariant value = current().value;
        // A qint64 literal is never negative here, so its negation cannot overflow. Larger values
        // go through double: -9223372036854775808 is read as a quint64 with a sign and becomes the
        // double -9223372036854775808.0.
        if (value.typeId() == QMetaType::LongLong)
            expression.constant = -value.toLongLong();
        else
            expression.constant = -value.toDouble();
        advance();
        return true;
    }

    bool aggregate(Expression& expression)
    {
        advance();
        expression.kind = Expression::Kind::Aggregate;
        // An empty list is valid. Once an item has been read, a comma must be followed by another
        // one, so "{1,}" is refused.
        if (isSymbol(current(), "}")) {
            advance();
            return true;
        }
        for (;;) {
            // Items are full expressions, so a list may mix constants, key paths and further
            // lists, as in {1, a.b, {2}}.
            Expression item;
            if (!this->expression(item))
                return false;
            expression.items.push_back(std::move(item));
            if (isSymbol(current(), "}")) {
                advance();
                return true;
            }
            if (!isSymbol(current(), ",")) {
                fail(QStringLiteral("expected \",\" or \"}\""));
                return false;
            }
            advance();
        }
    }

    bool word(Expression& expression)
    {
        const Token& token = current();
        if (isKeyword(token, "YES") || isKeyword(token, "TRUE")) {
            expression.constant = true;
        } else if (isKeyword(token, "NO") || isKeyword(token, "FALSE")) {
            expression.constant = false;
        } else if (isKeyword(token, "NULL") || isKeyword(token, "NIL")) {
            expression.constant = QVariant();
        } else if (isKeyword(token, "SELF")) {
            // SELF alone means the whole object. Followed by a point it turns into an ordinary key
            // path, so SELF.a.b and a.b resolve alike.
            expression.kind = Expression::Kind::Self;
            advance();
            return isSymbol(current(), ".") ? keyPath(expression) : true;
        } else if (isReserved(token)) {
            fail(QStringLiteral("unexpected \"%1\"").arg(token.text));
            return false;
        } else {
            return keyPath(expression);
        }
        advance();
        return true;
    }

    // A key path, or the rest of one after SELF.
    bool keyPath(Expression& expression)
    {
        // With the kind already Self, the word has been consumed and adds no key; otherwise the
        // current word is the first key.
        if (expression.kind != Expression::Kind::Self) {
            expression.path << current().text;
            advance();
        }
        expression.kind = Expression::Kind::KeyPath;
        while (isSymbol(current(), ".")) {
            advance();
            if (current().kind != Token::Kind::Word || isReserved(current())) {
                fail(QStringLiteral("expected a key after \".\""));
                return false;
            }
            expression.path << current().text;
            advance();
        }
        return true;
    }

    std::vector<Token> m_tokens;
    size_t m_index = 0;
    // Levels currently open in negation() and expression() together.
    int m_depth = 0;
    QString m_error;
};

// ---------------------------------------------------------------- evaluation

bool isNumber(const QVariant& value)
{
    // Booleans count as numbers, so TRUE equals 1 and FALSE equals 0. A numeric type not listed,
    // such as QMetaType::Float, is not treated as a number and cannot be ordered.
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

bool isText(const QVariant& value)
{
    return value.typeId() == QMetaType::QString;
}

// Numbers compare exactly: 64-bit integers of either sign as integers, anything else as long double.
int compareNumbers(const QVariant& a, const QVariant& b)
{
    const auto isInteger = [](const QVariant& v) { return v.typeId() != QMetaType::Double; };
    // 128 bits hold the full range of both signed and unsigned 64-bit values. Forced into qint64,
    // 18446744073709551615 would turn into -1 and compare as less than 0.
    const auto integer = [](const QVariant& v) -> __int128 {
        if (v.typeId() == QMetaType::ULongLong || v.typeId() == QMetaType::UInt)
            return __int128(v.toULongLong());
        return __int128(v.toLongLong());
    };
    if (isInteger(a) && isInteger(b)) {
        const __int128 x = integer(a);
        const __int128 y = integer(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    const auto real = [&](const QVariant& v) -> long double {
        return isInteger(v) ? static_cast<long double>(integer(v)) : static_cast<long double>(v.toDouble());
    };
    const long double x = real(a);
    const long double y = real(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

// Brings a text into the form in which the options make differences vanish. Both sides of a
// comparison must go through it with the same options, since the result may be decomposed or
// case-folded.
QString prepared(const QString& text, Options options)
{
    QString result = text;
    if (options.diacriticInsensitive) {
        // Decomposition splits an accented letter into its base letter and a combining mark, and
        // the marks are then dropped: "é" becomes "e".
        result = result.normalized(QString::NormalizationForm_D);
        result.removeIf([](QChar c) { return c.category() == QChar::Mark_NonSpacing; });
    }
    if (options.caseInsensitive)
        result = result.toCaseFolded();
    return result;
}

QString typeName(const QVariant& value)
{
    return value.isValid() ? QString::fromLatin1(value.typeName()) : QStringLiteral("null");
}

// Walks the tree for one object. It holds references to the object and to the caller's error text,
// so it must not outlive either.
class Evaluator
{
public:
    Evaluator(const QVariantMap& object, QString& error)
        : m_object(object)
        , m_error(error)
    { }

    // Nothing on an error (the reason is in m_error).
    std::optional<bool> evaluate(const Node& node)
    {
        switch (node.kind) {
        case Node::Kind::True:
            return true;
        case Node::Kind::False:
            return false;
        case Node::Kind::Not: {
            // An error stays an error under NOT; treating it as false would make the negation
            // true.
            const auto value = evaluate(*node.children.front());
            return value ? std::optional<bool>(!*value) : std::nullopt;
        }
        case Node::Kind::And:
        case Node::Kind::Or: {
            const bool isAnd = node.kind == Node::Kind::And;
            for (const NodePtr& child : node.children) {
                const auto value = evaluate(*child);
                if (!value)
                    return std::nullopt;
                // Stops at the first child that settles the answer: a false one for And, a true
                // one for Or. Later children are not evaluated, so an error in them goes
                // unnoticed, whereas an error met before that point ends the whole evaluation.
                if (*value != isAnd)
                    return !isAnd;
            }
            return isAnd;
        }
        case Node::Kind::Comparison:
            return compare(node);
        }
        return std::nullopt;
    }

private:
    QVariant value(const Expression& expression) const
    {
        switch (expression.kind) {
        case Expression::Kind::Constant:
            return expression.constant;
        case Expression::Kind::Self:
            return m_object;
        case Expression::Kind::KeyPath: {
            QVariant current = m_object;
            for (const QString& key : expression.path) {
                // A path that runs through something other than a map gives null, just like a
                // missing key, and is not an error.
                if (current.typeId() != QMetaType::QVariantMap)
                    return QVariant();
                current = current.toMap().value(key);
            }
            return current;
        }
        case Expression::Kind::Aggregate: {
            QVariantList list;
            for (const Expression& item : expression.items)
                list << value(item);
            return list;
        }
        }
        return QVariant();
    }

    std::optional<bool> error(const QString& message)
    {
        m_error = message;
        return std::nullopt;
    }

    bool equal(const QVariant& a, const QVariant& b, Options options) const
    {
        // Two nulls are equal, and null differs from anything else. A missing key therefore
        // satisfies != 5.
        if (!a.isValid() || !b.isValid())
            return a.isValid() == b.isValid();
        if (isNumber(a) && isNumber(b))
            return compareNumbers(a, b) == 0;
        if (isText(a) && isText(b))
            return prepared(a.toString(), options) == prepared(b.toString(), options);
        // Values of different types are unequal, not an error: the text "1" does not equal the
        // number 1. For lists and maps this is QVariant's own comparison, so the options do not
        // reach the texts inside them.
        return a.typeId() == b.typeId() && a == b;
    }

    // Nothing on an error; `unordered` when either side is null.
    std::optional<int> order(const QVariant& a, const QVariant& b, Options options, bool& unordered)
    {
        // Null has no place in the order. The flag makes ordered() answer false for <, <=, > and
        // >= alike, so NULL <= NULL is false although NULL == NULL is true.
        unordered = !a.isValid() || !b.isValid();
        if (unordered)
            return 0;
        if (isNumber(a) && isNumber(b))
            return compareNumbers(a, b);
        // Texts are ordered by character code, not as numbers: "10.9" sorts after "10.10" because
        // 9 is greater than 1 at the first difference.
        if (isText(a) && isText(b))
            return prepared(a.toString(), options).compare(prepared(b.toString(), options));
        if (a.typeId() == QMetaType::QDateTime && b.typeId() == QMetaType::QDateTime)
            return a.toDateTime() < b.toDateTime() ? -1 : (b.toDateTime() < a.toDateTime() ? 1 : 0);
        m_error = QStringLiteral("cannot compare %1 with %2").arg(typeName(a), typeName(b));
        return std::nullopt;
    }

    // Passes the result of order() to a test that should look only at its sign, since comparing
    // texts may return magnitudes other than 1.
    std::optional<bool> ordered(const QVariant& a, const QVariant& b, Options options, bool (*accept)(int))
    {
        bool unordered = false;
        const auto result = order(a, b, options, unordered);
        if (!result)
            return std::nullopt;
        return !unordered && accept(*result);
    }

    std::optional<bool> compare(const Node& node)
    {
        const QVariant left = value(node.left);
        const QVariant right = value(node.right);
        const Options options = node.options;
        switch (node.op) {
        case Operator::Equal:
            return equal(left, right, options);
        case Operator::NotEqual:
            return !equal(left, right, options);
        case Operator::Less:
            return ordered(left, right, options, [](int c) { return c < 0; });
        case Operator::LessOrEqual:
            return ordered(left, right, options, [](int c) { return c <= 0; });
        case Operator::Greater:
            return ordered(left, right, options, [](int c) { return c > 0; });
        case Operator::GreaterOrEqual:
            return ordered(left, right, options, [](int c) { return c >= 0; });
        case Operator::Between:
            return between(left, right, options);
        case Operator::In:
            // IN is CONTAINS with the sides exchanged; the name is passed along for the error
            // message.
            return contains(right, left, options, QStringLiteral("IN"));
        case Operator::Contains:
            return contains(left, right, options, QStringLiteral("CONTAINS"));
        case Operator::BeginsWith:
        case Operator::EndsWith:
        case Operator::Like:
        case Operator::Matches:
            return text(node.op, left, right, options);
        }
        return std::nullopt;
    }

    std::optional<bool> between(const QVariant& left, const QVariant& right, Options options)
    {
        // Covers right sides the parser could not count, such as a key path leading to a list.
        if (right.typeId() != QMetaType::QVariantList || right.toList().size() != 2)
            return error(QStringLiteral("BETWEEN needs a list of two bounds, not %1").arg(typeName(right)));
        const QVariantList bounds = right.toList();
        // Both bounds are inclusive: 5 BETWEEN {1, 5} holds. Both are evaluated before being
        // combined, so a bound of the wrong type is an error even when the other already rules the
        // value out. Bounds in reverse order, such as {5, 1}, match no number.
        const auto low = ordered(left, bounds[0], options, [](int c) { return c >= 0; });
        if (!low)
            return std::nullopt;
        const auto high = ordered(left, bounds[1], options, [](int c) { return c <= 0; });
        if (!high)
            return std::nullopt;
        return *low && *high;
    }

    std::optional<bool> contains(
        const QVariant& collection, const QVariant& item, Options options, const QString& operatorName)
    {
        // A missing collection contains nothing, not even null.
        if (!collection.isValid())
            return false;
        if (collection.typeId() == QMetaType::QVariantList || collection.typeId() == QMetaType::QVariantMap) {
            // For a map the values are searched, not the keys.
            const QVariantList items = collection.typeId() == QMetaType::QVariantList
                ? collection.toList()
                : QVariantList(collection.toMap().values());
            for (const QVariant& element : items) {
                // Elements are compared whole, so "ab" is not found in a list holding "abc". An
                // element of another type is passed over without an error.
                if (equal(element, item, options))
                    return true;
            }
            return false;
        }
        if (isText(collection)) {
            // In a text the search is for a substring. A null item is simply not found, but a
            // number is an error because it is not converted to text.
            if (!item.isValid())
                return false;
            if (!isText(item))
                return error(
                    QStringLiteral("%1 cannot look for %2 in a text").arg(operatorName, typeName(item)));
            return prepared(collection.toString(), options).contains(prepared(item.toString(), options));
        }
        return error(QStringLiteral("%1 needs a text or a collection, not %2")
                         .arg(operatorName, typeName(collection)));
    }

    std::optional<bool> text(Operator op, const QVariant& left, const QVariant& right, Options options)
    {
        // A null side makes the text operators false, so a missing key does not abort the
        // evaluation. Under NOT the same missing key gives true.
        if (!left.isValid() || !right.isValid())
            return false;
        if (!isText(left) || !isText(right))
            return error(
                QStringLiteral("a text operation on %1 and %2").arg(typeName(left), typeName(right)));
        const QString subject = prepared(left.toString(), options);
        switch (op) {
        case Operator::BeginsWith:
            return subject.startsWith(prepared(right.toString(), options));
        case Operator::EndsWith:
            return subject.endsWith(prepared(right.toString(), options));
        case Operator::Like:
            // Compared as code points, so that "?" takes a whole character even where UTF-16 needs
            // two units for it.
            return like(subject.toUcs4(), prepared(right.toString(), options).toUcs4());
        default:
            break;
        }
        // The pattern goes in as written, with case handled by the regex itself. Case folding it
        // like the subject would change its meaning, for example turning \D into \d.
        const IcuRegex regex(right.toString(), options.caseInsensitive);
        if (!regex.isValid())
            return error(QStringLiteral("MATCHES: %1").arg(regex.errorText()));
        const bool matched = regex.matchesEntirely(subject);
        // Must be asked after the match. A match cut short is reported as an error, because taken
        // as false it would become true under a NOT.
        if (regex.lastMatchStopped())
            return error(QStringLiteral("MATCHES: the match took more than %1 steps")
                             .arg(OutsideFileLimits::RegexMatchSteps));
        return matched;
    }

    // Wildcard match: * any run of characters, ? one character.
    static bool like(const QList<uint>& text, const QList<uint>& pattern)
    {
        // Works without recursion by remembering only the latest star. On a mismatch that star
        // takes one more character and matching resumes after it. For "a*bd" on "abcbd" the star
        // first takes nothing, "b" fits but "d" fails on "c"; the star then grows to "bc" and "bd"
        // fits the end.
        qsizetype t = 0;
        qsizetype p = 0;
        qsizetype starAt = -1;
        qsizetype resumeAt = 0;
        while (t < text.size()) {
            // The star is tested before the literal comparison, so it stays a wildcard even when
            // the text has a star at that position.
            if (p < pattern.size() && pattern[p] == '*') {
                starAt = p++;
                resumeAt = t;
            } else if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
                ++p;
                ++t;
            } else if (starAt >= 0) {
                p = starAt + 1;
                t = ++resumeAt;
            } else {
                return false;
            }
        }
        // The text is used up; stars left over can match nothing, while any other remaining
        // character means no match.
        while (p < pattern.size() && pattern[p] == '*')
            ++p;
        return p == pattern.size();
    }

    const QVariantMap& m_object;
    QString& m_error;
};

} // namespace

Predicate::Predicate(std::shared_ptr<const Node> root)
    : m_root(std::move(root))
{ }

std::optional<Predicate> Predicate::parse(const QString& text, QString* error)
{
    QString reason;
    std::vector<Token> tokens;
    if (Lexer(text).tokenize(tokens, reason)) {
        // Just the End token: the text was empty or held only spaces.
        if (tokens.size() == 1) {
            reason = QStringLiteral("empty predicate");
        } else if (NodePtr root = Parser(std::move(tokens)).parse(reason)) {
            return Predicate(root);
        }
    }
    // Written on failure only, so a caller's text is left as it was after a success.
    if (error)
        *error = reason;
    return std::nullopt;
}

std::optional<bool> Predicate::evaluate(const QVariantMap& object, QString* error) const
{
    QString reason;
    // Needs a root that is not null; parse() constructs a Predicate only from a tree that was
    // built completely.
    const auto result = Evaluator(object, reason).evaluate(*m_root);
    if (!result && error)
        *error = reason;
    return result;
}

} // namespace Quarel
