#pragma once

#include <QString>
#include <QStringList>

namespace Quarel {

// A Qt plug-in's meta data (interface id, keys), read from the file without loading it.
//
// QPluginLoader reads the same, but it is a QObject: making one is a use of Qt that makes the
// calling thread Qt's main thread when there is none yet, which a start-up that may still be
// refused must not do. This reads the ELF note Qt 6.3 and later write
// ("qt-project!", a version header, then CBOR), or the older "QTMETADATA !" block, with plain
// system calls. Only regular files are opened, without blocking on a FIFO.
class PluginMetaData
{
public:
    // Empty meta data when the file cannot be read, is no plug-in, or is one of another major
    // Qt version or of a later minor one than the running Qt.
    explicit PluginMetaData(const QString& path);

    QString interfaceId() const { return m_interfaceId; }
    QStringList keys() const { return m_keys; }

private:
    void readCbor(const char* data, qsizetype size);

    QString m_interfaceId;
    QStringList m_keys;
};

} // namespace Quarel
