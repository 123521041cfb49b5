#pragma once

// What a user can pick in a file dialog, or leave in a watched folder, that is no file to read
// whole: the fixtures of the tests that outside files are refused at once.

#include <QByteArray>
#include <QFile>
#include <QMetaType>
#include <QString>

#include <sys/stat.h>

enum class PickedFile {
    Pipe, // a named pipe without a writer: opening it for reading would wait for one
    Zero, // a link to /dev/zero: reading it would never end
    Sparse, // `head`, then a hole up to `size` bytes: larger than it looks, no disk used
};

inline bool makePickedFile(PickedFile kind, const QString& path, const QByteArray& head = {}, qint64 size = 0)
{
    switch (kind) {
    case PickedFile::Pipe:
        return mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    case PickedFile::Zero:
        return QFile::link(QStringLiteral("/dev/zero"), path);
    case PickedFile::Sparse: {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(head) == head.size() && file.resize(size);
    }
    }
    return false;
}

Q_DECLARE_METATYPE(PickedFile)
