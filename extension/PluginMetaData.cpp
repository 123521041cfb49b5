#include "extension/PluginMetaData.h"

#include <QByteArray>
#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QFile>
#include <QVersionNumber>

#include <elf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace Quarel {

namespace {

// The ELF note Qt writes the meta data into: its name (with the NUL) and type.
constexpr char NoteName[] = "qt-project!";
constexpr Elf64_Word NoteType = 0x74510001;
// The block plug-ins of Qt 6.0 to 6.2 carry instead, before the same header.
constexpr char LegacyMagic[] = { 'Q', 'T', 'M', 'E', 'T', 'A', 'D', 'A', 'T', 'A', ' ', '!' };
// Meta-data version, Qt major version, Qt minor version, architecture; then the CBOR map.
constexpr quint64 VersionHeaderSize = 4;
constexpr int MajorVersionByte = 1;
constexpr int MinorVersionByte = 2;
// Keys of the CBOR map (QtPluginMetaDataKeys) and of the plug-in's own JSON.
constexpr int InterfaceIdKey = 2;
constexpr int MetaDataKey = 4;
const QString KeysName = QStringLiteral("Keys");
constexpr quint64 NoteAlignment = 4;
constexpr quint64 WideNoteAlignment = 8;

#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
constexpr unsigned char NativeElfData = ELFDATA2LSB;
#else
constexpr unsigned char NativeElfData = ELFDATA2MSB;
#endif

quint64 alignedUp(quint64 value, quint64 alignment)
{
    return (value + alignment - 1) / alignment * alignment;
}

// A regular file mapped read-only; every read is checked against its size.
class MappedFile
{
public:
    explicit MappedFile(const QString& path)
    {
        const int fd = open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return;
        struct stat info
        {
        };
        if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
            void* mapped = mmap(nullptr, size_t(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (mapped != MAP_FAILED) {
                m_data = static_cast<const char*>(mapped);
                m_size = quint64(info.st_size);
            }
        }
        close(fd);
    }
    ~MappedFile()
    {
        if (m_data)
            munmap(const_cast<char*>(m_data), size_t(m_size));
    }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    quint64 size() const { return m_size; }
    // The `count` bytes at `offset`; null unless all of them lie in the file.
    const char* at(quint64 offset, quint64 count) const
    {
        if (!m_data || offset > m_size || count > m_size - offset)
            return nullptr;
        return m_data + offset;
    }
    template <typename T> bool read(quint64 offset, T* value) const
    {
        const char* bytes = at(offset, sizeof(T));
        if (bytes)
            std::memcpy(value, bytes, sizeof(T));
        return bytes != nullptr;
    }

private:
    const char* m_data = nullptr;
    quint64 m_size = 0;
};

// Offset and size of Qt's note among the notes in [begin, end); size 0 when it is not there.
QPair<quint64, quint64> qtNoteIn(const MappedFile& file, quint64 begin, quint64 end, quint64 alignment)
{
    quint64 position = begin;
    Elf64_Nhdr note {};
    while (position < end && file.read(position, &note)) {
        // The description and the next note start at the alignment after what precedes them.
        const quint64 name = position + sizeof note;
        const quint64 description = position + alignedUp(sizeof note + note.n_namesz, alignment);
        const quint64 next = position + alignedUp(description - position + note.n_descsz, alignment);
        if (next > end)
            break;
        const char* noteName = file.at(name, sizeof NoteName);
        if (note.n_type == NoteType && note.n_namesz == sizeof NoteName && noteName
            && std::memcmp(noteName, NoteName, sizeof NoteName) == 0)
            return { description, note.n_descsz };
        position = next;
    }
    return { 0, 0 };
}

// Offset and size of the version header and meta data in the ELF notes; size 0 when none.
QPair<quint64, quint64> qtNote(const MappedFile& file)
{
    Elf64_Ehdr header {};
    if (!file.read(0, &header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0
        || header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_ident[EI_DATA] != NativeElfData
        || header.e_shentsize != sizeof(Elf64_Shdr))
        return { 0, 0 };
    for (quint64 index = 0; index < header.e_shnum; ++index) {
        Elf64_Shdr section {};
        if (!file.read(header.e_shoff + index * sizeof section, &section))
            break;
        if (section.sh_type != SHT_NOTE || !file.at(section.sh_offset, section.sh_size))
            continue;
        const quint64 alignment
            = section.sh_addralign == WideNoteAlignment ? WideNoteAlignment : NoteAlignment;
        const auto found = qtNoteIn(file, section.sh_offset, section.sh_offset + section.sh_size, alignment);
        if (found.second > 0)
            return found;
    }
    return { 0, 0 };
}

// Offset and size of the version header and meta data after the legacy magic; size 0 when none.
QPair<quint64, quint64> legacyBlock(const MappedFile& file)
{
    const char* begin = file.at(0, file.size());
    if (!begin)
        return { 0, 0 };
    const void* magic = memmem(begin, size_t(file.size()), LegacyMagic, sizeof LegacyMagic);
    if (!magic)
        return { 0, 0 };
    const quint64 offset = quint64(static_cast<const char*>(magic) - begin) + sizeof LegacyMagic;
    return { offset, file.size() - offset };
}

bool compatibleVersion(const char* header)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(header);
    const QVersionNumber running = QVersionNumber::fromString(QLatin1String(qVersion()));
    return bytes[MajorVersionByte] == QT_VERSION_MAJOR && bytes[MinorVersionByte] <= running.minorVersion();
}

} // namespace

PluginMetaData::PluginMetaData(const QString& path)
{
    const MappedFile file(path);
    auto block = qtNote(file);
    if (block.second == 0)
        block = legacyBlock(file);
    const char* header = file.at(block.first, block.second);
    if (!header || block.second <= VersionHeaderSize || !compatibleVersion(header))
        return;
    readCbor(header + VersionHeaderSize, qsizetype(block.second - VersionHeaderSize));
}

void PluginMetaData::readCbor(const char* data, qsizetype size)
{
    // The decoded values own their text: nothing refers to the mapping once it has gone.
    const QCborMap map = QCborValue::fromCbor(QByteArray::fromRawData(data, size)).toMap();
    m_interfaceId = map.value(InterfaceIdKey).toString();
    for (const QCborValue& key : map.value(MetaDataKey).toMap().value(KeysName).toArray())
        m_keys.append(key.toString());
}

} // namespace Quarel
