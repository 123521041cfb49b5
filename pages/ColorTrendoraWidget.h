#pragma once

#include <QRect>
#include <QScrollArea>
#include <QUuid>

namespace Quarel {

class ColorTrendoraViewport;
class VelkCustomStyle;

// Tab page 4: the trend groups of the current collection one below the other, each
// a header line (open/closed icon and name) and, while open, its colours as chips
// that flow left to right. A chip drags out as a plain colour.
class ColorTrendoraWidget : public QScrollArea
{
    Q_OBJECT

public:
    explicit ColorTrendoraWidget(QWidget* parent);

    // Called by the main widget when it shows the page and by the page's own resize.
    void doResize(const QRect& area);
    void prepareForCollection(const QUuid& collection);

    ColorTrendoraViewport* viewportContent() const { return trendViewport; }

public slots:
    void selectedCollectionChanged(QUuid collectionId);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    VelkCustomStyle* scrollBarStyle = nullptr;
    ColorTrendoraViewport* trendViewport = nullptr;
};

} // namespace Quarel
