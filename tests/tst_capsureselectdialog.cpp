/*
 * Exercises a dialog that offers measured colours in a combo box, shows the chosen one in a swatch
 * and hands it back through selectedEntry(). The fixture is started once, before the other tests
 * run, because they build their candidates from its chips. The cases then follow the dialog's
 * life: which items the candidates become, what is chosen at construction, how a change of item
 * reaches the swatch and the result, and which keys close it. Widgets are found by type with
 * findChild, and colours are read from a grabbed image.
 */
#include "config/CurrentCollection.h"
#include "extension/Global.h"
#include "palette/CapsureSelectDialog.h"
#include "widgets/TaskButton.h"

#include "support/CapsureFixture.h"
#include "support/PixelChecks.h"

#include <QComboBox>
#include <QLabel>
#include <QTest>

using namespace Quarel;

namespace {

// At 320 x 200 with font height F and combo box hint height M:
//
//   y 20          combo box, x 48..271, M + 2 high
//   y M + 33      swatch, x 48..271, down to 200 - F - 54
//   y 200 - F - 42  OK, x 120..199, 22 high
//   y 200 - F - 8   instruction strip, x -1..320
//
// on a grey (123, 123, 123) background.
const QColor Grey(123, 123, 123);
constexpr qint64 UnknownCollectionId = 99;

DB::ColorEntry entry(qint64 id)
{
    const CapsureFixture::Chip chip = CapsureFixture::chip(id);
    DB::ColorEntry entry;
    entry.id = chip.id;
    entry.collectionId = chip.collectionId;
    entry.pageId = chip.pageId;
    entry.rowIndex = chip.rowIndex;
    entry.code = chip.code;
    entry.names = QStringList { chip.name };
    entry.red = chip.colour.red();
    entry.green = chip.colour.green();
    entry.blue = chip.colour.blue();
    return entry;
}

// A chip of a collection that is not installed.
DB::ColorEntry stray()
{
    // Keeps the page, row, name and colour of chip 101, so that only the id, the collection and
    // the code set it apart from an ordinary candidate.
    DB::ColorEntry chip = entry(101);
    chip.id = 901;
    chip.collectionId = UnknownCollectionId;
    chip.code = QStringLiteral("ZZ-1");
    return chip;
}

QStringList itemTexts(const QComboBox* box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

QList<qint64> itemIds(const QComboBox* box)
{
    QList<qint64> ids;
    for (int i = 0; i < box->count(); ++i)
        ids << box->itemData(i, Qt::UserRole).toLongLong();
    return ids;
}

QColor swatchColour(CapsureSelectDialog& dialog)
{
    const QImage image = grabbed(dialog);
    // Finds the row from the combo box, as its height depends on the style. With M = 20 the box
    // covers y 20..41, so y 61 is read, eight rows below the swatch's first row at 53.
    return image.pixelColor(160, dialog.findChild<QComboBox*>()->geometry().bottom() + 20);
}

} // namespace

// The candidates column travels through QVariant, which needs the type declared. The macro must
// stand outside any namespace, hence the fully qualified name.
Q_DECLARE_METATYPE(QVector<Quarel::DB::ColorEntry>)

class TestCapsureSelectDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void items_data();
    void items();
    void firstItemIsCurrentAtConstruction();
    void noCandidates();
    void changingTheItemChangesTheChoice();
    void keys_data();
    void keys();
    void geometryAndTexts();

private:
    CapsureFixture m_fixture;
};

void TestCapsureSelectDialog::initTestCase()
{
    QVERIFY(m_fixture.isValid());
    QCOMPARE(Global::InitializePrerequisites(QString(), m_fixture.dataFolder()), 0);
    // Alpha is current throughout, yet the rows below also expect chips of Beta to be listed.
    CurrentCollection::makeCurrent(CapsureFixture::Alpha);
}

void TestCapsureSelectDialog::items_data()
{
    QTest::addColumn<QVector<DB::ColorEntry>>("candidates");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<qint64>>("ids");

    // Same id as chip 101 but another code, so the row using it shows that duplicates are
    // recognised by id and not by text.
    DB::ColorEntry sameIdOtherCode = entry(101);
    sameIdOtherCode.code = QStringLiteral("AL-1 again");

    // The ids go in as 102, 101 and must come out that way: items keep the order of the candidates
    // and are not sorted.
    QTest::newRow("one collection: bare codes")
        << QVector<DB::ColorEntry> { entry(102), entry(101) } << QStringList { "AL-2", "AL-1" }
        << QList<qint64> { 102, 101 };
    QTest::newRow("two collections: code and collection name")
        << QVector<DB::ColorEntry> { entry(201), entry(101), entry(103) }
        << QStringList { "BE-1 (Beta)", "AL-1 (Alpha)", "AL-3 (Alpha)" } << QList<qint64> { 201, 101, 103 };
    QTest::newRow("same row id twice: the first only")
        << QVector<DB::ColorEntry> { entry(101), entry(102), sameIdOtherCode }
        << QStringList { "AL-1", "AL-2" } << QList<qint64> { 101, 102 };
    QTest::newRow("unreadable collection beside two readable ones: empty name")
        << QVector<DB::ColorEntry> { entry(101), stray(), entry(201) }
        << QStringList { "AL-1 (Alpha)", "ZZ-1 ()", "BE-1 (Beta)" } << QList<qint64> { 101, 901, 201 };
    // Two collection ids occur here, but just one has a readable name, so the codes stay bare. In
    // the row above two are readable, and even the stray chip then gets its parentheses.
    QTest::newRow("unreadable collection beside one readable one: bare codes")
        << QVector<DB::ColorEntry> { stray(), entry(101) } << QStringList { "ZZ-1", "AL-1" }
        << QList<qint64> { 901, 101 };
}

