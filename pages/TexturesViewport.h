#pragma once

#include "database/Texture.h"
#include "database/TextureMap.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QUuid>
#include <QWidget>

namespace Quarel {

class TexturesWidget;

// The scrolled content of the textures page: lays the tiles out and paints them.
class TexturesViewport : public QWidget
{
    Q_OBJECT

public:
    explicit TexturesViewport(TexturesWidget* parent);

    // Reloads the textures of the collection and the shared ones; no layout, no repaint.
    void prepareForCollection(const QUuid& collection);
    void recalculateLayout();

    const QHash<QRect, DB::TextureMap>& tiles() const { return tileMaps; }

    // The tile-sized top-left part of `source` tinted per channel k with
    // m = low 8 bits of trunc(s * (1 - alpha) + t * alpha), value (s * m) >> 8; always opaque.
    static QImage tintedTile(const QImage& source, const QColor& tint, double alpha, const QSize& tileSize);
    // The colour of the current chip of the current card, red when there is none.
    static QColor currentTint(const QUuid& collection);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void cutBackgroundPiece();

    QHash<qint64, DB::Texture> textures;
    QHash<QRect, DB::TextureMap> tileMaps;
    QImage backgroundPiece;
    // Where the piece lies in the content's parent (the page's visible area).
    QPoint backgroundOffset;
    bool layoutInProgress = false;
};

} // namespace Quarel
