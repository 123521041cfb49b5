// Saves a palette file's bytes in a child process, as an ordinary user under a file-size limit:
//
//   palette-save-child PATH BYTES_FILE FILE_SIZE_LIMIT
//
// Reads the new bytes from BYTES_FILE; run as root, it then becomes the user "nobody" for good, so
// that folder permissions bind. It ignores SIGXFSZ (a write past the limit fails with EFBIG instead
// of ending the process, as a full disk fails it), sets RLIMIT_FSIZE to FILE_SIZE_LIMIT bytes
// ("none" leaves it unlimited) and saves through PaletteFileWriter::saveBytes. Exit status 0 when
// saved, 1 when not (the reason on standard error), 2 on misuse or a failed set-up.

#include "palette/core/PaletteFileWriter.h"

#include <QFile>
#include <QString>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <grp.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

enum Argument { TargetPath = 1, BytesPath, FileSizeLimit, ArgumentCount };
constexpr int SetUpFailed = 2;
constexpr uid_t NobodyId = 65534;

bool becomeNobody()
{
    if (geteuid() != 0)
        return true;
    return setgroups(0, nullptr) == 0 && setgid(NobodyId) == 0 && setuid(NobodyId) == 0;
}

bool limitFileSize(const char* limit)
{
    if (qstrcmp(limit, "none") == 0)
        return true;
    char* end = nullptr;
    const rlim_t bytes = std::strtoull(limit, &end, 10);
    if (end == limit || *end != '\0')
        return false;
    rlimit file {};
    if (getrlimit(RLIMIT_FSIZE, &file) != 0)
        return false;
    file.rlim_cur = bytes;
    return setrlimit(RLIMIT_FSIZE, &file) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != ArgumentCount) {
        std::fprintf(stderr, "usage: %s PATH BYTES_FILE FILE_SIZE_LIMIT\n", argv[0]);
        return SetUpFailed;
    }
    QFile source(QFile::decodeName(argv[BytesPath]));
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[BytesPath]);
        return SetUpFailed;
    }
    const QByteArray bytes = source.readAll();
    source.close();
    if (!becomeNobody() || std::signal(SIGXFSZ, SIG_IGN) == SIG_ERR || !limitFileSize(argv[FileSizeLimit])) {
        std::perror("setting up the child");
        return SetUpFailed;
    }
    QString reason;
    if (Quarel::PaletteFileWriter::saveBytes(QFile::decodeName(argv[TargetPath]), bytes, &reason))
        return 0;
    std::fprintf(stderr, "%s\n", qPrintable(reason));
    return 1;
}