void TestCapsureSelectDialog::items()
{
    QFETCH(QVector<DB::ColorEntry>, candidates);
    QFETCH(QStringList, texts);
    QFETCH(QList<qint64>, ids);

    CapsureSelectDialog dialog(candidates, nullptr);
    const QComboBox* box = dialog.findChild<QComboBox*>();
    QVERIFY(box);
    QVERIFY(!box->isEditable());
    QCOMPARE(itemTexts(box), texts);
    QCOMPARE(itemIds(box), ids);
}

void TestCapsureSelectDialog::firstItemIsCurrentAtConstruction()
{
    // The higher id comes first, so a dialog that chose the lowest id would fail here.
    CapsureSelectDialog dialog({ entry(103), entry(101) }, nullptr);
    QCOMPARE(dialog.findChild<QComboBox*>()->currentIndex(), 0);
    QVERIFY(dialog.findChild<TaskButton*>()->isEnabled());
    const DB::ColorEntry chosen = dialog.selectedEntry();
    QCOMPARE(chosen.id, qint64(103));
    QCOMPARE(chosen.pageId, qint64(11));
    QCOMPARE(chosen.rowIndex, 3);
    QCOMPARE(chosen.names, QStringList { "Twin" }); // a whole copy, names included
    QVERIFY(colourNear(swatchColour(dialog), CapsureFixture::chip(103).colour, 0));
}

void TestCapsureSelectDialog::noCandidates()
{
    CapsureSelectDialog dialog({}, nullptr);
    QCOMPARE(dialog.findChild<QComboBox*>()->count(), 0);
    QVERIFY(!dialog.findChild<TaskButton*>()->isEnabled());
    // With nothing to choose, the caller gets an entry with id -1, which is how it can tell the
    // case apart.
    QCOMPARE(dialog.selectedEntry().id, qint64(-1));
    QVERIFY(colourNear(swatchColour(dialog), Grey, 0)); // the swatch is transparent
}

void TestCapsureSelectDialog::changingTheItemChangesTheChoice()
{
    CapsureSelectDialog dialog({ entry(201), entry(101) }, nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Changes the index from code, which does not emit activated(), so the choice must follow the
    // index itself and not just a pick by the user.
    dialog.findChild<QComboBox*>()->setCurrentIndex(1);
    QCOMPARE(dialog.selectedEntry().id, qint64(101));
    QVERIFY(colourNear(swatchColour(dialog), CapsureFixture::chip(101).colour, 0));

    QTest::mouseClick(dialog.findChild<TaskButton*>(), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!dialog.isVisible());
    // The choice must outlive the closing, since callers read it after the dialog has been
    // accepted.
    QCOMPARE(dialog.selectedEntry().id, qint64(101));
    QCOMPARE(dialog.selectedEntry().collectionId, qint64(1));
}

void TestCapsureSelectDialog::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("result");
    QTest::newRow("Enter: OK is the default button") << int(Qt::Key_Return) << int(QDialog::Accepted);
    QTest::newRow("Escape rejects") << int(Qt::Key_Escape) << int(QDialog::Rejected);
}

void TestCapsureSelectDialog::keys()
{
    QFETCH(int, key);
    QFETCH(int, result);
    CapsureSelectDialog dialog({ entry(101) }, nullptr);
    // A new QDialog has result 0, which equals Rejected. Starting from -1 makes the result check
    // in the Escape row prove that the key set it.
    dialog.setResult(-1);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The key goes to the dialog and not to the button, so Return can only accept by way of the
    // default button.
    QTest::keyClick(&dialog, Qt::Key(key));
    QCOMPARE(dialog.result(), result);
    QVERIFY(!dialog.isVisible());
}

void TestCapsureSelectDialog::geometryAndTexts()
{
    CapsureSelectDialog dialog({ entry(101) }, nullptr);
    QCOMPARE(dialog.size(), QSize(320, 200));
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Measured colours"));
    // Font and style differ between platforms, so the expected positions are computed from F and
    // M. With F = 16 the swatch ends at y 130, OK starts at 142 and the strip at 176.
    const int f = dialog.fontMetrics().height();
    const QComboBox* box = dialog.findChild<QComboBox*>();
    const int m = box->minimumSizeHint().height();
    QCOMPARE(box->geometry(), QRect(48, 20, 224, m + 2));
    QCOMPARE(dialog.findChild<TaskButton*>()->geometry(), QRect(120, 200 - f - 42, 80, 22));
    QCOMPARE(dialog.findChild<TaskButton*>()->text(), QStringLiteral("OK"));
    const QLabel* label = dialog.findChild<QLabel*>();
    QCOMPARE(label->text(), QStringLiteral("Choose a colour"));
    // One pixel wider than the window on the left, the right and the bottom: x runs from -1 to 320
    // and the last row is y 200, while the window ends at 319 and 199.
    QCOMPARE(label->geometry(), QRect(-1, 200 - f - 8, 322, f + 9));

    const QImage image = grabbed(dialog);
    const QColor red = CapsureFixture::chip(101).colour;
    QCOMPARE_PIXEL(image, 48, m + 33, red); // the swatch's first pixel
    QCOMPARE_PIXEL(image, 271, 200 - f - 54, red); // and its last
    QCOMPARE_PIXEL(image, 47, m + 40, Grey); // left of it
    QCOMPARE_PIXEL(image, 160, 200 - f - 53, Grey); // the gap above the OK button
    QCOMPARE_PIXEL(image, 10, 10, Grey);
}

// Widgets need a QApplication, which this macro creates before it runs the tests.
QTEST_MAIN(TestCapsureSelectDialog)
#include "tst_capsureselectdialog.moc"
