/*
 * Passes the text "?" and a 0 to RoundTaskButton, whose behaviour it keeps unchanged.
 */
#include "picker/HelpButton.h"

namespace Quarel {

HelpButton::HelpButton(QWidget* parent)
    : RoundTaskButton(parent, QStringLiteral("?"), 0)
{ }

} // namespace Quarel
