#pragma once

#include "database/ColorEntry.h"

#include <QColor>
#include <QDialog>
#include <QRect>
#include <QVector>

class QCheckBox;
class QLabel;

namespace Quarel {

// Offers up to six chips near a colour as swatches (three across, two down, nearest
// first) on a background of that colour; a left click on a swatch chooses its chip
// and accepts, Escape rejects.
class SelectNearestColorDialog : public QDialog
{
    Q_OBJECT

public:
    SelectNearestColorDialog(QColor pickedColor, const QVector<DB::ColorEntry>& entries, QWidget* parent);
    ~SelectNearestColorDialog() override;

    // The chip chosen by a click; the empty record (id -1) until then.
    DB::ColorEntry selectedEntry() const { return m_selectedEntry; }
    // Where the swatch of candidate `index` is painted and hit; an empty rectangle for an index
    // without a candidate.
    QRect swatchRect(int index) const;

    static constexpr int MaxCandidates = 6;

private slots:
    void framedChipsStateChanged(bool checked);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int swatchCount() const;
    // The candidate whose swatch holds the point (edges included); -1 when none.
    int swatchAt(const QPoint& point) const;

    QColor m_pickedColor;
    QVector<DB::ColorEntry> m_entries;
    DB::ColorEntry m_selectedEntry;
    QLabel* m_label = nullptr;
    QCheckBox* m_framedChipsCheckBox = nullptr;
};

} // namespace Quarel
