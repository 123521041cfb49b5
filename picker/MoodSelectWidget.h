#pragma once

#include "inc/SharedTypes.h"

#include <QImage>
#include <QLine>
#include <QRect>
#include <QUuid>
#include <QVector>
#include <QWidget>

namespace Quarel {

// The mood filter. Card type 1: six mood images, an all-moods line and, where the collection
// has one, an exterior-colours line, in a rounded frame. Card type 2: one line that hides the
// made-to-order colours. Other card types: nothing. The filters are read from the settings
// store when painting and pressing; every change is reported, never stored, here.
class MoodSelectWidget : public QWidget
{
    Q_OBJECT

public:
    explicit MoodSelectWidget(QWidget* parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    void prepareForCollection(const QUuid& collection);
    void recalculateUiLayout();

    // Where a mood (1..6) is drawn and hit; the lines of card type 1 and 2.
    QRect moodRect(Mood mood) const;
    QRect allMoodsLineRect() const { return allMoodsRect; }
    QRect exteriorLineRect() const { return exteriorRect; }
    QRect mtoLineRect() const { return mtoRect; }

signals:
    void moodFilterChangedInteractively(Quarel::Mood newMood);
    void exteriorFilterChangedInteractively(bool exterior);
    void showMtoChangedInteractively(bool showMto);

public slots:
    void selectedCollectionChanged(QUuid collectionId);

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct MoodItem
    {
        Mood mood;
        const QImage& normal;
        const QImage& selected;
        const QRect& rect;
        const char* tooltipKey;
    };
    // The six moods in the order of every loop over them: fresh, warm, calm, rich, off-white, neutral.
    QVector<MoodItem> moodItems() const;
    QSize layoutCardTypeNormal(const QUuid& collection);
    QSize layoutCardTypePellund(const QUuid& collection);
    void paintCardTypeNormal(QPainter& painter, const QUuid& collection);
    void paintCardTypePellund(QPainter& painter, const QUuid& collection);
    void pressCardTypeNormal(const QPoint& position, const QUuid& collection);
    bool isActiveSpot(const QPoint& position) const;
    void updateCursor(const QPoint& position);
    void drawLineText(QPainter& painter, const QRect& line, const QString& text);

    QImage freshNormalImage, freshSelectedImage;
    QImage calmNormalImage, calmSelectedImage;
    QImage warmNormalImage, warmSelectedImage;
    QImage richNormalImage, richSelectedImage;
    QImage offwhiteNormalImage, offwhiteSelectedImage;
    QImage neutralNormalImage, neutralSelectedImage;
    QImage tickImage;
    QImage disabledImage;
    QRect layoutGeometry;
    QRect freshRect, calmRect, warmRect, richRect, offwhiteRect, neutralRect;
    QRect allMoodsRect;
    QRect exteriorRect;
    QRect mtoRect;
    QLine moodRowLine, columnLine, exteriorLine;
    // False until the first layout and after a collection switch.
    bool layoutValid = false;
};

} // namespace Quarel
