#pragma once

#include <QColor>
#include <QPushButton>

namespace Quarel {

// A rounded push button with a grey vertical gradient and centred text.
class TaskButton : public QPushButton
{
    Q_OBJECT

public:
    explicit TaskButton(QWidget* parent);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    static int greyLevel(const QColor& color);

    QColor m_borderColor;
    QColor m_textColor;
    QColor m_gradientTopColor;
    QColor m_gradientBottomColor;
};

} // namespace Quarel
