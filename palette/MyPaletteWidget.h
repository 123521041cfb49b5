/*
 * Keeps a small palette as an array of cells that loading, saving, layout and painting all share.
 * Resizing gives each cell its rectangle and painting draws from those rectangles, so a layout has
 * to run before a cell can show. Loading an accepted file fills or clears each cell and stores its
 * item index in the settings; saving copies the item indexes into a grid for the file writer.
 * After changing cells, loading requests a repaint, refreshes the task buttons and only then emits
 * myPaletteChanged, so receivers find the new contents.
 */
#pragma once

#include "database/ColorEntry.h"
#include "database/ItemIndex.h"
#include "inc/PaletteFileFormat.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QUuid>
#include <QWidget>

class QLineEdit;
class QMimeData;
class QMessageBox;

namespace Quarel {

class ImageButton;

// The personal palette: 4 rows x 6 columns of cells, each empty or naming one
// catalogue chip. Cells, selection, grid switch and description live in the
// settings store (group "MyPalette"). A cell is addressed as QPoint(column, row).
class MyPaletteWidget : public QWidget
{
    Q_OBJECT

public:
    // One cell: which chip, its display colour and name, and where it is drawn.
    class ColorEntry
    {
    public:
        ColorEntry() = default;

        const DB::ItemIndex& itemIndex() const { return m_itemIndex; }
        QRect rect() const { return m_rect; }
        QColor color() const { return m_color; }
        QString text() const { return m_text; }
        // Rests on the item index alone: the colour and text are not consulted, and painting uses
        // the colour only when this is true.
        bool isFilled() const { return m_itemIndex.isFilled(); }

        void fill(const DB::ItemIndex& item, const DB::ColorEntry& chip);
        void clear();
        void setRect(const QRect& rect) { m_rect = rect; }

        // The chip's code, followed by " - " and its first display name when it has one.
        static QString buildEntryName(const DB::ColorEntry& chip);

    private:
        // Geometry is independent of contents: layout replaces it through setRect without touching
        // the chip. It is an empty rectangle while the widget is too small for cells.
        QRect m_rect;
        DB::ItemIndex m_itemIndex;
        QColor m_color;
        QString m_text;
    };

    // savePaletteTo uses these bounds to index a PaletteGrid, which has its own 4 and 6, so both
    // pairs must change together.
    static constexpr int RowCount = 4;
    static constexpr int ColumnCount = 6;

    explicit MyPaletteWidget(QWidget* parent);
    ~MyPaletteWidget() override;

    int myPaletteRowCount() const { return RowCount; }
    int myPaletteColumnCount() const { return ColumnCount; }
    bool myPaletteIsEmpty() const;
    quint16 myPaletteSelectedCount() const;
    QPoint myPaletteSelectedItemCoordsAt(quint16 index) const;
    QString myPaletteNote() const;
    QPoint pointToCoord(const QPoint& point) const;
    QColor myPaletteColorAtCoord(QPoint coord) const;
    QString myPaletteNameAtCoord(QPoint coord) const;
    QString myPaletteColorCodeAtCoord(QPoint coord) const;
    QString myPaletteTooltipAtCoord(QPoint coord) const;

    void prepareForCollection(const QUuid& collectionId);
    void clearPalette(bool cells, bool description);
    void updateTaskButtonState();

    // The description field; the main widget's focus handler compares against it.
    QLineEdit* descriptionField() const { return descriptionEdit; }

signals:
    void zoomMyPaletteClicked();
    void myPaletteChanged();
    void myPaletteSelectionChanged();

public slots:
    void selectedCollectionChanged(QUuid collectionId);
    // Palette files (MyPaletteWidgetFiles.cpp).
    void savePaletteTo(Quarel::PaletteFileFormat fileFormat, QString path);
    void loadPaletteFrom(Quarel::PaletteFileFormat expectedFileFormat, QString path);

private slots:
    void zoomClicked();
    void eraseClicked();
    void clearClicked();
    void gridClicked(bool checked);
    void clearPaletteQuestionFinished(int button);
    void paletteDescriptionEditFinished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    ImageButton* createBarButton(const char* imageKey, const char* name);
    // The y of the point picks the row and x the column, so QPoint(5, 3) gives cells[3][5].
    // Nothing checks the range; callers must pass x in 0..5 and y in 0..3.
    ColorEntry& cellAt(const QPoint& coord) { return cells[coord.y()][coord.x()]; }
    const ColorEntry& cellAt(const QPoint& coord) const { return cells[coord.y()][coord.x()]; }
    static bool acceptsDragFrom(const QMimeData* data);
    QRect frameRect(const QPoint& coord) const;
    void layoutDescriptionField(int width, int height, int lineHeight);
    void layoutCells(int width, int height, int barHeight, int lineHeight);
    void paintBar(QPainter& painter) const;

    // Its height sets the height of the bar, and its width is the step at which the bar is tiled.
    QImage barBackgroundImage;
    QRect barRect;
    // resizeEvent uses the four buttons and the description field without null checks, so they
    // must exist before the first resize.
    ImageButton* zoomButton = nullptr;
    ImageButton* eraserButton = nullptr;
    ImageButton* trashButton = nullptr;
    ImageButton* gridButton = nullptr;
    QLineEdit* descriptionEdit = nullptr;
    QMessageBox* clearQuestionBox = nullptr;
    ColorEntry cells[RowCount][ColumnCount];
    // In widget pixels, unlike gridBounds, which is compared with (column, row) points.
    QRect cellsArea;
    QList<QPoint> selection;
    QRect gridBounds;
    // Starts at (-1, -1), which is no cell, so no drop frame is painted.
    QPoint dropTarget { -1, -1 };
    QPoint pressPos { 0, 0 };
};

} // namespace Quarel
