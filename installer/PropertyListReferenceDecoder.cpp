#include "installer/PropertyListReferenceDecoder.h"

#include <QByteArrayView>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace Quarel {

namespace {

// One pass over an XML list: its markup walked as libplist walks it, the text of its strings and keys
// decoded where it holds a reference.
class ReferenceWalk
{
public:
    explicit ReferenceWalk(const QByteArray& xml)
        : m_xml(xml)
    { }

    // Nothing when a reference in a string or key is not one libplist reads.
    std::optional<QByteArray> decoded()
    {
        if (!m_xml.contains('&'))
            return m_xml;
        QByteArray result;
        result.reserve(m_xml.size());
        qsizetype pos = 0;
        bool inText = false; // directly inside <string> or <key>
        while (pos < m_xml.size()) {
            const qsizetype open = m_xml.indexOf('<', pos);
            const qsizetype end = open < 0 ? m_xml.size() : open;
            const QByteArrayView text(m_xml.constData() + pos, end - pos);
            if (inText && text.contains('&')) {
                if (!appendAsCdata(result, text))
                    return std::nullopt;
            } else {
                result += text;
            }
            if (open < 0)
                break;
            pos = skipMarkup(open, inText);
            if (pos < 0) {
                result += QByteArrayView(m_xml).sliced(open);
                break;
            }
            result += QByteArrayView(m_xml.constData() + open, pos - open);
        }
        return result;
    }

private:
    static constexpr char Blanks[] = " \t\r\n";

    static bool isOneOf(char c, const char* chars) { return c != '\0' && std::strchr(chars, c); }

    // The first byte at or after `from` that is one of `chars`, double-quoted stretches skipped when
    // `quotes`; -1 when there is none (or a quote is not closed).
    qsizetype findAny(qsizetype from, const char* chars, bool quotes) const
    {
        for (qsizetype pos = from; pos < m_xml.size(); ++pos) {
            const char c = m_xml.at(pos);
            if (quotes && c == '"') {
                pos = m_xml.indexOf('"', pos + 1);
                if (pos < 0)
                    return -1;
            } else if (isOneOf(c, chars)) {
                return pos;
            }
        }
        return -1;
    }

    // Where `marker` first starts at or after `from`, double-quoted stretches skipped when `quotes`;
    // -1 when nowhere.
    qsizetype find(qsizetype from, QByteArrayView marker, bool quotes) const
    {
        if (!quotes)
            return m_xml.indexOf(marker, from);
        for (qsizetype pos = from; pos < m_xml.size(); ++pos) {
            if (QByteArrayView(m_xml).sliced(pos).startsWith(marker))
                return pos;
            if (m_xml.at(pos) == '"') {
                pos = m_xml.indexOf('"', pos + 1);
                if (pos < 0)
                    return -1;
            }
        }
        return -1;
    }

    // Just past `marker`, found from `from`; -1 when it is missing.
    qsizetype through(qsizetype from, QByteArrayView marker, bool quotes) const
    {
        const qsizetype at = find(from, marker, quotes);
        return at < 0 ? -1 : at + marker.size();
    }

    // The end of the markup that starts at `open`: a comment, CDATA section, document type,
    // processing instruction or tag; -1 where libplist fails the list. A start tag of a string or
    // key enters its text; any other tag leaves it.
    qsizetype skipMarkup(qsizetype open, bool& inText)
    {
        const QByteArrayView rest = QByteArrayView(m_xml).sliced(open);
        if (rest.startsWith("<!--"))
            return through(open + 4, "-->", false);
        if (rest.startsWith("<![CDATA["))
            return through(open + 9, "]]>", false);
        if (rest.startsWith("<!DOCTYPE"))
            return skipDocumentType(open + 9);
        if (rest.startsWith("<!"))
            return -1;
        if (rest.startsWith("<?"))
            return through(open + 1, "?>", true);
        const qsizetype nameEnd = findAny(open + 1, " \t\r\n<>", false);
        if (nameEnd < 0)
            return -1;
        const qsizetype close = m_xml.at(nameEnd) == '>' ? nameEnd : findAny(nameEnd, "<>", true);
        if (close < 0 || m_xml.at(close) == '<')
            return -1;
        const bool empty = m_xml.at(close - 1) == '/';
        QByteArrayView name(m_xml.constData() + open + 1, nameEnd - open - 1);
        if (empty && nameEnd == close)
            name.chop(1);
        if (!followTag(name, empty))
            return -1;
        inText = m_inLeaf && (name == "string" || name == "key");
        return close + 1;
    }

