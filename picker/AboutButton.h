#pragma once

#include "widgets/RoundTaskButton.h"

namespace Quarel {

// The circular about button, an ellipsis set 4 pixels above the centre.
class AboutButton : public RoundTaskButton
{
    Q_OBJECT

public:
    explicit AboutButton(QWidget* parent);
};

} // namespace Quarel
