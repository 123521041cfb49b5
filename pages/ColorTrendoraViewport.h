#pragma once

#include "database/ColorTrendoraGroup.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QUuid>
#include <QWidget>

namespace Quarel {

class ColorTrendoraWidget;

// The scrolled content of the trends page: loads the groups, lays them out, paints
// them, opens and closes groups and starts the drags of their colours.
class ColorTrendoraViewport : public QWidget
{
    Q_OBJECT

public:
    explicit ColorTrendoraViewport(ColorTrendoraWidget* parent);

    void prepareForCollection(const QUuid& collection);
    void recalculateLayout();

    // Display order: ascending by the group's order, equal orders by group id.
    const QList<qint64>& displayOrder() const { return groupOrder; }
    const QHash<QRect, qint64>& groupAreas() const { return groupRects; }
    // The chip squares of an open group (without their name lines).
    QHash<QRect, qint64> chipAreas(qint64 groupId) const { return chipRects.value(groupId); }
    bool isGroupOpen(qint64 groupId) const { return groupOpenStates.value(groupId); }
    // The payload a drag started now would carry; empty when no chip press armed one.
    QString dragPayload() const;
    QString dragLabel() const { return dragText; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutGroupChips(qint64 groupId, QRect& group, int width, const QSize& chip);
    QRect iconSquare(const QRect& group) const;
    bool overHandle(const QPoint& position) const;
    void armDrag(qint64 groupId, const QPoint& position);
    void disarmDrag();

    QHash<qint64, DB::ColorTrendoraGroup> groups;
    QList<qint64> groupOrder;
    QImage openGroupImage;
    QImage closedGroupImage;
    QHash<qint64, bool> groupOpenStates;
    QHash<QRect, qint64> groupRects;
    QHash<qint64, QHash<QRect, qint64>> chipRects;
    QColor dragColor = Qt::transparent;
    QString dragText;
    QString dragName1;
    QString dragName2;
    QPoint pressGlobalPos;
    bool layoutInProgress = false;
};

} // namespace Quarel
