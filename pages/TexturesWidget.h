#pragma once

#include <QRect>
#include <QScrollArea>
#include <QUuid>

namespace Quarel {

class TexturesViewport;
class VelkCustomStyle;

// Tab page 8: the current card's textures, tinted with the current chip's colour,
// three tiles to a row under a title line. The page only follows the current card
// (new layout) and the current chip (repaint); it has no interaction.
class TexturesWidget : public QScrollArea
{
    Q_OBJECT

public:
    explicit TexturesWidget(QWidget* parent);

    // Called by the main widget when it shows the page and by the page's own resize.
    void doResize(const QRect& area);
    void prepareForCollection(const QUuid& collection);

    TexturesViewport* viewportContent() const { return texturesViewport; }

public slots:
    void selectedCollectionChanged(QUuid collectionId);
    // A new card offers other textures.
    void selectedPageChanged();
    // The tint follows the current chip.
    void selectedRowChanged();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    VelkCustomStyle* scrollBarStyle = nullptr;
    TexturesViewport* texturesViewport = nullptr;
};

} // namespace Quarel
