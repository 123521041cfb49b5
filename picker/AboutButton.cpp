/*
 * Builds a round button showing one ellipsis character, lifted above centre.
 */
#include "picker/AboutButton.h"

namespace Quarel {

namespace {
constexpr int EllipsisLift = 8;
}

AboutButton::AboutButton(QWidget* parent)
    : RoundTaskButton(parent, QString(QChar(0x2026)), EllipsisLift)
{ }

} // namespace Quarel