    // Follows the element structure as libplist builds it from the tag `name`, and enters the text of a
    // string or key; false where libplist ends its reading, successfully, before this tag: it reads
    // nothing past the end of its root value, whatever follows.
    bool followTag(QByteArrayView name, bool empty)
    {
        if (m_inLeaf) {
            // The end tag of a value whose text libplist reads with it.
            m_inLeaf = false;
            return !m_rootIsLeaf;
        }
        if (m_rootIsLeaf)
            return false;
        if (name == "plist") {
            if (m_paths == 0 && m_rootSet)
                return false;
            m_paths += empty ? 0 : 1;
            return true;
        }
        if (name.startsWith('/')) {
            if (name != "/plist" && m_depth > 0 && --m_depth == 0)
                return false;
            m_paths -= m_paths > 0 ? 1 : 0;
            return true;
        }
        const bool root = !m_rootSet;
        m_rootSet = true;
        if (name == "dict" || name == "array") {
            if (root)
                m_depth = 1;
            if (!empty) {
                ++m_paths;
                m_depth += root ? 0 : 1;
            }
            return true;
        }
        const bool text = !empty && (name == "string" || name == "key");
        if (root && !text)
            return false;
        m_rootIsLeaf = root;
        m_inLeaf = !empty;
        return true;
    }

    // Past the document type whose keyword ends at `pos`: its words up to a ">", or its internal
    // subset up to "]>"; -1 when it does not end.
    qsizetype skipDocumentType(qsizetype pos) const
    {
        while (pos < m_xml.size()) {
            pos = findAny(pos, " \t\r\n[>", true);
            if (pos < 0)
                return -1;
            if (m_xml.at(pos) == '[')
                return through(pos, "]>", true);
            if (m_xml.at(pos) == '>')
                return pos + 1;
            while (pos < m_xml.size() && isOneOf(m_xml.at(pos), Blanks))
                ++pos;
        }
        return -1;
    }

    static bool appendAsCdata(QByteArray& result, QByteArrayView text)
    {
        // libplist copies the text as a C string: a NUL ends it, and what follows counts as NULs.
        const qsizetype nul = text.indexOf('\0');
        const QByteArrayView read = nul < 0 ? text : text.first(nul);
        QByteArray plain;
        plain.reserve(read.size() + 1);
        for (qsizetype i = 0; i < read.size();) {
            if (read.at(i) != '&' || i == text.size() - 1) {
                plain += read.at(i++);
                continue;
            }
            const qsizetype semicolon = read.indexOf(';', i);
            if (semicolon < 0 || !appendReference(plain, read.sliced(i + 1, semicolon - i - 1)))
                return false;
            i = semicolon + 1;
        }
        if (nul >= 0)
            plain += '\0';
        result += "<![CDATA[";
        result += plain.replace("]]>", "]]]]><![CDATA[>");
        result += "]]>";
        return true;
    }

    static bool appendReference(QByteArray& plain, QByteArrayView name)
    {
        static const std::pair<const char*, char> Predefined[]
            = { { "amp", '&' }, { "apos", '\'' }, { "quot", '"' }, { "lt", '<' }, { "gt", '>' } };
        if (name.isEmpty())
            return false;
        for (const auto& [entity, character] : Predefined) {
            if (name.startsWith(entity)) {
                plain += character;
                return true;
            }
        }
        if (!name.startsWith('#') || name.size() > MaxCharacterReferenceName)
            return false;
        const bool hex = name.size() > 1 && (name.at(1) == 'x' || name.at(1) == 'X');
        const qsizetype skipped = hex ? 2 : 1;
        if (name.size() <= skipped)
            return false;
        // As libplist reads the number: with strtoull, which must take the whole rest of the name.
        char number[MaxCharacterReferenceName + 1] = {};
        std::memcpy(number, name.data() + skipped, size_t(name.size() - skipped));
        char* numberEnd = nullptr;
        const unsigned long long value = std::strtoull(number, &numberEnd, hex ? 16 : 10);
        if (value == 0 || value > MaxCodePoint || numberEnd != number + (name.size() - skipped))
            return false;
        appendUtf8(plain, char32_t(value));
        return true;
    }

    // Every code point below U+110000 in the generic form, surrogates included.
    static void appendUtf8(QByteArray& plain, char32_t value)
    {
        if (value < 0x80) {
            plain += char(value);
        } else if (value < 0x800) {
            plain += char(0xC0 | (value >> 6));
            plain += char(0x80 | (value & 0x3F));
        } else if (value < 0x10000) {
            plain += char(0xE0 | (value >> 12));
            plain += char(0x80 | ((value >> 6) & 0x3F));
            plain += char(0x80 | (value & 0x3F));
        } else {
            plain += char(0xF0 | (value >> 18));
            plain += char(0x80 | ((value >> 12) & 0x3F));
            plain += char(0x80 | ((value >> 6) & 0x3F));
            plain += char(0x80 | (value & 0x3F));
        }
    }

    static constexpr char32_t MaxCodePoint = 0x10FFFF;
    // "#", an "x" for hex, and the number: libplist refuses a longer name.
    static constexpr qsizetype MaxCharacterReferenceName = 8;

    const QByteArray& m_xml;
    // libplist's own state: whether it has its root value, and whether that is no array or dictionary;
    // whether it reads a value's text up to its end tag; the arrays and dictionaries from the root to
    // the one it adds to; the start tags it waits to see closed.
    bool m_rootSet = false;
    bool m_rootIsLeaf = false;
    bool m_inLeaf = false;
    int m_depth = 0;
    int m_paths = 0;
};

} // namespace

std::optional<QByteArray> PropertyListReferenceDecoder::decoded(const QByteArray& xml)
{
    return ReferenceWalk(xml).decoded();
}

} // namespace Quarel
