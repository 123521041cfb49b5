// libFuzzer target: reads the input as the installer registry file. Its lines name folders (up to 12
// letters, digits or slashes, relative to a small tree made once in a temporary folder, where "One"
// holds the application) that the search walks for "Host.app".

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
        QDir::setCurrent(dir.path());
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Tree tree;
    QFile file(tree.registry);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    file.close();

    Quarel::InstallerEnvironment environment;
    environment.registryFile = tree.registry;
    Quarel::PinverkSearch::Rule rule;
    rule.bundleNameRegex = QStringLiteral("Host\\.app");
    rule.registryEntryRegex = QStringLiteral("^Location=([A-Za-z0-9/]{1,12})$");
    QList<Quarel::PinverkCandidate> candidates;
    Quarel::PinverkSearch(environment).searchRegistry(rule, candidates);
    return 0;
}
