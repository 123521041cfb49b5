#pragma once

#include "database/ColorPage.h"
#include "inc/SharedTypes.h"

#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QUuid>
#include <QVector>
#include <QWidget>

#include <array>

namespace Quarel {

// The picker's central browsing view: the previous, current and next card of the
// current collection side by side, each a column of its chips under a caption,
// the current chip framed in white. It keeps no navigation state: every paint
// reads the card, row and filters from the settings store and loads the three
// cards (again only when the card, the filters or the collection changed), and
// leaves the cards and chip rectangles behind for the hit tests.
class CardRollerWidget : public QWidget
{
    Q_OBJECT

public:
    enum ColorPagePos {
        ColorPagePosPrevious = 0,
        ColorPagePosCurrent = 1,
        ColorPagePosNext = 2,
    };
    static constexpr int CardCount = 3;

    explicit CardRollerWidget(QWidget* parent);
    ~CardRollerWidget() override;

    void prepareForCollection(const QUuid& collection);

    // What the last layout and the last complete paint left behind.
    QRect colorPageRect(ColorPagePos position) const { return m_colorPageRects.at(position); }
    QRect captionRect(ColorPagePos position) const { return m_captionRects.at(position); }
    QRect dropArea() const { return m_dropArea; }
    const DB::ColorPage& colorPage(ColorPagePos position) const { return m_colorPages.at(position); }
    const QVector<QRect>& chipRects(ColorPagePos position) const { return m_chipRects.at(position); }
    // The chip painted at `index` of the card at `position`, or null when the index is
    // outside the painted rectangles or the card's chips.
    const DB::ColorEntry* paintedChip(ColorPagePos position, int index) const;

public slots:
    void selectedCollectionChanged(QUuid collectionId);

signals:
    void roll(Quarel::Direction dir);
    void pageChangedInteractively(int newPage);
    void rowChangedInteractively(int newRow);
    void collectionSelectedInteractively(QUuid collectionId);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Input (CardRollerWidgetInteraction.cpp).
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // What the three loaded cards were loaded for.
    struct LoadKey
    {
        QUuid collection;
        int pageIndex = -1;
        Mood mood = MoodNone;
        bool exterior = false;
        bool operator==(const LoadKey& other) const
        {
            return collection == other.collection && pageIndex == other.pageIndex && mood == other.mood
                && exterior == other.exterior;
        }
    };

    bool chipAt(const QPoint& point, ColorPagePos& position, int& index) const;
    void hoverAt(const QPoint& point);
    void dragFrom(const QPoint& point, const QPoint& globalPoint);
    void moveToDroppedChip(const QUuid& collection, const DB::ColorPage& card, const DB::ColorEntry& chip);
    bool loadCards(const QUuid& collection, int pageIndex, Mood mood, bool exterior);
    void paintFrameLayer();
    void clearChipRects();
    QString captionOf(const DB::ColorPage& card) const;

    QPixmap m_mtoImage;
    QImage m_frameLayer;
    LoadKey m_loadedKey;
    // Whether the loaded current card was a neighbour found under the loaded filters.
    bool m_currentAdmitted = false;
    QVector<ColorPagePos> m_colorPageOrder;
    std::array<DB::ColorPage, CardCount> m_colorPages;
    std::array<QRect, CardCount> m_colorPageRects;
    QRect m_dropArea;
    std::array<QRect, CardCount> m_captionRects;
    std::array<QVector<QRect>, CardCount> m_chipRects;
    QPoint m_dragStartPosition;
};

} // namespace Quarel
