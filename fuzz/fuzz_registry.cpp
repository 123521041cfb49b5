// libFuzzer target: reads the input as the installer registry file, each "@" standing for a small
// tree made once in a temporary folder ("@/One" holds the application). Lines name folders of that
// tree (up to 12 letters, digits or slashes after "@/"), which the search walks for "Host.app".

#include "installer/Bundle.h"
#include "installer/PinverkSearch.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

namespace {

struct Tree
{
    QTemporaryDir dir;
    QString registry;

    Tree()
    {
        QDir().mkpath(dir.filePath(QStringLiteral("One/Host.app/Contents")));
        QDir().mkpath(dir.filePath(QStringLiteral("Two/a/b/Host.app")));
        QDir().mkpath(dir.filePath(QStringLiteral("Empty")));
        registry = dir.filePath(QStringLiteral("registry"));
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Tree tree;
    QFile file(tree.registry);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    file.write(QByteArray(input).replace('@', tree.dir.path().toUtf8()));
    file.close();

    Quarel::InstallerEnvironment environment;
    environment.registryFile = tree.registry;
    Quarel::PinverkSearch::Rule rule;
    rule.bundleNameRegex = QStringLiteral("Host\\.app");
    rule.registryEntryRegex = QStringLiteral("^Location=(\\Q%1\\E/[A-Za-z0-9/]{0,12})$").arg(tree.dir.path());
    QList<Quarel::PinverkCandidate> candidates;
    Quarel::PinverkSearch(environment).searchRegistry(rule, candidates);
    return 0;
}
