#pragma once

#include "config/CollectionSettings.h"

#include <boost/icl/continuous_interval.hpp>

#include <QImage>
#include <QPair>
#include <QPointF>
#include <QUuid>
#include <QVector>
#include <QWidget>

namespace Quarel {

// The segment wheel: the theme's wheel image with a pointer and an arc on the current segment.
// A press, a drag or the mouse wheel chooses a segment; the current segment is read from the
// settings store when painting. Angles are radians, counter-clockwise from three o'clock.
class ColorWheelWidget : public QWidget
{
    Q_OBJECT

public:
    using AngleInterval = boost::icl::continuous_interval<double>;
    using SegmentZone = QPair<AngleInterval, int>;

    explicit ColorWheelWidget(QWidget* parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    void prepareForCollection(const QUuid& collectionId);

    // Hit zones in segment order; a zone that crosses three o'clock is split in two.
    const QVector<SegmentZone>& segmentZones() const { return segmentIntervals; }
    // The segment whose zone holds `angle` (in [0, 2pi)), the lowest on a border; 0 for none.
    int segmentAt(double angle) const;

    static const QSize s_fixedSize;

signals:
    void segmentChangedInteractively(int newSegment);

public slots:
    void selectedCollectionChanged(QUuid collectionId);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void buildZones();
    void chooseSegmentAt(const QPointF& position);
    // The turn direction of segment numbers: +1 counter-clockwise, -1 clockwise.
    int turn() const;

    QImage wheelBackgroundImage;
    QVector<SegmentZone> segmentIntervals;
    QVector<int> validSegments;
    QPointF wheelCenter;
    double dotRadius = 0.0;
    double hitRadius = 0.0;
    double pointerRadius = 0.0;
    double rimRadius = 0.0;
    int segmentCount = 0;
    double firstSegmentRadians = 0.0;
    SegmentIncrementOrientation orientation = SegmentIncrementOrientationUnknown;
    double segmentSpan = 0.0;
    bool trackingMouse = false;
};

} // namespace Quarel
