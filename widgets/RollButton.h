#pragma once

#include "inc/SharedTypes.h"

#include <QImage>
#include <QPushButton>
#include <QUuid>

namespace Quarel {

// A button drawn from two theme images that rolls the cards in one direction and repeats while held.
class RollButton : public QPushButton
{
    Q_OBJECT

public:
    RollButton(Direction direction, QWidget* parent);

    void prepareForCollection(const QUuid& collection);
    Direction direction() const { return m_direction; }

public slots:
    void selectedCollectionChanged(QUuid collectionId);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const Direction m_direction;
    QImage m_downImage;
    QImage m_normalImage;
};

} // namespace Quarel
