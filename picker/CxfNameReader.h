#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace Quarel {

// Reads the colour names of a CxF3 exchange file: of every "Name" attribute of every "Object"
// element in the CxF3 core namespace (whatever prefix the file binds to it, at any depth), in
// document order, the attribute's first text node. The parser replaces the predefined entities and
// character references; a reference to a declared entity is not expanded: the text before it is
// the name (none when the value starts with one). The replacement text of the entities a file
// declares is never read: a reference stands for nothing wherever it is. An attribute that only the
// file's DTD gives, by its default value, is no name. The bytes are parsed as UTF-8 whatever the
// file declares, and streamed (no tree of the document is built). Values are kept as they stand,
// except that empty ones are skipped (an empty name would match every chip with an empty name slot).
class CxfNameReader
{
public:
    CxfNameReader() = delete;

    // Bigger files, or files with more names, are refused rather than read. libxml2 reads at most
    // 10,000,000 bytes of one text, comment or value, and looks no further ahead than that, unless
    // told to drop its limits (its guard against entity expansion among them): the file cap keeps
    // every file within them.
    static constexpr qint64 MaxFileSize = 10000000;
    static constexpr int MaxNames = 100000;
    // Attributes to which the DTD gives a default value: libxml2 adds each to every tag of its
    // element and compares it with every other attribute of the tag, so that a dozen defaults double
    // the cost of a file of short tags.
    static constexpr int MaxAttributeDefaults = 8;
    static const char* const CoreNamespace;

    struct Result
    {
        bool accepted = false;
        QString reason; // why the file was refused
        QStringList names;
    };

    // Opens the file read-only and never creates it; only regular files are read.
    static Result read(const QString& path);
    static Result readBytes(const QByteArray& bytes);
};

} // namespace Quarel
