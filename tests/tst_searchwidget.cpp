/*
 * Runs the search widget in real windows against a small installation of three collections and
 * checks its layout, pixels, typing, completion and roll buttons. initTestCase writes the database
 * once, and init makes Words the current collection before each test, since that choice is global
 * and tests change it. The completion words come from a loader thread after the first paint, so
 * tests wait for the completer instead of reading it at once. FirstLoaderHold stops one loader
 * inside SQLite's file opening to fix the order in which two loaders deliver.
 */
#include "config/CurrentCollection.h"
#include "config/Theme.h"
#include "database/DBManager.h"
#include "extension/Global.h"
#include "picker/SearchWidget.h"
#include "picker/SuggestionLoader.h"
#include "picker/ToUpperCaseValidator.h"
#include "widgets/RollButton.h"

#include "collectionbuilder/CollectionBuilder.h"
#include "support/LookupFolderScope.h"
#include "support/PixelChecks.h"
#include "support/TestCards.h"
#include "support/TestFolder.h"
#include "support/TestImages.h"
#include "support/TestInstallation.h"

#include <QApplication>
#include <QCompleter>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTest>
#include <QThread>

#include <sqlite3.h>

#include <condition_variable>
#include <mutex>

using namespace Quarel;
using Quarel::Tools::CollectionBuilder;

namespace {

// Words: cards "Forest Green" and "Fog" (the completion words); Harbour: a card "Harbour Blue";
// Bare: no cards, so no words.
const QUuid Words(QStringLiteral("{51000000-0000-0000-0000-000000000051}"));
const QUuid Harbour(QStringLiteral("{52000000-0000-0000-0000-000000000052}"));
const QUuid Bare(QStringLiteral("{53000000-0000-0000-0000-000000000053}"));

// Each theme image has a colour of its own, so one pixel tells which image was drawn there.
const QColor GlassColour(0, 200, 0);
const QColor BackwardColour(200, 0, 0);
const QColor BackwardDownColour(100, 0, 0);
const QColor ForwardColour(0, 0, 200);
const QColor ForwardDownColour(0, 0, 100);
const QColor FrameColour(45, 45, 45);
const QColor BackgroundColour(240, 240, 240);

// The words of the completer, in its order.
QStringList completionWords(const SearchWidget& widget)
{
    QStringList words;
    // Without a completer the list is empty, which lets a test poll this while a loader is still
    // at work.
    if (const QCompleter* completer = widget.phraseEdit()->completer()) {
        for (int row = 0; row < completer->model()->rowCount(); ++row)
            words << completer->model()->index(row, 0).data().toString();
    }
    return words;
}

// Holds the first database file that another thread than the one making the hold opens (the
// connection of the first suggestion loader) until released, so that the test decides when that
// loader's words arrive. It is SQLite's default file system layer while it lives, in front of the
// default before it; the layer itself stays in memory, as connections keep a pointer to it.
class FirstLoaderHold
{
public:
    // Must run on the test thread, as the current thread becomes the one that is let through. The
    // flags are reset because the state outlives a hold. Evaluating layer() looks up the former
    // default before the registration makes this layer the default.
    FirstLoaderHold()
    {
        State& state = shared();
        const std::lock_guard<std::mutex> lock(state.mutex);
        state.testThread = QThread::currentThreadId();
        state.armed = true;
        state.holding = false;
        state.released = false;
        sqlite3_vfs_register(&layer(), 1);
    }
    // Releases first, so that no loader stays blocked when the layer stops being the default.
    ~FirstLoaderHold()
    {
        release();
        sqlite3_vfs_unregister(&layer());
    }
    // A copy would share the one state and layer, and its destructor would release and unregister
    // them under the first hold.
    FirstLoaderHold(const FirstLoaderHold&) = delete;
    FirstLoaderHold& operator=(const FirstLoaderHold&) = delete;

    // True only while a loader waits inside heldOpen; the test polls it to know that the loader
    // has got there.
    bool holding() const
    {
        State& state = shared();
        const std::lock_guard<std::mutex> lock(state.mutex);
        return state.holding;
    }

