/*
 * Writes shell scripts with ScriptWriter into temporary folders, runs them with /bin/sh and
 * compares the output byte for byte. The scripts print one folder path, so the paths are chosen to
 * trip quoting, echo options and printf formats. The other tests check that a write replaces a
 * link standing at the name, refuses names that are not plain file names, and leaves no temporary
 * file when it fails.
 */
#include "installer/ScriptWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using Quarel::ScriptWriter;

namespace {
// Standard error is appended to the output, so a complaint of the shell also breaks the exact
// comparison. The script is passed to sh as an argument, so its execute bits are not needed here.
QByteArray runWithSh(const QString& script, const QString& workingFolder)
{
    QProcess sh;
    sh.setWorkingDirectory(workingFolder);
    sh.start(QStringLiteral("/bin/sh"), { script });
    sh.waitForFinished();
    return sh.readAllStandardOutput() + sh.readAllStandardError();
}

// Hidden and system entries are listed too, so a leftover temporary file shows whatever its name.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}
} // namespace

class TestScriptWriter : public QObject
{
    Q_OBJECT
private slots:
    void printsTheFolderExactly_data();
    void printsTheFolderExactly();
    void replacesAPlantedSymlink();
    void invalidNamesWriteNothing_data();
    void invalidNamesWriteNothing();
    void failureLeavesNoTemporaryFile();
};

void TestScriptWriter::printsTheFolderExactly_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("spaces") << "/Applications/Host 2024";
    QTest::newRow("single quotes") << "/Apps/It's 'quoted'";
    QTest::newRow("double quotes and dollar") << "/Apps/\"$HOME\" ${x} `id`";
    QTest::newRow("backslashes") << "/Apps/back\\slash\\n\\\\";
    QTest::newRow("-n") << "-n";
    // An echo that obeys \c would cut the output, line feed included.
    QTest::newRow("-e with escapes") << "-e \\c";
    // If the shell ran this, touch would leave a file named pwned in the working folder and the
    // entry list would differ.
    QTest::newRow("command substitution") << "/Apps/$(touch pwned)";
    QTest::newRow("percent") << "/Apps/100%s %d";
    QTest::newRow("non-ASCII") << QString::fromUtf8("/Applications/Grün 漢字 ✓");
    QTest::newRow("line feed") << "/Apps/two\nlines";
}

void TestScriptWriter::printsTheFolderExactly()
{
    QFETCH(QString, folder);
    QTemporaryDir dir;
    QString error;
    QVERIFY2(
        ScriptWriter::write(dir.path(), "print_folder.sh", ScriptWriter::printFolderScript(folder), &error),
        qPrintable(error));
    const QString script = dir.filePath("print_folder.sh");
    QCOMPARE(runWithSh(script, dir.path()), folder.toUtf8() + '\n');
    // Qt gives owner, user, group and other one hex digit each; the flags add up to 0x7755, mode
    // 755.
    QCOMPARE(QFileInfo(script).permissions() & 0x7777,
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser | QFile::WriteUser
            | QFile::ExeUser | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    QCOMPARE(entries(dir.path()), QStringList { "print_folder.sh" }); // nothing ran, nothing left over
    QVERIFY(ScriptWriter::printFolderScript(folder).startsWith("#!/bin/sh\n"));
    QVERIFY(ScriptWriter::printFolderScript(folder).endsWith("\n"));
}

void TestScriptWriter::replacesAPlantedSymlink()
{
    QTemporaryDir dir;
    const QString target = dir.filePath("victim");
    QFile victim(target);
    QVERIFY(victim.open(QIODevice::WriteOnly));
    victim.write("precious");
    victim.close();
    QDir(dir.path()).mkdir("scripts");
    const QString script = dir.filePath("scripts/host_path.sh");
    QVERIFY(QFile::link(target, script));

    QVERIFY(ScriptWriter::write(
        dir.filePath("scripts"), "host_path.sh", ScriptWriter::printFolderScript("/x"), nullptr));
    // The link itself is gone; had the write followed it, the file victim would hold the script.
    QVERIFY(!QFileInfo(script).isSymLink());
    QCOMPARE(runWithSh(script, dir.path()), QByteArray("/x\n"));
    QVERIFY(victim.open(QIODevice::ReadOnly));
    QCOMPARE(victim.readAll(), QByteArray("precious"));
}

void TestScriptWriter::invalidNamesWriteNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << "";
    QTest::newRow(".") << ".";
    QTest::newRow("..") << "..";
    QTest::newRow("slash") << "sub/host_path.sh";
    QTest::newRow("climbing") << "../host_path.sh";
    QTest::newRow("absolute") << "/etc/host_path.sh";
    // The length is given because the text would otherwise end at the NUL: 4 + 1 + 7 = 12
    // characters.
    QTest::newRow("NUL") << QString::fromUtf8("host\0path.sh", 12);
}

void TestScriptWriter::invalidNamesWriteNothing()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("scripts");
    // sub exists, so the name with a slash fails for the name and not for a missing folder.
    QDir(dir.path()).mkdir("scripts/sub");
    QString error;
    QVERIFY(!ScriptWriter::isValidName(name));
    QVERIFY(!ScriptWriter::write(dir.filePath("scripts"), name, "#!/bin/sh\n", &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(entries(dir.path()), QStringList { "scripts" });
    QCOMPARE(entries(dir.filePath("scripts")), QStringList { "sub" });
    QVERIFY(entries(dir.filePath("scripts/sub")).isEmpty());
}

void TestScriptWriter::failureLeavesNoTemporaryFile()
{
    QTemporaryDir dir;
    QString error;
    QVERIFY(!ScriptWriter::write(dir.filePath("missing"), "host_path.sh", "#!/bin/sh\n", &error));
    QVERIFY(!error.isEmpty());

    // The final name is a folder: the rename fails and the temporary file goes.
    QDir(dir.path()).mkdir("host_path.sh");
    QVERIFY(!ScriptWriter::write(dir.path(), "host_path.sh", "#!/bin/sh\n", &error));
    // Shows that the write got as far as the rename, so the empty-handed folder check below covers
    // the temporary file.
    QVERIFY(error.contains("rename"));
    QCOMPARE(entries(dir.path()), QStringList { "host_path.sh" });
    QVERIFY(QFileInfo(dir.filePath("host_path.sh")).isDir());
}

QTEST_GUILESS_MAIN(TestScriptWriter)
#include "tst_scriptwriter.moc"
