#pragma once

#include "widgets/RoundTaskButton.h"

namespace Quarel {

// The circular help button "?".
class HelpButton : public RoundTaskButton
{
    Q_OBJECT

public:
    explicit HelpButton(QWidget* parent);
};

} // namespace Quarel