    // Can be called more than once: the destructor repeats it after a test's own call. It also
    // disarms, so with no loader held yet, later opens pass straight through.
    void release()
    {
        State& state = shared();
        const std::lock_guard<std::mutex> lock(state.mutex);
        state.armed = false;
        state.released = true;
        state.changed.notify_all();
    }

private:
    struct State
    {
        std::mutex mutex;
        std::condition_variable changed;
        // Opens on this thread are not held, or the test would block itself and could not release.
        Qt::HANDLE testThread = nullptr;
        bool armed = false;
        bool holding = false;
        bool released = false;
    };

    // Static because SQLite calls heldOpen as a plain function pointer, with no hold object to
    // reach.
    static State& shared()
    {
        static State state;
        return state;
    }

    // Looked up once and kept. A first lookup after the registration would find this layer itself,
    // and heldOpen would call itself without end.
    static sqlite3_vfs* wrapped()
    {
        static sqlite3_vfs* const original = sqlite3_vfs_find(nullptr);
        return original;
    }

    static sqlite3_vfs& layer()
    {
        // A copy of the default layer with a name and an open function of its own. The file object
        // size and the remaining functions stay those of the default, which fits because heldOpen
        // lets the default's open fill in the file object.
        static sqlite3_vfs holding = [] {
            sqlite3_vfs copy = *wrapped();
            copy.zName = "first-loader-hold";
            copy.xOpen = &heldOpen;
            return copy;
        }();
        return holding;
    }

    static int heldOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags)
    {
        State& state = shared();
        // Journals and other side files pass, as do opens on the test thread.
        if ((flags & SQLITE_OPEN_MAIN_DB) != 0 && QThread::currentThreadId() != state.testThread) {
            std::unique_lock<std::mutex> lock(state.mutex);
            if (state.armed) {
                // Disarmed before the wait, so a second loader is not held; Harbour's words can
                // then arrive while the loader of Words waits.
                state.armed = false;
                state.holding = true;
                // The wait gives up the mutex, so holding() and release() can take it; the
                // predicate covers spurious wake-ups.
                state.changed.wait(lock, [&state] { return state.released; });
                state.holding = false;
            }
        }
        // Runs after the lock is gone, and passes the default layer as the first argument rather
        // than this one.
        return wrapped()->xOpen(wrapped(), name, file, flags, outFlags);
    }
};

} // namespace

class TestSearchWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void geometry();
    void painting();
    void validator_data();
    void validator();
    void typingUpperCasesAndKeepsTheCursor();
    void returnEmitsTheTrimmedPhrase_data();
    void returnEmitsTheTrimmedPhrase();
    void escapeClearsAndLeaves();
    void fontFollowsFocus();
    void wordsArriveAfterThePaint();
    void inlineCompletionSelectsTheTail();
    void completerFollowsTheCollection();
    void wordsOfTheCollectionBeforeAreDropped();
    void rollButtonsEmitTheirRolls();
    void heldRollButtonRepeats();
    void missingImagesGiveNoNegativeWidth();

private:
    void showAndFocusLine(SearchWidget& widget);

    TestInstallation m_installation;
};

