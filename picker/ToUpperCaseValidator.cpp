/*
 * Upper-cases the text in place and moves the cursor to match.
 */
#include "picker/ToUpperCaseValidator.h"

namespace Quarel {

ToUpperCaseValidator::ToUpperCaseValidator(QObject* parent)
    : QValidator(parent)
{ }

QValidator::State ToUpperCaseValidator::validate(QString& input, int& pos) const
{
    const int clampedPos = qBound(0, pos, int(input.size()));
    // Needs the old text, so it precedes the replacement: "aßb" with pos 2 gives "ASS", pos 3.
    pos = int(input.left(clampedPos).toUpper().size());
    input = input.toUpper();
    return Acceptable;
}

} // namespace Quarel
