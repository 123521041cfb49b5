#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QUuid>
#include <QWidget>

class QSlider;

namespace Quarel {

class ImageButton;

// The personal palette shown large over a grey background whose level the user sets with a
// slider; a press on a filled cell shows that colour alone, any further press returns to the
// grid. Reads the cells from the settings store on every paint.
class MyPaletteFullWidget : public QWidget
{
    Q_OBJECT

public:
    explicit MyPaletteFullWidget(QWidget* parent);

    void prepareForCollection(const QUuid& collection);
    // (column, row) of the cell under p, (-1, -1) outside the grid.
    QPoint pointToCoord(const QPoint& p) const;

signals:
    void backButtonClicked();

public slots:
    void selectedCollectionChanged(QUuid collectionId);

private slots:
    void backClicked();
    void backgroundColorSliderValueChanged(int value);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool chipColorAt(const QPoint& cell, QColor& color) const;
    void paintBar(QPainter& painter, const QRect& exposed);
    void paintGrid(QPainter& painter);

    QImage barBackgroundImage;
    QRect barRect;
    ImageButton* backButton = nullptr;
    QSlider* backgroundSlider = nullptr;
    QColor swatchColor = Qt::transparent;
    QRect whiteMarkRect;
    QRect blackMarkRect;
    QRect gridRect;
    QSize cellSize;
};

} // namespace Quarel
