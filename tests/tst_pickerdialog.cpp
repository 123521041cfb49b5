/*
 * Builds the picker window on a plain data record and checks both what the window shows and what
 * it writes back to the record. The collection made current and the record's initial colour feed
 * the window's constructor, so a test that changes either does so before it creates its dialog.
 * Closing the dialog is observed through QDialog's rejected signal together with the record's pick
 * count.
 */
#include "config/CurrentCollection.h"
#include "extension/Global.h"
#include "picker/MainWidget.h"
#include "picker/SKUPickerData.h"
#include "picker/SKUPluginMainWindow.h"
#include "widgets/TaskButton.h"

#include "support/PickerFixture.h"

#include <QSignalSpy>
#include <QTest>

#include <cstring>

using namespace Quarel;

class TestPickerDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void windowAndTexts();
    void missingTextsShowKeys();
    void initialColour_data();
    void initialColour();
    void cancelButtonRejects();
    void escapeRejects();
    void selectWithEmptyPaletteRejects();

private:
    PickerFixture m_fixture;
    // The dialogs get a pointer to this record; as a member it outlives them, since each is a
    // local of a test.
    SKUPickerData m_data {};
};

void TestPickerDialog::initTestCase()
{
    QVERIFY(m_fixture.isValid());
    QCOMPARE(Global::InitializePrerequisites(QString(), m_fixture.dataFolder()), 0);
}

void TestPickerDialog::init()
{
    // Qt Test calls init before each data row as well, so no row of initialColour sees the flag or
    // word of the row before.
    std::memset(&m_data, 0, sizeof m_data);
    CurrentCollection::makeCurrent(PickerFixture::CollectionA);
}

void TestPickerDialog::windowAndTexts()
{
    SKUPluginMainWindow dialog(&m_data, nullptr);
    QCOMPARE(dialog.size(), QSize(800, 600));
    // Equal minimum and maximum sizes mean that the user cannot resize the window.
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    QCOMPARE(dialog.windowModality(), Qt::ApplicationModal);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Alpha Picker"));
    QCOMPARE(dialog.selectButtonId(), 1000);
    QCOMPARE(dialog.cancelButtonId(), 1001);
    MainWidget* widget = dialog.mainWidget();
    QCOMPARE(widget->parentWidget(), &dialog);
    QCOMPARE(Global::g_mainWidget, widget);
    QCOMPARE(widget->taskButton(1000)->text(), QStringLiteral("Take"));
    QCOMPARE(widget->taskButton(1001)->text(), QStringLiteral("Leave"));
    QVERIFY(!widget->taskButton(1000)->isEnabled()); // the palette holds no colour
    // save, load, select, cancel, help from left to right
    QVERIFY(widget->taskButton(1)->x() < widget->taskButton(2)->x());
    QVERIFY(widget->taskButton(2)->x() < widget->taskButton(1000)->x());
    QVERIFY(widget->taskButton(1000)->x() < widget->taskButton(1001)->x());
    QVERIFY(widget->taskButton(1001)->x() < widget->taskButton(3)->x());
}

void TestPickerDialog::missingTextsShowKeys()
{
    CurrentCollection::makeCurrent(PickerFixture::CollectionB);
    SKUPluginMainWindow dialog(&m_data, nullptr);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("color.palette.caption"));
    QCOMPARE(dialog.mainWidget()->taskButton(1000)->text(), QStringLiteral("sketchup.selectcolor.button"));
    QCOMPARE(dialog.mainWidget()->taskButton(1001)->text(), QStringLiteral("common.cancel.button"));
}

void TestPickerDialog::initialColour_data()
{
    QTest::addColumn<int>("hasInitial");
    QTest::addColumn<uint>("word");
    QTest::addColumn<QColor>("colour");
    // The word is all ones, yet transparent is expected: the flag alone decides whether the word
    // counts.
    QTest::newRow("none") << 0 << 0xFFFFFFFFu << QColor(Qt::transparent);
    QTest::newRow("black") << 1 << 0u << QColor(0, 0, 0);
    // Red is the low byte, 0x00, green the next, 0x00, and blue the third, 0xFF. The 0x01 on top
    // must not turn up as alpha.
    QTest::newRow("top byte ignored") << 1 << 0x01FF0000u << QColor(0, 0, 255);
    QTest::newRow("red low byte") << 1 << 0x00336699u << QColor(0x99, 0x66, 0x33);
}

void TestPickerDialog::initialColour()
{
    QFETCH(int, hasInitial);
    QFETCH(uint, word);
    QFETCH(QColor, colour);
    m_data.hasInitialColor = hasInitial;
    m_data.initialColor = word;
    SKUPluginMainWindow dialog(&m_data, nullptr);
    QCOMPARE(dialog.initialColor(), colour);
    QCOMPARE(dialog.initialColor().alpha(), colour.alpha());
}

void TestPickerDialog::cancelButtonRejects()
{
    SKUPluginMainWindow dialog(&m_data, nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Created after the window is up and before the click, so that it counts only what the click
    // causes.
    QSignalSpy rejected(&dialog, &QDialog::rejected);
    QTest::mouseClick(dialog.mainWidget()->taskButton(dialog.cancelButtonId()), Qt::LeftButton);
    QCOMPARE(rejected.count(), 1);
    // A dialog that has not ended also reports Rejected, so the signal count above is the real
    // proof.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(m_data.pickedCount, 0u);
}

void TestPickerDialog::escapeRejects()
{
    SKUPluginMainWindow dialog(&m_data, nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QSignalSpy rejected(&dialog, &QDialog::rejected);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QCOMPARE(rejected.count(), 1);
    QVERIFY(!dialog.isVisible());
}

void TestPickerDialog::selectWithEmptyPaletteRejects()
{
    m_data.pickedCount = 5; // left over from an earlier pick
    SKUPluginMainWindow dialog(&m_data, nullptr);
    QSignalSpy rejected(&dialog, &QDialog::rejected);
    // Called by name because the select button is disabled while the palette is empty. Within one
    // thread the call is direct, so the results can be checked at once.
    QMetaObject::invokeMethod(&dialog, "selectColor");
    QCOMPARE(rejected.count(), 1);
    QCOMPARE(m_data.pickedCount, 0u);
}

QTEST_MAIN(TestPickerDialog)
#include "tst_pickerdialog.moc"
