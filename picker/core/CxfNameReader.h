#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace Quarel {

// Reads the colour names of a CxF3 exchange file: of every "Name" attribute of every "Object"
// element in the CxF3 core namespace (whatever prefix the file binds to it, at any depth), in
// document order, the attribute's first text node. The parser replaces the predefined entities and
// character references; a reference to a declared entity is not expanded: the text before it is the
// name (none when the value starts with one). The text of a general entity is never expanded: a
// file whose entities the tree builder would refuse at their first reference is refused, as
// CxfEntityJudge judges them. An attribute that only the file's DTD gives, by its default value, is
// no name. The bytes are parsed as UTF-8 whatever the file declares (a declared encoding that
// libxml2 does not know fails the parse), and streamed (no tree of the document is built). Values
// are kept as they stand, an empty one included (the look-up leaves it out, see CapsureCandidates).
// Parse errors go to the debug output, the first few of them (Xml::ErrorReport).
class CxfNameReader
{
public:
    CxfNameReader() = delete;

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