void TestSearchWidget::initTestCase()
{
    CollectionBuilder builder(m_installation.databasePath(QStringLiteral("a.db")));
    builder.begin();
    TestInstallation::addSystemWide(builder);
    builder.addTheme(0, QLatin1String(Theme::KeyOfSearchWidgetMagnifyingGlassImage),
        encodedPng(QSize(16, 16), GlassColour));
    builder.addTheme(
        0, QLatin1String(Theme::KeyOfRollBackwardNormalImage), encodedPng(QSize(16, 16), BackwardColour));
    builder.addTheme(
        0, QLatin1String(Theme::KeyOfRollBackwardDownImage), encodedPng(QSize(16, 16), BackwardDownColour));
    builder.addTheme(
        0, QLatin1String(Theme::KeyOfRollForwardNormalImage), encodedPng(QSize(16, 16), ForwardColour));
    builder.addTheme(
        0, QLatin1String(Theme::KeyOfRollForwardDownImage), encodedPng(QSize(16, 16), ForwardDownColour));
    const QList<std::tuple<qint64, QUuid, QString>> collections {
        { 1, Words, QStringLiteral("Words") },
        { 2, Harbour, QStringLiteral("Harbour") },
        { 3, Bare, QStringLiteral("Bare") },
    };
    for (const auto& [id, uuid, name] : collections) {
        builder.addCollection(id, uuid, name, int(id));
        builder.enableCollection(id);
        builder.addSetting(id, QStringLiteral("page.name.search.order"), 0);
        builder.addSetting(id, QStringLiteral("row.name.search.order"), 0);
        builder.addText(
            id, QStringLiteral("color.palette.enter.search.text"), QStringLiteral("Find %1").arg(name));
    }
    // Stored as Forest Green, then Fog; the completer lists Fog first, so its order is not that of
    // storing.
    addCard(builder, 1, NewCardId, 1, QStringLiteral("Forest Green"));
    addCard(builder, 1, NewCardId, 2, QStringLiteral("Fog"));
    addCard(builder, 2, NewCardId, 1, QStringLiteral("Harbour Blue"));
    builder.commit();
    QVERIFY2(builder.isOk(), qPrintable(builder.lastError()));
    // Reads the installation just written, so it comes after the commit.
    QCOMPARE(Global::InitializePrerequisites(QString(), m_installation.dataFolder()), 0);
}

void TestSearchWidget::init()
{
    CurrentCollection::makeCurrent(Words);
}

// A line edit gets the keyboard focus only in an active window, so exposure and activation are
// waited for before setFocus.
void TestSearchWidget::showAndFocusLine(SearchWidget& widget)
{
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    widget.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&widget));
    widget.phraseEdit()->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(widget.phraseEdit()->hasFocus());
}

// 16 x 16 glass and roll images in the 210 x 26 strip.
void TestSearchWidget::geometry()
{
    SearchWidget widget(nullptr);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QCOMPARE(widget.sizeHint(), QSize(210, 26));
    QCOMPARE(widget.size(), QSize(210, 26));
    const auto buttons = widget.findChildren<RollButton*>();
    QCOMPARE(buttons.size(), 2);
    // Told apart by direction, so the test does not depend on the order of the children.
    RollButton* backward = buttons.at(0)->direction() == DirectionBackward ? buttons.at(0) : buttons.at(1);
    RollButton* forward = buttons.at(0) == backward ? buttons.at(1) : buttons.at(0);
    // The buttons stand at the right end: 210 - 16 = 194 and 194 - 16 = 178. They are centred in
    // height: (26 - 16) / 2 = 5.
    QCOMPARE(forward->geometry(), QRect(194, 5, 16, 16));
    QCOMPARE(backward->geometry(), QRect(178, 5, 16, 16));
    QCOMPARE(widget.phraseEdit()->geometry().left(), 24);
    // QRect::right() is the last pixel inside, so the line is 163 - 24 + 1 = 140 wide.
    QCOMPARE(widget.phraseEdit()->geometry().right(), 163);
    QCOMPARE(widget.phraseEdit()->placeholderText(), QStringLiteral("Find Words"));
}

void TestSearchWidget::painting()
{
    SearchWidget widget(nullptr);
    QImage background(widget.size(), QImage::Format_RGB32);
    background.fill(BackgroundColour);
    widget.setBackgroundImage(background);
    widget.setPalette(QPalette(BackgroundColour));
    widget.setAutoFillBackground(true);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    const QImage image = grabbed(widget);
    QCOMPARE_PIXEL(image, 14, 12, GlassColour); // glass, x 7..22, y 5..20
    QCOMPARE_PIXEL(image, 1, 13, FrameColour); // sharp frame, left edge
    QCOMPARE_PIXEL(image, 169, 13, FrameColour); // sharp frame, right edge: line's right + 6
    QCOMPARE_PIXEL(image, 173, 13, BackgroundColour); // between the frame and the buttons
    // Inside the button at x 178 to 193; the next point lies in the one at 194 to 209.
    QCOMPARE_PIXEL(image, 185, 13, BackwardColour);
    QCOMPARE_PIXEL(image, 201, 13, ForwardColour);
    QCOMPARE_PIXEL(image, 100, 13, BackgroundColour); // the line shows the background under it
}

