/*
 * Runs small Unix programs through MeasuredRun::of and checks that output, exit state, peak memory
 * and processor time belong to the child and not to the test process. initTestCase first fills a
 * 200 MB buffer, so a measurement that took in the parent would break the peak limits. The data
 * rows then cover a normal exit, a known memory load and the two time limits.
 */
#include "support/CostAllowance.h"
#include "support/MeasuredRun.h"

#include <QTest>

#include <csignal>

namespace {

constexpr qsizetype MegaByte = 1024 * 1024;
// What the test process holds while it measures: none of it may count for the child.
constexpr qsizetype HeldMegabytes = 200;
const QString Shell = QStringLiteral("/bin/sh");

} // namespace

class TestMeasuredRun : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void measuresTheChildAlone_data();
    void measuresTheChildAlone();

private:
    QByteArray m_held;
};

void TestMeasuredRun::initTestCase()
{
    m_held = QByteArray(HeldMegabytes * MegaByte, 'x'); // filled, so resident
}

void TestMeasuredRun::measuresTheChildAlone_data()
{
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<int>("processorSeconds");
    QTest::addColumn<int>("wallSeconds");
    QTest::addColumn<int>("exitCode"); // -1: ended by `signal`
    QTest::addColumn<int>("signal");
    QTest::addColumn<qint64>("minimumPeakMegabytes");
    QTest::addColumn<qint64>("maximumPeakMegabytes");
    QTest::addColumn<double>("minimumProcessorSeconds");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");

    const int cpu = MeasuredRun::ProcessorSecondsLimit;
    const int wall = MeasuredRun::WallSecondsLimit;
    // This ceiling can expose the parent's 200 MB only while it stays below them, so CostAllowance
    // has to be under 4 (50 * 4 = 200).
    const auto small = qint64(50 * CostAllowance);
    QTest::newRow("a small program, its output and exit code")
        << QStringList { Shell, "-c", "echo out; echo err >&2; exit 3" } << cpu << wall << 3 << 0 << qint64(0)
        << small << 0.0 << QByteArray("out\n") << QByteArray("err\n");
    // dd reads its block whole into memory.
    QTest::newRow("a program holding 64 MB")
        << QStringList { "/bin/dd", "if=/dev/zero", "of=/dev/null", "bs=64M", "count=1", "status=none" }
        << cpu << wall << 0 << 0 << qint64(64) << qint64(HeldMegabytes) << 0.0 << QByteArray()
        << QByteArray();
    // The busy loop burns its one second, and the 0.5 minimum shows that the time was counted
    // although a signal ended the child.
    QTest::newRow("past its processor time")
        << QStringList { Shell, "-c", "while :; do :; done" } << 1 << wall << -1 << int(SIGXCPU) << qint64(0)
        << small << 0.5 << QByteArray() << QByteArray();
    // sleep uses hardly any processor time, so it is the wall-clock limit of one second that ends
    // it.
    QTest::newRow("past its wall-clock time")
        << QStringList { "/bin/sleep", "30" } << cpu << 1 << -1 << int(SIGALRM) << qint64(0) << small << 0.0
        << QByteArray() << QByteArray();
}

void TestMeasuredRun::measuresTheChildAlone()
{
    QFETCH(QStringList, command);
    QFETCH(int, processorSeconds);
    QFETCH(int, wallSeconds);
    QFETCH(int, exitCode);
    QFETCH(int, signal);
    QFETCH(qint64, minimumPeakMegabytes);
    QFETCH(qint64, maximumPeakMegabytes);
    QFETCH(double, minimumProcessorSeconds);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);

    const MeasuredRun run = MeasuredRun::of(command.first(), command.mid(1),
        QProcessEnvironment::systemEnvironment(), processorSeconds, wallSeconds);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.signal, signal);
    // A row with signal 0 must end by a normal exit; a signalled one must not count as exited.
    QCOMPARE(run.exited, signal == 0);
    // Integer division rounds down: 65536 KB gives 64, but 65535 KB gives 63 and fails the 64 MB
    // row.
    const qint64 peak = run.peakKilobytes * 1024 / MegaByte;
    QVERIFY2(peak >= minimumPeakMegabytes && peak <= maximumPeakMegabytes,
        qPrintable(QStringLiteral("peak %1 MB").arg(peak)));
    QVERIFY2(
        run.processorSeconds >= minimumProcessorSeconds, qPrintable(QString::number(run.processorSeconds)));
    QCOMPARE(run.out, out);
    QCOMPARE(run.err, err);
}

QTEST_GUILESS_MAIN(TestMeasuredRun)
#include "tst_measuredrun.moc"
