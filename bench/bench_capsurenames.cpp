// The device import on the demo collection: an exchange file of 100,000 distinct names (the demo
// chips' codes and names, the rest found nowhere) read and looked up, beside the lookup one name at a
// time; then files under the reader's caps that libxml2 2.9 would spend far more on than their size
// (each read in a process of its own: milliseconds and the growth of its peak memory), and the
// look-up of the longest name such a file holds. Medians;
// prints figures beside the one-by-one lookup and beside their goals, and checks nothing.

#include "bench/BenchStartUp.h"
#include "bench/BenchTiming.h"
#include "database/ColorPage.h"
#include "database/DBManager.h"
#include "inc/OutsideFileLimits.h"
#include "picker/core/CapsureCandidates.h"
#include "picker/core/CxfNameReader.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Quarel;

namespace {

constexpr int NameCount = 100000;
constexpr int Runs = 5;
constexpr int OneByOneNames = 2000;
constexpr double LookupGoalMs = 2000;
constexpr double HostileGoalMs = 1000;
const QByteArray Core = QByteArrayLiteral("http://colorexchangeformat.com/CxF3-core");

// The codes and first names of the demo chips (cards numbered from 1), then made-up names,
// NameCount in all.
QStringList exchangeNames()
{
    QStringList names;
    for (const QUuid& collection : DBManager::GetInstalledCollectionUuidsInOrder()) {
        DB::ColorPage card;
        for (int pageIndex = 1;
             DBManager::GetColorPageByIndex(collection, pageIndex, card) == DBManager::Success; ++pageIndex) {
            for (const DB::ColorEntry& chip : qAsConst(card.chips)) {
                names << chip.code;
                if (!chip.name(0).isEmpty())
                    names << chip.name(0);
            }
        }
    }
    names.removeDuplicates();
    for (int i = 0; names.size() < NameCount; ++i)
        names << QStringLiteral("Measured %1").arg(i);
    return names;
}

QByteArray exchangeFile(const QStringList& names)
{
    QByteArray objects;
    for (const QString& name : names)
        objects += "<cc:Object ObjectType=\"Standard\" Name=\"" + name.toHtmlEscaped().toUtf8() + "\"/>\n";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<cc:CxF xmlns:cc=\"" + Core
        + "\"><cc:Resources><cc:ObjectCollection>\n" + objects
        + "</cc:ObjectCollection></cc:Resources></cc:CxF>\n";
}

// Reads the bytes in a child process: milliseconds, and how far the child's peak memory grew above
// what it had before (kilobytes).
void readInChild(const char* label, const QByteArray& bytes)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return;
    const pid_t child = fork();
    if (child == 0) {
        rusage before {};
        getrusage(RUSAGE_SELF, &before);
        const double ms = Bench::millisecondsOf([&] { CxfNameReader::readBytes(bytes); });
        rusage after {};
        getrusage(RUSAGE_SELF, &after);
        const double result[2] = { ms, double(after.ru_maxrss - before.ru_maxrss) };
        write(pipeEnds[1], result, sizeof result);
        _exit(0);
    }
    close(pipeEnds[1]);
    double result[2] = { -1, -1 };
    read(pipeEnds[0], result, sizeof result);
    close(pipeEnds[0]);
    waitpid(child, nullptr, 0);
    std::printf("  %-58s %9.0f KB %8.1f ms (goal under %.0f ms), grew %.0f MB\n", label,
        bytes.size() / 1024.0, result[0], HostileGoalMs, result[1] / 1024);
}

