/*
 * Runs a fixed-size search line that sends typed phrases out as searchForPhrase and button clicks
 * as roll. Completion words take a detour: the first paint queues loadSuggestions, which starts a
 * worker thread, and the answer comes back to installSuggestions, where a request number sorts out
 * stale ones. Later collection changes enter that path through prepareForCollection. resizeEvent
 * places the parts, and paintEvent draws around the places it left.
 */
#include "picker/SearchWidget.h"

#include "config/Localizer.h"
#include "config/LocalizerKeys.h"
#include "config/Settings.h"
#include "config/Theme.h"
#include "database/DBManager.h"
#include "picker/SuggestionLoader.h"
#include "picker/ToUpperCaseValidator.h"
#include "widgets/RollButton.h"

#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>

namespace Quarel {

const QSize SearchWidget::s_fixedSize(210, 26);

namespace {

constexpr int GlassLeft = 7;
constexpr int GlassToLineGap = 2;
constexpr int LineToButtonsGap = 15;
constexpr qreal FrameRadius = 7.0;
const QColor SoftFrameColor(45, 45, 45, 96);
const QColor FrameColor(45, 45, 45, 255);
const QColor PhraseColor(255, 255, 255, 255);
// Sample of a tall capital and a descender: the height of the phrase line.
const QString LineHeightSample = QStringLiteral("\u00C1g");

} // namespace

SearchWidget::SearchWidget(QWidget* parent)
    : QWidget(parent)
{
    m_searchPhraseEdit = new QLineEdit(this);
    m_searchPhraseEdit->setFocusPolicy(Qt::StrongFocus);
    m_searchPhraseEdit->setFrame(false);
    m_searchPhraseEdit->setTextMargins(0, 0, 0, 0);
    m_searchPhraseEdit->setValidator(new ToUpperCaseValidator(m_searchPhraseEdit));
    m_searchPhraseEdit->setFont(Theme::italicFont(Theme::FontSizeNormal));

    m_rollBackwardButton = new RollButton(DirectionBackward, this);
    m_rollForwardButton = new RollButton(DirectionForward, this);

    setMinimumSize(s_fixedSize);
    setMaximumSize(s_fixedSize);
    setFixedSize(s_fixedSize);
    // Escape and the focus changes go to the line edit, not to this widget; the filter lets
    // eventFilter see them first.
    m_searchPhraseEdit->installEventFilter(this);

    connect(m_rollForwardButton, &QPushButton::clicked, this, &SearchWidget::rollForwardButtonClicked);
    connect(m_rollBackwardButton, &QPushButton::clicked, this, &SearchWidget::rollBackwardButtonClicked);
    connect(m_searchPhraseEdit, &QLineEdit::returnPressed, this, &SearchWidget::searchPhraseReturnPressed);

    // m_painted is still false here, so this fetches the image and the placeholder but starts no
    // reading.
    prepareForCollection(Settings::uuidOfLastUsedCollection());
}

// A loader still reading has no one to answer: it is waited for (its statement is bounded in time).
SearchWidget::~SearchWidget()
{
    // Loaders are made as direct children, which is how they are found here. Without the wait, the
    // base destructor would delete a QThread that is still running, and Qt aborts the program on
    // that.
    for (SuggestionLoader* loader : findChildren<SuggestionLoader*>(Qt::FindDirectChildrenOnly)) {
        loader->disconnect(this);
        loader->wait();
    }
}

QSize SearchWidget::sizeHint() const
{
    return s_fixedSize;
}

QSize SearchWidget::minimumSizeHint() const
{
    return s_fixedSize;
}

void SearchWidget::prepareForCollection(const QUuid& collection)
{
    m_magnifyingGlassImage
        = Theme::getImageByKey(QLatin1String(Theme::KeyOfSearchWidgetMagnifyingGlassImage), size());
    m_searchPhraseEdit->setPlaceholderText(
        Localizer::getTextByKey(collection, LocalizerKeys::KeyOfColorPaletteSearchText));
    // Before the first paint nothing is read; paintEvent queues that first reading itself.
    if (m_painted)
        loadSuggestions();
}

// A collection without words keeps the completer of the one before; one with words has them
// read on a worker thread.
void SearchWidget::loadSuggestions()
{
    // Counted up before the early return, so that a switch to a collection without words also
    // outdates a reading under way. With request 1 still reading, the switch makes the count 2 and
    // returns; answer 1 then differs from 2 and is dropped.
    const int request = ++m_suggestionRequest;
    // The collection comes from the settings, not from prepareForCollection's argument: the
    // setting must be stored first for the placeholder and the words to belong together.
    const QUuid collection = Settings::uuidOfLastUsedCollection();
    DBManager::SuggestionsQuery query;
    if (!DBManager::HasSearchSuggestions(collection)
        || DBManager::GetSearchSuggestionsQuery(collection, query) != DBManager::Success)
        return;
    auto* loader = new SuggestionLoader(request, query, this);
    // run() emits from the worker thread while this widget lives in the window's thread, so the
    // default connection queues the call and installSuggestions may touch the line edit.
    connect(loader, &SuggestionLoader::loaded, this, &SearchWidget::installSuggestions);
    connect(loader, &QThread::finished, loader, &QObject::deleteLater);
    loader->start();
}

void SearchWidget::installSuggestions(int request, const QStringList& words)
{
    // An empty answer also leaves the present completer in place.
    if (request != m_suggestionRequest || words.isEmpty())
        return;
    auto* completer = new QCompleter(words, m_searchPhraseEdit);
    completer->setCompletionMode(QCompleter::InlineCompletion);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    // The words come sorted without regard to case: completion looks them up by halving.
    completer->setModelSorting(QCompleter::CaseInsensitivelySortedModel);
    // The line edit deletes the completer it replaces when it is the completer's parent.
    m_searchPhraseEdit->setCompleter(completer);
}

void SearchWidget::setBackgroundImage(const QImage& image)
{
    m_backgroundImage = image;
    applyLinePalette();
}

// The line shows the background under it, so that it looks drawn on the window. Applied after
// every resize as well: the background may arrive before the line has its place.
void SearchWidget::applyLinePalette()
{
    QPalette colours = m_searchPhraseEdit->palette();
    // The copy starts at the line's own corner, so the brush continues the background around it.
    // Without a background image the piece is null and the palette keeps its old brushes; only the
    // text colour is set.
    const QPixmap piece = QPixmap::fromImage(m_backgroundImage.copy(m_searchPhraseEdit->geometry()));
    if (!piece.isNull()) {
        colours.setBrush(QPalette::All, QPalette::Window, QBrush(piece));
        colours.setBrush(QPalette::All, QPalette::Base, QBrush(piece));
    }
    colours.setBrush(QPalette::All, QPalette::Text, PhraseColor);
    m_searchPhraseEdit->setPalette(colours);
}

void SearchWidget::selectedCollectionChanged(QUuid collectionId)
{
    prepareForCollection(collectionId);
}

void SearchWidget::rollBackwardButtonClicked()
{
    emit roll(DirectionBackward);
}

void SearchWidget::rollForwardButtonClicked()
{
    emit roll(DirectionForward);
}

void SearchWidget::searchPhraseReturnPressed()
{
    const QString phrase = m_searchPhraseEdit->text().trimmed();
    // Cleared before the focus moves away, here and on Escape: the FocusOut case gives the italic
    // font back only to an empty line. The phrase is read first, and goes out even when trimming
    // leaves it empty.
    m_searchPhraseEdit->clear();
    setFocus(Qt::OtherFocusReason);
    emit searchForPhrase(phrase);
}

bool SearchWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_searchPhraseEdit)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            m_searchPhraseEdit->clear();
            event->accept();
            setFocus(Qt::OtherFocusReason);
            // Ends the key press here: handed on, Escape could reach a surrounding dialog, which
            // closes on it.
            return true;
        }
        break;
    case QEvent::FocusOut:
        if (m_searchPhraseEdit->text().isEmpty())
            m_searchPhraseEdit->setFont(Theme::italicFont(Theme::FontSizeNormal));
        break;
    case QEvent::FocusIn:
        m_searchPhraseEdit->setFont(Theme::normalFont(Theme::FontSizeNormal));
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// Missing theme images can make the glass as wide as the widget: widths never go below 0.
void SearchWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int h = height();
    const QSize glass = m_magnifyingGlassImage.size();
    m_magnifyingGlassRect = QRect(GlassLeft, (h - glass.height()) / 2, glass.width(), glass.height());

    const QSize button = m_rollForwardButton->size();
    const int buttonTop = (h - button.height()) / 2;
    m_rollForwardButton->setGeometry(width() - button.width(), buttonTop, button.width(), button.height());
    m_rollBackwardButton->setGeometry(
        width() - 2 * button.width(), buttonTop, button.width(), button.height());

    const int lineHeight
        = QFontMetrics(m_searchPhraseEdit->font()).size(Qt::TextSingleLine, LineHeightSample).height();
    // QRect::right() is the last column inside, hence the + 1 in the width below. With a glass 14
    // wide and buttons 20 wide in 210 pixels, the glass ends at 20, the line starts at 22, the
    // backward button at 170, and the line ends at 155: 134 columns. A glass 210 wide would give
    // 216 and 218, a width of -62, which becomes 0.
    const int lineLeft = m_magnifyingGlassRect.right() + GlassToLineGap;
    const int lineRight = m_rollBackwardButton->x() - LineToButtonsGap;
    m_searchPhraseEdit->setGeometry(
        lineLeft, (h - lineHeight) / 2, qMax(0, lineRight - lineLeft + 1), lineHeight);
    applyLinePalette();
}

