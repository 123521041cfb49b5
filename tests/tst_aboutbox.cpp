/*
 * Checks the about box against two fixture collections: one that has its texts and logo, and one
 * where keys and a placeholder picture stand in for them. initTestCase runs the global set-up on
 * the fixture's data folder once, before the other slots. Each later slot makes its collection
 * current before it constructs the box, so none depends on the collection an earlier slot left
 * behind.
 */
#include "config/CurrentCollection.h"
#include "extension/Global.h"
#include "picker/AboutBox.h"

#include "support/PickerFixture.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

using namespace Quarel;

class TestAboutBox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void textsOfCurrentCollection();
    void missingTextsShowKeys();
    void layout();
    void returnCloses();

private:
    static QLabel* label(AboutBox& box, int index);

    PickerFixture m_fixture;
};

void TestAboutBox::initTestCase()
{
    QVERIFY(m_fixture.isValid());
    QCOMPARE(Global::InitializePrerequisites(QString(), m_fixture.dataFolder()), 0);
}

// Only direct children count, so labels nested inside other child widgets cannot shift the index.
// An index past the end answers nullptr.
QLabel* TestAboutBox::label(AboutBox& box, int index)
{
    // Children in creation order: logo, title, notice, version.
    return box.findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly).value(index);
}

void TestAboutBox::textsOfCurrentCollection()
{
    CurrentCollection::makeCurrent(PickerFixture::CollectionA);
    AboutBox box(nullptr, QString());
    QCOMPARE(box.windowTitle(), QStringLiteral("About Alpha"));
    QCOMPARE(box.size(), QSize(680, 480));
    QCOMPARE(box.windowModality(), Qt::ApplicationModal);
    QCOMPARE(label(box, 0)->pixmap().size(), QSize(100, 40));
    QCOMPARE(label(box, 0)->pixmap().toImage().pixelColor(50, 20), QColor(0, 200, 0));
    QCOMPARE(label(box, 1)->text(), QStringLiteral("Alpha main"));
    QVERIFY(label(box, 1)->font().bold());
    QCOMPARE(label(box, 2)->text(), QStringLiteral("Alpha notice"));
    // Pointers of 8 bytes give "64bit", pointers of 4 bytes "32bit".
    QCOMPARE(label(box, 3)->text(), QStringLiteral("Release 4.0.0 (%1bit)").arg(QT_POINTER_SIZE * 8));
    QVERIFY(!label(box, 3)->text().contains(QLatin1String("engine")));
    QVERIFY(box.findChild<QTextEdit*>()->toPlainText().contains(QLatin1String("Alpha licence")));
    QVERIFY(box.findChild<QTextEdit*>()->isReadOnly());
    const auto buttons = box.findChildren<QPushButton*>();
    QCOMPARE(buttons.size(), 2);
    QCOMPARE(buttons.at(0)->text(), QStringLiteral("Qt licence"));
    QCOMPARE(buttons.at(1)->text(), QStringLiteral("Shut"));
    // The captions differ in length, so equal widths show that the buttons are not each fitted to
    // their own text.
    QCOMPARE(buttons.at(0)->width(), buttons.at(1)->width());
}

void TestAboutBox::missingTextsShowKeys()
{
    CurrentCollection::makeCurrent(PickerFixture::CollectionB);
    AboutBox box(nullptr, QString());
    QCOMPARE(box.windowTitle(), QStringLiteral("aboutbox.caption"));
    QCOMPARE(label(box, 1)->text(), QStringLiteral("aboutbox.main"));
    // Measured with the label's own font, so the expected width follows the font in use instead of
    // a fixed number.
    QCOMPARE(label(box, 1)->width(), QFontMetrics(label(box, 1)->font()).horizontalAdvance("aboutbox.main"));
    QCOMPARE(
        label(box, 3)->text(), QStringLiteral("aboutbox.version 4.0.0 (%1bit)").arg(QT_POINTER_SIZE * 8));
    QCOMPARE(box.findChildren<QPushButton*>().at(1)->text(), QStringLiteral("aboutbox.close.button"));
    // No logo: the white 128 x 64 placeholder with its red frame.
    const QImage logo = label(box, 0)->pixmap().toImage();
    QCOMPARE(logo.size(), QSize(128, 64));
    // One pixel in from the corner lies on the frame; (64, 32) is the centre, well inside it.
    QCOMPARE(logo.pixelColor(1, 1), QColor(255, 0, 0));
    QCOMPARE(logo.pixelColor(64, 32), QColor(255, 255, 255));
}

void TestAboutBox::layout()
{
    CurrentCollection::makeCurrent(PickerFixture::CollectionA);
    AboutBox box(nullptr, QString());
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const auto buttons = box.findChildren<QPushButton*>();
    const int buttonHeight = buttons.at(0)->height();
    // The label keeps a place of 128 x 48 although the logo in it is only 100 x 40.
    QCOMPARE(label(box, 0)->geometry(), QRect(16, 16, 128, 48));
    QCOMPARE(label(box, 1)->pos(), QPoint(160, 16));
    QCOMPARE(label(box, 2)->pos(), QPoint(160, 16 + label(box, 1)->height() + 4));
    const QRect licence = box.findChild<QTextEdit*>()->geometry();
    QCOMPARE(licence.left(), 160);
    // QRect::right() is left + width - 1, so a margin of 16 in a box 680 wide gives 680 - 16 - 1 =
    // 663.
    QCOMPARE(licence.right(), 663);
    // The buttons start at 480 - 16 - buttonHeight; a gap of 16 above them and the inclusive
    // bottom() make 33.
    QCOMPARE(licence.bottom(), 480 - 33 - buttonHeight);
    QCOMPARE(buttons.at(0)->pos(), QPoint(160, 480 - 16 - buttonHeight));
    QCOMPARE(buttons.at(1)->geometry().right(), 680 - 17);
    QCOMPARE(buttons.at(1)->y(), buttons.at(0)->y());
}

void TestAboutBox::returnCloses()
{
    CurrentCollection::makeCurrent(PickerFixture::CollectionA);
    AboutBox box(nullptr, QString());
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QSignalSpy accepted(&box, &QDialog::accepted);
    // The key goes to the dialog itself and no button is clicked; the count of 1 also rules out a
    // second accept.
    QTest::keyClick(&box, Qt::Key_Return);
    QCOMPARE(accepted.count(), 1);
    QVERIFY(!box.isVisible());
}

QTEST_MAIN(TestAboutBox)
#include "tst_aboutbox.moc"
