#pragma once

#include <QImage>
#include <QPushButton>
#include <QUuid>

namespace Quarel {

// The arrow button of the collection chooser: the chooser's background under it, then an arrow
// pointing down (list closed) or up (list open).
class DropDownButton : public QPushButton
{
    Q_OBJECT

public:
    enum ArrowDirection {
        ArrowUp = 0,
        ArrowDown = 1,
    };

    explicit DropDownButton(QWidget* parent);

    void prepareForCollection(const QUuid& collection);
    ArrowDirection arrowDirection() const { return currentArrowDirection; }
    void setArrowDirection(ArrowDirection direction);
    void setBackgroundImage(const QImage& image) { backgroundImage = image; }

public slots:
    void selectedCollectionChanged(QUuid collectionId);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage backgroundImage;
    QImage arrowDownImage;
    QImage arrowUpImage;
    ArrowDirection currentArrowDirection = ArrowDown;
};

} // namespace Quarel