void TestSearchWidget::validator_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("expectedCursor");
    QTest::newRow("lower case") << QStringLiteral("abc") << 2 << QStringLiteral("ABC") << 2;
    QTest::newRow("mixed, spaces") << QStringLiteral(" aB c ") << 6 << QStringLiteral(" AB C ") << 6;
    QTest::newRow("umlaut") << QStringLiteral("gr\u00fcn") << 4 << QStringLiteral("GR\u00dcN") << 4;
    // The sharp s becomes two letters, so a cursor behind it moves from 1 to 2; in the next row
    // the growth is after the cursor, which stays at 1.
    QTest::newRow("sharp s before the cursor")
        << QStringLiteral("\u00dfa") << 1 << QStringLiteral("SSA") << 2;
    QTest::newRow("sharp s after the cursor") << QStringLiteral("a\u00df") << 1 << QStringLiteral("ASS") << 1;
    QTest::newRow("empty") << QString() << 0 << QString() << 0;
}

void TestSearchWidget::validator()
{
    QFETCH(QString, input);
    QFETCH(int, cursor);
    ToUpperCaseValidator validator(nullptr);
    // validate() changes both arguments in place, and the checks below read the changed values.
    QCOMPARE(validator.validate(input, cursor), QValidator::Acceptable);
    QTEST(input, "expected");
    QTEST(cursor, "expectedCursor");
}

void TestSearchWidget::typingUpperCasesAndKeepsTheCursor()
{
    CurrentCollection::makeCurrent(Bare); // no completion
    SearchWidget widget(nullptr);
    showAndFocusLine(widget);
    QLineEdit* line = widget.phraseEdit();
    QTest::keyClicks(line, QStringLiteral("stra\u00dfe x"));
    QCOMPARE(line->text(), QStringLiteral("STRASSE X"));
    QTest::keyClick(line, Qt::Key_Home);
    QTest::keyClicks(line, QStringLiteral("\u00df"));
    // With the cursor left at 1 after the sharp s, the text would become SASSTRASSE X.
    QTest::keyClicks(line, QStringLiteral("a"));
    QCOMPARE(line->text(), QStringLiteral("SSASTRASSE X")); // the "a" after both letters
}

void TestSearchWidget::returnEmitsTheTrimmedPhrase_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("phrase");
    QTest::newRow("outer spaces") << QStringLiteral("  deep sea  ") << QStringLiteral("DEEP SEA");
    QTest::newRow("inner spaces stay") << QStringLiteral("a  b") << QStringLiteral("A  B");
    // Blank or empty input still emits the signal once, with an empty phrase.
    QTest::newRow("blank") << QStringLiteral("   ") << QString();
    QTest::newRow("empty") << QString() << QString();
}

void TestSearchWidget::returnEmitsTheTrimmedPhrase()
{
    QFETCH(QString, typed);
    CurrentCollection::makeCurrent(Bare);
    SearchWidget widget(nullptr);
    showAndFocusLine(widget);
    QSignalSpy searched(&widget, &SearchWidget::searchForPhrase);
    QTest::keyClicks(widget.phraseEdit(), typed);
    // Return emits, clears the line and hands the focus to the widget, which brings back the
    // italic font of an empty, unfocused line.
    QTest::keyClick(widget.phraseEdit(), Qt::Key_Return);
    QCOMPARE(searched.count(), 1);
    QTEST(searched.at(0).at(0).toString(), "phrase");
    QVERIFY(widget.phraseEdit()->text().isEmpty());
    QVERIFY(widget.hasFocus());
    QVERIFY(widget.phraseEdit()->font().italic());
}

// Escape clears and leaves the line as Return does, but emits no search.
void TestSearchWidget::escapeClearsAndLeaves()
{
    CurrentCollection::makeCurrent(Bare);
    SearchWidget widget(nullptr);
    showAndFocusLine(widget);
    QSignalSpy searched(&widget, &SearchWidget::searchForPhrase);
    QTest::keyClicks(widget.phraseEdit(), QStringLiteral("ochre"));
    QTest::keyClick(widget.phraseEdit(), Qt::Key_Escape);
    QVERIFY(widget.phraseEdit()->text().isEmpty());
    QVERIFY(widget.hasFocus());
    QCOMPARE(searched.count(), 0);
}

