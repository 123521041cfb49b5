// palette-info FILE: reads a palette file the way the picker loads it and prints what it holds.

#include "config/Settings.h"
#include "database/Collection.h"
#include "database/DBManager.h"
#include "extension/FileManager.h"
#include "extension/Global.h"
#include "palette/core/PaletteFileReader.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSharedPointer>
#include <QTextStream>

using namespace Quarel;

namespace {

// Separate exit codes let a script tell a refused file from a wrong call.
constexpr int ExitAccepted = 0;
constexpr int ExitNotAccepted = 1;
constexpr int ExitUsage = 2;

QString collectionName(const QUuid& uuid)
{
    QSharedPointer<DB::Collection> collection;
    // Both tests are needed before the pointer is used; otherwise the uuid stands in for the name,
    // so the chip still gets its line.
    if (DBManager::GetCollectionByUuid(uuid, collection) == DBManager::Success && collection)
        return collection->name;
    return uuid.toString();
}

// A version-2.0 file's phrases are searched with the name orders of the collection the picker shows:
// the user's last used one while it is installed, else the first installed (where start-up puts the
// picker). Nothing is stored.
QUuid collectionShownByThePicker()
{
    Settings::setHostApplicationKey(Global::HostApplicationKey);
    const QList<QUuid> installed = DBManager::GetInstalledCollectionUuidsInOrder();
    const QUuid stored = Settings::uuidOfLastUsedCollection();
    // value(0) gives a null uuid when nothing is installed, where first() must not be called on an
    // empty list.
    return installed.contains(stored) ? stored : installed.value(0);
}

// Prints one line per chip. `replaced` is tested before `found`, so a replaced chip is reported as
// such whether or not it was found; the collection and entry are read only for a chip that passes
// both tests.
void printChip(QTextStream& out, const PaletteFileReader::Chip& chip)
{
    out << "  row " << chip.cell.y() << ", column " << chip.cell.x() << ": ";
    if (chip.replaced) {
        out << "replaced by a later chip (" << chip.reference << ")\n";
        return;
    }
    if (!chip.found) {
        out << "not found (" << chip.reference << ")\n";
        return;
    }
    out << collectionName(chip.item.collection) << " : " << chip.entry.code;
    if (!chip.entry.name(0).isEmpty())
        out << " - " << chip.entry.name(0);
    out << " (" << chip.item.toString() << ")\n";
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("palette-info"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Reads a palette file as the picker loads it and prints its version, system, description and the "
        "chips it finds in the installed collections."));
    parser.addHelpOption();
    const QCommandLineOption dataOption(QStringLiteral("data"),
        QStringLiteral("Folder whose Contents/Resources holds the collections."), QStringLiteral("folder"));
    parser.addOption(dataOption);
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("The palette file."));
    // process() ends the program itself on --help or an unknown option, so the lines below see
    // valid options only.
    parser.process(application);

    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList files = parser.positionalArguments();
    // Exactly one file is taken; none or several print the help to stderr, which keeps stdout for
    // the contents of an accepted file.
    if (files.size() != 1) {
        err << parser.helpText();
        return ExitUsage;
    }
    const QString path = files.first();

    // Set ahead of the DBManager calls below, which look for the collections.
    DBManager::s_preferredLookupFolder
        = parser.isSet(dataOption) ? parser.value(dataOption) : FileManager::getPluginAppDataPath();
    // Only a message: the file is still read, and the exit code depends on the reader alone.
    if (DBManager::HasInstalledCollections() != DBManager::CollectionsInstalled)
        err << "palette-info: no collections installed in " << DBManager::s_preferredLookupFolder << "\n";
    // Has to come before read(), because the phrases of a version-2.0 file are searched with this
    // collection's name orders.
    DBManager::selectedCollectionChanged(collectionShownByThePicker());

    const PaletteFileReader::Result result = PaletteFileReader::read(path);
    if (result.outcome != PaletteFileReader::Outcome::Accepted) {
        err << "palette-info: " << path << ": " << result.reason << "\n";
        return ExitNotAccepted;
    }
    out << "version: " << result.version << "\n";
    out << "system: " << result.system << "\n";
    out << "description: " << result.description << "\n";
    out << "chips:\n";
    for (const PaletteFileReader::Chip& chip : result.chips)
        printChip(out, chip);
    return ExitAccepted;
}
