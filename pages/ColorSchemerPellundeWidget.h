#pragma once

#include "database/ColorEntry.h"

#include <QList>
#include <QPair>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QUuid>
#include <QVector>
#include <QWidget>

namespace Quarel {

// Tab page 1 for card type 2: three partner chips of the current chip side by side,
// each under a grey label box (first wide contrast, contrast, second wide contrast),
// and a hint that they can be dragged. No choice, no signals.
class ColorSchemerPellundeWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ColorSchemerPellundeWidget(QWidget* parent);
    ~ColorSchemerPellundeWidget() override;

    void prepareForCollection(const QUuid& collection);
    void doResize(const QRect& area);

    const QVector<QPair<QRect, QString>>& labelBoxes() const { return m_labelBoxes; }
    // The chips of the last paint, in column order.
    const QVector<QPair<QRect, DB::ColorEntry>>& chips() const { return m_chips; }

public slots:
    void selectedCollectionChanged(QUuid collectionId);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void loadPartners(const QUuid& current);
    void showHoverToolTip(const QPoint& position, const QUuid& current);
    // The column (0..2) of the shown chip under the point; -1 for none.
    int chipColumnAt(const QPoint& position) const;

    QVector<QPair<QRect, QString>> m_labelBoxes;
    QVector<QPair<QRect, DB::ColorEntry>> m_chips;
    QList<QString> m_chipToolTips;
    QString m_wideContrastLabel1;
    QString m_wideContrastLabel2;
    QString m_contrastLabel;
    QRect m_labelRect1;
    QRect m_chipRect1;
    QRect m_labelRect2;
    QRect m_chipRect2;
    QRect m_labelRect3;
    QRect m_chipRect3;
    QPoint m_dragStartPosition;
};

} // namespace Quarel
