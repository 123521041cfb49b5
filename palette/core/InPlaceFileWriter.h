#pragma once

#include <QByteArray>
#include <QString>

namespace Quarel {

// Overwrites an existing regular file with new bytes, for a folder that takes no temporary file,
// so that a write that fails part-way (a full disk, a quota, a file-size limit) leaves the old
// bytes as they were:
// - the room the new bytes need is reserved before the first old byte is overwritten: fallocate,
//   or, on a file system without it, the part of the new bytes that lies past the old end is
//   written first;
// - the old bytes that are to be overwritten are read first; when a later write or the sync fails,
//   they are written back and the file is cut back to its old size;
// - a shorter new text cuts the file only after the new bytes are written and synced.
// A crash or a power failure in between is not covered (only a renamed temporary file is atomic),
// nor is an overwrite that needs room of its own (a copy-on-write file system): the old bytes are
// then written back if the file system still takes them.
class InPlaceFileWriter
{
public:
    InPlaceFileWriter() = delete;

    // True when the file at `path` holds `bytes` and nothing else. False, with the reason in
    // `reason` when given, when the file is missing, is no regular file or could not be written
    // whole; the file then holds its old bytes.
    static bool write(const QString& path, const QByteArray& bytes, QString* reason = nullptr);
};

} // namespace Quarel
