#pragma once

#include "inc/SharedTypes.h"

#include <QImage>
#include <QRect>
#include <QUuid>
#include <QWidget>

class QLineEdit;

namespace Quarel {

class RollButton;

// The search line: a magnifying glass, a phrase line that upper-cases what is typed and
// completes the collection's words inline, a rounded frame, and the two roll buttons. The
// words are read on a worker thread, started once the widget has been painted (and at every
// collection change after that); the completer is installed when they arrive, and until
// then typing simply has no completion.
class SearchWidget : public QWidget
{
    Q_OBJECT

public:
    explicit SearchWidget(QWidget* parent);
    ~SearchWidget() override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    void prepareForCollection(const QUuid& collection);
    // The piece of the parent's background that lies under this widget.
    void setBackgroundImage(const QImage& image);
    QLineEdit* phraseEdit() const { return m_searchPhraseEdit; }

    static const QSize s_fixedSize;

signals:
    void roll(Quarel::Direction dir);
    void searchForPhrase(QString phrase);

public slots:
    void selectedCollectionChanged(QUuid collectionId);
    void rollBackwardButtonClicked();
    void rollForwardButtonClicked();
    void searchPhraseReturnPressed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void loadSuggestions();
    void installSuggestions(int request, const QStringList& words);

private:
    void applyLinePalette();

    QImage m_backgroundImage;
    QImage m_magnifyingGlassImage;
    QRect m_magnifyingGlassRect;
    QLineEdit* m_searchPhraseEdit = nullptr;
    RollButton* m_rollBackwardButton = nullptr;
    RollButton* m_rollForwardButton = nullptr;
    bool m_painted = false;
    // The latest request for words: answers to earlier ones are dropped.
    int m_suggestionRequest = 0;
};

} // namespace Quarel
