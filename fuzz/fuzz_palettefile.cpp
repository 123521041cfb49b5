// Feeds arbitrary bytes to the palette-file reader, against one installed collection so that
// chips of both file versions can be resolved.

#include "database/DBManager.h"
#include "palette/core/PaletteFileReader.h"

#include "collectionbuilder/CollectionBuilder.h"

#include <QCoreApplication>
#include <QDir>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

using namespace Quarel;
using Quarel::Tools::CollectionBuilder;

namespace {

// Collection {a1000000-0000-0000-0000-0000000000a1} (system id "ALPHA-SYS"): card 10 at page
// index 3 with chips 101 ("A-1", row 1) and 102 ("B-2", row 2).
bool installCollection(const QString& root)
{
    // The database goes into Contents/Resources below the root, while the lookup folder set later
    // is the root itself.
    const QString resources = root + QStringLiteral("/Contents/Resources");
    if (!QDir().mkpath(resources))
        return false;
    CollectionBuilder builder(resources + QStringLiteral("/a.db"));
    builder.addSystemWideCollection();
    builder.addCollection(1, QUuid(QStringLiteral("{a1000000-0000-0000-0000-0000000000a1}")),
        QStringLiteral("Alpha"), 1, QStringLiteral("ALPHA-SYS"));
    builder.enableCollection(1);
    CollectionBuilder::Page page;
    page.id = 10;
    page.pageIndex = 3;
    builder.addPage(page);
    // Ties page 10 to collection 1; the rows below name only their page, so they reach the
    // collection through this mapping.
    builder.mapPage(1, 10);
    for (int i = 1; i <= 2; ++i) {
        CollectionBuilder::Row row;
        row.id = 100 + i;
        row.pageId = 10;
        row.rowIndex = i;
        // For i = 2, u'A' + 2 - 1 is 'B', which gives "B-2".
        row.code = QStringLiteral("%1-%2").arg(QChar(u'A' + i - 1)).arg(i);
        builder.addRow(row);
    }
    // The builder's calls are not checked one by one; this single answer decides whether the
    // installation counts as done.
    return builder.isOk();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Both objects are static because they must outlive this function: the inputs run after it
    // returns, and the folder is deleted from disk when its object is destroyed.
    static QCoreApplication application(*argc, *argv);
    static QTemporaryDir folder;
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    // Stops the run at once, since without the collection the inputs would still run but no chip
    // could be resolved.
    if (!folder.isValid() || !installCollection(folder.path()))
        qFatal("cannot install the fuzzing collection");
    // Set before the question below, which is to be answered from this folder.
    DBManager::s_preferredLookupFolder = folder.path();
    if (DBManager::HasInstalledCollections() != DBManager::CollectionsInstalled)
        qFatal("the fuzzing collection is not installed");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const PaletteFileReader::Result result
        = PaletteFileReader::readBytes(QByteArray(reinterpret_cast<const char*>(data), int(size)));
    (void)result.cells();
    return 0;
}
