#pragma once

#include <QRect>
#include <QUuid>
#include <QWidget>

class QLabel;
class QListWidget;

namespace Quarel {

class VelkCustomStyle;

// Tab page 2: the current chip's code over the names of the products made in
// its colour, or of the product groups that carry it ("product.groups.mode"),
// filling column after column and scrolling sideways.
class ProductsWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ProductsWidget(QWidget* parent);

    void doResize(const QRect& area);
    void prepareForCollection(const QUuid& collection);

public slots:
    void selectedCollectionChanged(QUuid collectionId);
    // Refills the page from the current collection, card and chip.
    void selectedColorChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void applyListPalette();

    VelkCustomStyle* scrollBarStyle = nullptr;
    QLabel* codeLabel = nullptr;
    QListWidget* productList = nullptr;
};

} // namespace Quarel
