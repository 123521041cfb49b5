#include "config/CurrentCollection.h"
#include "extension/Global.h"
#include "picker/AboutBox.h"
#include "picker/SKUPluginMainWindow.h"

#include "support/PickerFixture.h"

#include <QTest>

#include <functional>
#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's allocator replaces malloc's bookkeeping (GCC ships no header for it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

using namespace Quarel;

namespace {

constexpr int WarmUpDialogs = 5;
// 200 dialogs may grow the heap by less than 1 MB; picker dialogs are slow to build,
// so fewer of them get a proportional share (a copied window icon costs 25-40 kB each).
constexpr int AboutBoxes = 200;
constexpr int PickerDialogs = 50;
constexpr qint64 HeapGrowthLimitPerDialog = 1024 * 1024 / 200;

// Bytes the allocator has handed out and not taken back.
qint64 heapInUse()
{
#if defined(__SANITIZE_ADDRESS__)
    return qint64(__sanitizer_get_current_allocated_bytes());
#else
    return qint64(mallinfo2().uordblks);
#endif
}

} // namespace

// Dialogs opened one after another in one process: the heap stays flat. Runs on a
// private X server: only a real platform window renders the window icon.
class TestDialogHeap : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void aboutBoxes();
    void pickerDialogs();

private:
    static void showAndClose(QDialog* dialog);
    static void expectFlatHeap(int dialogs, const std::function<QDialog*()>& create);

    PickerFixture m_fixture;
};

void TestDialogHeap::initTestCase()
{
    QVERIFY(m_fixture.isValid());
    QCOMPARE(Global::InitializePrerequisites(QString(), m_fixture.dataFolder()), 0);
    CurrentCollection::makeCurrent(PickerFixture::CollectionA);
}

void TestDialogHeap::showAndClose(QDialog* dialog)
{
    dialog->show(); // the platform window renders the icon as it is created
    QCoreApplication::processEvents();
    dialog->close();
    delete dialog;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void TestDialogHeap::expectFlatHeap(int dialogs, const std::function<QDialog*()>& create)
{
    for (int i = 0; i < WarmUpDialogs; ++i)
        showAndClose(create());
    const qint64 before = heapInUse();
    for (int i = 0; i < dialogs; ++i)
        showAndClose(create());
    const qint64 growth = heapInUse() - before;
    QVERIFY2(
        growth < dialogs * HeapGrowthLimitPerDialog, qPrintable(QStringLiteral("%1 bytes more").arg(growth)));
}

void TestDialogHeap::aboutBoxes()
{
    expectFlatHeap(AboutBoxes, [] { return Global::aboutBox(nullptr, QString()); });
}

void TestDialogHeap::pickerDialogs()
{
    expectFlatHeap(PickerDialogs, [] { return new SKUPluginMainWindow(nullptr, nullptr); });
}

QTEST_MAIN(TestDialogHeap)
#include "tst_dialogheap.moc"
