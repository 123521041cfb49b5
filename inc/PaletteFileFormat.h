#pragma once

#include <QString>

namespace Quarel {

enum PaletteFileFormat : int {
    XmlPaletteFile = 0,
    TextExport = 1,
};

// The text as an XML palette file holds it: without the characters XML 1.0 cannot hold (controls
// other than tab, line feed and carriage return, U+FFFE, U+FFFF and lone surrogates). Both the
// writer and the reader's comparison of colour codes go through it, so a chip whose code holds such
// a character is still found.
inline QString paletteFileText(const QString& text)
{
    const auto representable = [](char32_t c) {
        return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
            || (c >= 0x10000 && c <= 0x10FFFF);
    };
    QString kept;
    kept.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            kept.append(c).append(text.at(i + 1));
            ++i;
        } else if (!c.isSurrogate() && representable(c.unicode())) {
            kept.append(c);
        }
    }
    return kept;
}

} // namespace Quarel