void SearchWidget::paintEvent(QPaintEvent*)
{
    // The window is on the screen: the words can be read now, away from this thread.
    if (!m_painted) {
        // Set before queuing and never reset, so later paints queue nothing. The call is queued
        // rather than made here so that this paint finishes before the database is asked.
        m_painted = true;
        QMetaObject::invokeMethod(this, &SearchWidget::loadSuggestions, Qt::QueuedConnection);
    }
    QPainter painter(this);
    painter.drawImage(QRectF(m_magnifyingGlassRect), m_magnifyingGlassImage);
    const int right = m_searchPhraseEdit->geometry().right();
    const int h = height();
    // The inner frame lies one pixel inside the outer one on each side. With the line ending at
    // 155 and a height of 26, it spans 1 to 161 across and 1 to 24 down, the outer one 0 to 162
    // and 0 to 25.
    const QRectF innerFrame(1.0, 1.0, right + 5, h - 3);

    painter.setBrush(Qt::NoBrush);
    painter.setPen(SoftFrameColor);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.drawRoundedRect(innerFrame, FrameRadius, FrameRadius, Qt::AbsoluteSize);
    painter.drawRoundedRect(QRectF(0.0, 0.0, right + 7, h - 1), FrameRadius, FrameRadius, Qt::AbsoluteSize);

    // Retraces the inner frame without antialiasing, a hard line over the two soft ones. A pen of
    // width 0 is cosmetic: one pixel under any scaling.
    painter.setPen(QPen(FrameColor, 0));
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.drawRoundedRect(innerFrame, FrameRadius, FrameRadius, Qt::AbsoluteSize);
}

} // namespace Quarel
