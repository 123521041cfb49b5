/*
 * Turns the bytes of a string table into a hash of keys and values. The first bytes choose the
 * path: a property list goes through PropertyList, anything else is decoded to a QString and
 * walked once by Parser, whose methods share one position and move it past what they take. Either
 * path gives nothing at the first fault, so no partial table comes out, and fromFile() turns that
 * into an empty one.
 */
#include "installer/StringTable.h"

#include "installer/PropertyList.h"

#include "inc/OutsideFile.h"
#include "inc/OutsideFileLimits.h"

#include <QStringDecoder>

namespace Quarel {

namespace {

// A slash counts as part of a word, so a comment mark is only seen between tokens: a//b is one
// word.
bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'.' || c == u'-' || c == u'$' || c == u':' || c == u'/';
}

// Characters of a text: a pair of surrogates counts once.
qsizetype characterCount(QStringView text)
{
    qsizetype count = text.size();
    // Each low surrogate right after a high one takes one off the size: a letter and one pair are
    // 3 code units and count as 2. A surrogate on its own still counts.
    for (qsizetype i = 1; i < text.size(); ++i) {
        if (text[i].isLowSurrogate() && text[i - 1].isHighSurrogate())
            --count;
    }
    return count;
}

bool fitsAPane(const QString& text)
{
    return characterCount(text) <= OutsideFileLimits::StringTableTextCharacters;
}

// The -1 also answers the null character that peek() gives at the end of the text, which stops the
// loop in hexEscape().
int hexValue(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

class Parser
{
public:
    explicit Parser(const QString& text)
        : m_text(text)
    { }

    std::optional<QHash<QString, QString>> table()
    {
        QHash<QString, QString> result;
        for (;;) {
            // Blanks and comments go first, so that a table may end with them and still be
            // complete.
            if (!skipSpaceAndComments())
                return std::nullopt;
            if (atEnd())
                return result;
            const std::optional<QString> key = token();
            if (!key || !skipSpaceAndComments())
                return std::nullopt;
            // Stands when no "=" follows the key.
            QString value = *key;
            if (peek() == u'=') {
                ++m_pos;
                if (!skipSpaceAndComments())
                    return std::nullopt;
                const std::optional<QString> given = token();
                if (!given || !skipSpaceAndComments())
                    return std::nullopt;
                value = *given;
            }
            if (peek() != u';')
                return std::nullopt;
            ++m_pos;
            if (++m_entries > OutsideFileLimits::StringTableEntries || !fitsAPane(value))
                return std::nullopt;
            // A key given again replaces the earlier value.
            result.insert(*key, value);
        }
    }

private:
    bool atEnd() const { return m_pos >= m_text.size(); }
    QChar peek(qsizetype ahead = 0) const
    {
        // The null character past the end equals none of the characters the callers look for, so
        // they can compare without a bounds check of their own.
        return m_pos + ahead < m_text.size() ? m_text.at(m_pos + ahead) : QChar();
    }

    // False for a comment that never ends.
    bool skipSpaceAndComments()
    {
        while (!atEnd()) {
            const QChar c = peek();
            if (c.isSpace()) {
                ++m_pos;
            } else if (c == u'/' && peek(1) == u'*') {
                const qsizetype end = m_text.indexOf(QLatin1String("*/"), m_pos + 2);
                if (end < 0)
                    return false;
                m_pos = end + 2;
            } else if (c == u'/' && peek(1) == u'/') {
                const qsizetype end = m_text.indexOf(u'\n', m_pos);
                // A line comment may be the last thing in the text, with no line feed after it.
                m_pos = end < 0 ? m_text.size() : end + 1;
            } else {
                return true;
            }
        }
        return true;
    }

    std::optional<QString> token()
    {
        if (peek() == u'"')
            return quoted();
        const qsizetype start = m_pos;
        while (!atEnd() && isWordCharacter(peek()))
            ++m_pos;
        // Nothing was taken, as at a stray "=" or ";": an unquoted word cannot be empty, though a
        // quoted one can.
        if (m_pos == start)
            return std::nullopt;
        return m_text.mid(start, m_pos - start);
    }

    std::optional<QString> quoted()
    {
        ++m_pos;
        QString result;
        while (!atEnd()) {
            const QChar c = m_text.at(m_pos++);
            if (c == u'"')
                return result;
            if (c != u'\\') {
                result += c;
                continue;
            }
            // A backslash as the last character has nothing to escape, and escape() reads the next
            // character without checking.
            if (atEnd())
                return std::nullopt;
            if (!escape(result))
                return std::nullopt;
        }
        return std::nullopt;
    }

    bool escape(QString& result)
    {
        const QChar c = m_text.at(m_pos++);
        switch (c.unicode()) {
        case u'n':
            result += u'\n';
            return true;
        case u't':
            result += u'\t';
            return true;
        case u'r':
            result += u'\r';
            return true;
        case u'a':
            result += u'\a';
            return true;
        case u'b':
            result += u'\b';
            return true;
        case u'f':
            result += u'\f';
            return true;
        case u'v':
            result += u'\v';
            return true;
        case u'U':
        case u'u':
            return hexEscape(result);
        default:
            break;
        }
        if (c >= u'0' && c <= u'7') {
            int value = c.unicode() - u'0';
            // Up to two more octal digits join the first: \101 is 1*64 + 0*8 + 1 = 65, the letter
            // A. The largest, \777, is 511 and fits one code unit.
            for (int i = 0; i < 2 && peek() >= u'0' && peek() <= u'7'; ++i)
                value = value * 8 + (m_text.at(m_pos++).unicode() - u'0');
            result += QChar(char16_t(value));
            return true;
        }
        result += c;
        return true;
    }

    // Up to four hex digits: one UTF-16 code unit.
    bool hexEscape(QString& result)
    {
        int value = 0;
        int digits = 0;
        while (digits < 4 && hexValue(peek()) >= 0) {
            value = value * 16 + hexValue(m_text.at(m_pos++));
            ++digits;
        }
        if (digits == 0)
            return false;
        // \U00e9 gives 14*16 + 9 = 233. A character beyond U+FFFF takes two escapes in a row,
        // whose surrogates then stand side by side in the result.
        result += QChar(char16_t(value));
        return true;
    }

    // Held by reference, so the text must outlive the parser; parse() keeps it in a local for that
    // reason.
    const QString& m_text;
    qsizetype m_pos = 0;
    qint64 m_entries = 0;
};

QString decode(const QByteArray& data)
{
    // The mark decides the byte order and is cut off before decoding: after FE FF the bytes 00 41
    // are an A, after FF FE it is 41 00.
    if (data.startsWith("\xFF\xFE") || data.startsWith("\xFE\xFF")) {
        auto decoder
            = QStringDecoder(data.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                QStringDecoder::Flag::Stateless);
        return decoder.decode(data.mid(2));
    }
    if (data.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(data.mid(3));
    // Bytes that are not valid UTF-8 become U+FFFD, which is accepted inside quotes but is no word
    // character outside them.
    return QString::fromUtf8(data);
}

bool looksLikePropertyList(const QByteArray& data)
{
    // Blanks may come before the opening mark, as long as the mark lies within the first 64 bytes.
    const QByteArray start = data.left(64).trimmed();
    return start.startsWith("bplist") || start.startsWith("<?xml") || start.startsWith("<plist")
        || start.startsWith("<!DOCTYPE");
}

std::optional<QHash<QString, QString>> fromPropertyList(const QByteArray& data)
{
    const QVariant root = PropertyList::fromData(data);
    if (root.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    QHash<QString, QString> result;
    const QVariantMap map = root.toMap();
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        // One value that is not a string, or is too long, refuses the whole dictionary.
        if (it.value().typeId() != QMetaType::QString || !fitsAPane(it.value().toString()))
            return std::nullopt;
        result.insert(it.key(), it.value().toString());
    }
    return result;
}

} // namespace

std::optional<QHash<QString, QString>> StringTable::parse(const QByteArray& data)
{
    if (looksLikePropertyList(data))
        return fromPropertyList(data);
    const QString text = decode(data);
    return Parser(text).table();
}

QHash<QString, QString> StringTable::fromFile(const QString& path)
{
    const OutsideFile::Contents contents = OutsideFile::read(path, OutsideFileLimits::StringTableBytes);
    if (contents.status != OutsideFile::Status::Read)
        return {};
    // The caller cannot tell a refused table from one that has no entries.
    return parse(contents.bytes).value_or(QHash<QString, QString>());
}

} // namespace Quarel