// The line is italic while it is empty and without focus, and upright with focus or text.
void TestSearchWidget::fontFollowsFocus()
{
    CurrentCollection::makeCurrent(Bare);
    SearchWidget widget(nullptr);
    QVERIFY(widget.phraseEdit()->font().italic());
    showAndFocusLine(widget);
    QVERIFY(!widget.phraseEdit()->font().italic());
    QTest::keyClicks(widget.phraseEdit(), QStringLiteral("x"));
    widget.setFocus(Qt::OtherFocusReason);
    QVERIFY(!widget.phraseEdit()->font().italic()); // keeps its text: stays upright
    // Emptied first, so that losing the focus again must switch back to italic.
    widget.phraseEdit()->clear();
    widget.phraseEdit()->setFocus(Qt::OtherFocusReason);
    widget.setFocus(Qt::OtherFocusReason);
    QVERIFY(widget.phraseEdit()->font().italic());
}

// Nothing is read while the widget is being made or before it is painted; once painted, the
// words come from a worker thread and the completer is installed when they arrive.
void TestSearchWidget::wordsArriveAfterThePaint()
{
    SearchWidget widget(nullptr);
    // Gives queued work a chance to run, so the missing completer shows that making the widget
    // starts nothing.
    QCoreApplication::processEvents();
    QVERIFY(!widget.phraseEdit()->completer());
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QTRY_VERIFY(widget.phraseEdit()->completer());
    QCompleter* completer = widget.phraseEdit()->completer();
    QCOMPARE(completer->model()->rowCount(), 2);
    QCOMPARE(completer->model()->index(0, 0).data().toString(), QStringLiteral("Fog"));
    QCOMPARE(completer->model()->index(1, 0).data().toString(), QStringLiteral("Forest Green"));
}

void TestSearchWidget::inlineCompletionSelectsTheTail()
{
    SearchWidget widget(nullptr);
    showAndFocusLine(widget);
    QLineEdit* line = widget.phraseEdit();
    // Typing before the completer is there would complete nothing.
    QTRY_VERIFY(line->completer());
    QCOMPARE(line->completer()->completionMode(), QCompleter::InlineCompletion);
    QTest::keyClicks(line, QStringLiteral("fore"));
    QCOMPARE(line->text(), QStringLiteral("FOREST GREEN"));
    QCOMPARE(line->selectedText(), QStringLiteral("ST GREEN"));
    // The four typed letters stay and the eight added ones, ST GREEN, are selected, so further
    // typing replaces them; Return below still takes all twelve.
    QCOMPARE(line->selectionStart(), 4);
    QSignalSpy searched(&widget, &SearchWidget::searchForPhrase);
    QTest::keyClick(line, Qt::Key_Return);
    QCOMPARE(searched.count(), 1);
    QCOMPARE(searched.at(0).at(0).toString(), QStringLiteral("FOREST GREEN"));
}

// A new collection's words replace the completer (the old one is deleted); a collection
// without words keeps the one before.
void TestSearchWidget::completerFollowsTheCollection()
{
    SearchWidget widget(nullptr);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QTRY_VERIFY(widget.phraseEdit()->completer());
    // QPointer turns null when the completer is deleted, which is what the test waits for.
    QPointer<QCompleter> first = widget.phraseEdit()->completer();
    QCOMPARE(first->model()->rowCount(), 2);

    CurrentCollection::makeCurrent(Harbour);
    widget.selectedCollectionChanged(Harbour);
    QTRY_VERIFY(!first);
    QPointer<QCompleter> second = widget.phraseEdit()->completer();
    QVERIFY(second);
    QCOMPARE(second->model()->index(0, 0).data().toString(), QStringLiteral("Harbour Blue"));
    QCOMPARE(widget.phraseEdit()->placeholderText(), QStringLiteral("Find Harbour"));

    CurrentCollection::makeCurrent(Bare);
    widget.selectedCollectionChanged(Bare);
    QTest::qWait(50); // nothing is read for a collection without words: nothing can arrive
    QCOMPARE(widget.phraseEdit()->completer(), second.data());
    // Replaced completers must not pile up as children of the line.
    QCOMPARE(widget.phraseEdit()->findChildren<QCompleter*>().size(), 1);
}

