#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace Quarel {

// Reads the colour names of a CxF3 exchange file: the whole value of every "Name" attribute
// of every "Object" element in the CxF3 core namespace (whatever prefix the file binds to it,
// at any depth), in document order. The bytes are parsed as UTF-8 whatever the file declares;
// values are kept as they stand, except that empty ones are skipped (an empty name would match
// every chip with an empty name slot).
class CxfNameReader
{
public:
    CxfNameReader() = delete;

    // Bigger files, or files with more names, are refused rather than read.
    static constexpr qint64 MaxFileSize = 64 * 1024 * 1024;
    static constexpr int MaxNames = 100000;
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
