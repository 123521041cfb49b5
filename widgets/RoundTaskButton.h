#pragma once

#include "widgets/TaskButton.h"

namespace Quarel {

// Common painting of the circular task buttons; textBottomInset lifts the text.
class RoundTaskButton : public TaskButton
{
    Q_OBJECT

protected:
    RoundTaskButton(QWidget* parent, const QString& symbol, int textBottomInset);

    void paintEvent(QPaintEvent* event) override;

private:
    int m_textBottomInset;
};

} // namespace Quarel