// Words of the collection before that arrive after the new collection's are dropped: the loader of
// Words is held at the opening of its connection until Harbour's words are installed.
void TestSearchWidget::wordsOfTheCollectionBeforeAreDropped()
{
    SearchWidget widget(nullptr);
    // After the widget, so that a failed check releases the loader before the widget waits for it;
    // the widget starts no loader before it is shown.
    FirstLoaderHold hold;
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QTRY_VERIFY(hold.holding());
    // Fetched before Harbour is chosen, while the held loader is the only one.
    const QPointer<SuggestionLoader> held = widget.findChild<SuggestionLoader*>();
    QVERIFY(held);
    QSignalSpy heldWords(held.data(), &SuggestionLoader::loaded);

    CurrentCollection::makeCurrent(Harbour);
    widget.selectedCollectionChanged(Harbour);
    QTRY_COMPARE(completionWords(widget), QStringList { QStringLiteral("Harbour Blue") });

    hold.release();
    // Deleted once finished, after its words have reached the widget.
    QTRY_VERIFY(!held);
    // The loader did deliver the words of Words, so the unchanged completer shows that the widget
    // dropped them.
    QCOMPARE(heldWords.count(), 1);
    QCOMPARE(heldWords.at(0).at(1).toStringList(), (QStringList { "Fog", "Forest Green" }));
    QCOMPARE(completionWords(widget), QStringList { QStringLiteral("Harbour Blue") });
    QCOMPARE(widget.phraseEdit()->findChildren<QCompleter*>().size(), 1);
}

void TestSearchWidget::rollButtonsEmitTheirRolls()
{
    SearchWidget widget(nullptr);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QSignalSpy rolled(&widget, &SearchWidget::roll);
    for (RollButton* button : widget.findChildren<RollButton*>()) {
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(rolled.count(), 1);
        // takeFirst() empties the spy, so the count of 1 holds for the next button too.
        QCOMPARE(rolled.takeFirst().at(0).value<Direction>(), button->direction());
    }
}

void TestSearchWidget::heldRollButtonRepeats()
{
    SearchWidget widget(nullptr);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    RollButton* forward = nullptr;
    for (RollButton* button : widget.findChildren<RollButton*>())
        if (button->direction() == DirectionForward)
            forward = button;
    QVERIFY(forward && forward->autoRepeat());
    QSignalSpy rolled(&widget, &SearchWidget::roll);
    QTest::mousePress(forward, Qt::LeftButton);
    // One press gives one roll; the second can come only from auto-repeat.
    QTRY_VERIFY_WITH_TIMEOUT(rolled.count() >= 2, 3000);
    QTest::mouseRelease(forward, Qt::LeftButton);
    for (const auto& arguments : rolled)
        QCOMPARE(arguments.at(0).value<Direction>(), DirectionForward);
}

// Without theme images the glass placeholder is as large as the widget (210 x 26) and the roll
// buttons take the placeholder of a new child's size: the line keeps a width of 0.
void TestSearchWidget::missingImagesGiveNoNegativeWidth()
{
    TestFolder bare;
    {
        // The block ends the builder before the widget looks into the folder.
        CollectionBuilder builder(bare.databasePath(QStringLiteral("a.db")));
        builder.addSystemWideCollection();
        builder.addCollection(1, Bare, QStringLiteral("Bare"), 1);
        builder.enableCollection(1);
        QVERIFY(builder.isOk());
    }
    {
        const LookupFolderScope lookup(bare.root());
        SearchWidget widget(nullptr);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        QCOMPARE(widget.phraseEdit()->width(), 0);
        QVERIFY(!grabbed(widget).isNull());
    }
    // The scope has ended, so the lookup is back at the three collections of the installation.
    QCOMPARE(DBManager::GetInstalledCollectionUuidsInOrder().size(), 3);
}

// Windows are shown, so this needs the full QApplication that QTEST_MAIN creates.
QTEST_MAIN(TestSearchWidget)
#include "tst_searchwidget.moc"