void hostileFiles()
{
    std::printf("Files under the caps (%lld bytes, %d names):\n", OutsideFileLimits::ExchangeFileBytes,
        OutsideFileLimits::ExchangeNames);
    const QByteArray open = "<cc:CxF xmlns:cc=\"" + Core + "\">";
    const QByteArray close = "</cc:CxF>";
    const qsizetype room = OutsideFileLimits::ExchangeFileBytes - open.size() - close.size() - 4096;

    const QByteArray references = QByteArray("&big;").repeated(4000);
    readInChild("a Name of 4,000 references to a 10,000-character entity",
        "<!DOCTYPE cc:CxF [ <!ENTITY big \"" + QByteArray(10000, 'x') + "\"> ]>" + open
            + "<cc:Object Name=\"x" + references + "\"/>" + close);
    readInChild("empty elements up to the file cap", open + QByteArray("<a/>").repeated(room / 4) + close);
    QByteArray measured;
    for (int i = 0; measured.size() < room - 400; ++i)
        measured += "<cc:Object Name=\"Measured " + QByteArray::number(i) + "\"><cc:Spectrum>"
            + QByteArray("0.4321 ").repeated(36) + "</cc:Spectrum></cc:Object>\n";
    readInChild("objects with spectra up to the file cap", open + measured + close);
    QByteArray tag = "<cc:Object";
    for (int i = 0; i < 255; ++i)
        tag += " a" + QByteArray::number(i) + "=''";
    tag += "/>";
    readInChild("tags of 255 attributes up to the file cap", open + tag.repeated(room / tag.size()) + close);
    QByteArray elements;
    for (int i = 0; elements.size() < room; ++i)
        elements += "<e" + QByteArray::number(i) + "/>";
    readInChild("distinct element names up to the file cap (refused)", open + elements + close);
    readInChild("one text up to the file cap", open + "<t>" + QByteArray(room, 't') + "</t>" + close);
    QByteArray prefixes;
    for (int i = 0; i < 256; ++i)
        prefixes += " xmlns:p" + QByteArray::number(i) + "='urn:p'";
    const QByteArray nested = ("<g" + prefixes + ">").repeated(250);
    readInChild("250 tags of 256 namespaces, then empty elements (refused)",
        open + nested + QByteArray("<a/>").repeated((room - nested.size()) / 4) + close);
    readInChild("elements of an undeclared prefix, to the cap (refused)",
        open + QByteArray("<u:a/>").repeated(room / 6) + close);
    readInChild(
        "one Name up to the file cap", open + "<cc:Object Name=\"" + QByteArray(room, 'n') + "\"/>" + close);
}

// The look-up of a name as long as a file allows, beside a short one.
void longNameLookup()
{
    const QStringList names { QString(9999700, QLatin1Char('n')), QStringLiteral("Lagoon 2C") };
    int offered = 0;
    const double ms = Bench::millisecondsOf([&] { offered = CapsureCandidates::find(names).size(); });
    std::printf("A name of 9,999,700 characters and a demo chip's name looked up: %.1f ms (%d chips "
                "offered)\n",
        ms, offered);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QTemporaryDir settings;
    if (!startOnDemoCollections(QStringLiteral(BENCH_DEMO_DATA_DIR), settings))
        return 1;
    std::printf("bench_capsurenames (%s build)\n", BENCH_BUILD_TYPE);
    const QStringList names = exchangeNames();
    const QByteArray file = exchangeFile(names);
    CxfNameReader::Result read;
    const double readMs = Bench::medianMilliseconds(Runs, [&] { read = CxfNameReader::readBytes(file); });
    if (!read.accepted || read.names.size() != NameCount) {
        std::fprintf(stderr, "the exchange file was not read: %s\n", qPrintable(read.reason));
        return 1;
    }
    int offered = 0;
    const double lookupMs
        = Bench::medianMilliseconds(Runs, [&] { offered = CapsureCandidates::find(read.names).size(); });
    QVector<DB::ColorEntry> found;
    const double oneByOneMs = Bench::millisecondsOf([&] {
        for (int i = 0; i < OneByOneNames; ++i)
            DBManager::SearchForCapsureColorEntries(names.at(i), found);
    });
    std::printf("%d distinct names (%d chips offered), exchange file of %lld KB:\n", NameCount, offered,
        qint64(file.size() / 1024));
    std::printf("  read %.0f ms, looked up %.0f ms (goal under %.0f ms)\n", readMs, lookupMs, LookupGoalMs);
    std::printf("  one search per name: %.3f ms a name, %.0f ms for all\n", oneByOneMs / OneByOneNames,
        oneByOneMs / OneByOneNames * NameCount);
    hostileFiles();
    longNameLookup();
    return 0;
}
