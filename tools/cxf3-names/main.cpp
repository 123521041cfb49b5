// cxf3-names FILE: prints the names that the picker's device import reads in a CxF3 exchange
// file, one per line in document order (an empty name is an empty line), so that a file can be
// checked against any other XML tool. A line break or backslash in a name is escaped ("\n", "\r",
// "\\"), so that each name keeps one line; other names print as they are. A refused file prints
// nothing and gives its reason on stderr.

#include "picker/core/CxfNameReader.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

using Quarel::CxfNameReader;

namespace {

constexpr int ExitAccepted = 0;
constexpr int ExitRefused = 1;
constexpr int ExitUsage = 2;

// The name on one line: line feeds, carriage returns and backslashes escaped.
QByteArray escaped(const QString& name)
{
    QByteArray line = name.toUtf8();
    line.replace('\\', "\\\\");
    line.replace('\n', "\\n");
    line.replace('\r', "\\r");
    return line;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("cxf3-names"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Prints the Name of every Object in the CxF3 core namespace of an exchange file, one per line in "
        "document order, as the picker's device import reads them (an empty name is an empty line; line "
        "breaks and backslashes in a name are escaped as \\n, \\r and \\\\)."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("The exchange file."));
    parser.process(application);
    const QStringList arguments = parser.positionalArguments();
    if (arguments.size() != 1) {
        std::fprintf(stderr, "%s\n", qPrintable(parser.helpText()));
        return ExitUsage;
    }

    const CxfNameReader::Result result = CxfNameReader::read(arguments.first());
    if (!result.accepted) {
        std::fprintf(
            stderr, "cxf3-names: %s: %s\n", qPrintable(arguments.first()), qPrintable(result.reason));
        return ExitRefused;
    }
    for (const QString& name : result.names) {
        const QByteArray line = escaped(name) + '\n';
        std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    }
    return std::fflush(stdout) == 0 ? ExitAccepted : ExitRefused;
}
