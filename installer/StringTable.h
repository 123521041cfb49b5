#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <optional>

namespace Quarel {

// Reads a string table: either `"key" = "value";` pairs (UTF-8, or UTF-16 with a byte-order mark;
// /* */ and // comments; unquoted words; `"key";` standing for `"key" = "key";`) or a property-list
// dictionary of strings.
class StringTable
{
public:
    StringTable() = delete;

    // Nothing when the text is not a well-formed table, holds more than
    // OutsideFileLimits::StringTableEntries entries (a key given twice counts twice) or a text of more
    // than StringTableTextCharacters characters (a pair of surrogates counts once).
    static std::optional<QHash<QString, QString>> parse(const QByteArray& data);
    // An empty table when the file is not a regular file of at most OutsideFileLimits::StringTableBytes
    // bytes, cannot be read or is not well-formed.
    static QHash<QString, QString> fromFile(const QString& path);
};

} // namespace Quarel
