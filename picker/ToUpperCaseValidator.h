#pragma once

#include <QValidator>

namespace Quarel {

// Turns every input into capitals; every input is acceptable.
class ToUpperCaseValidator : public QValidator
{
    Q_OBJECT

public:
    explicit ToUpperCaseValidator(QObject* parent);

    // The cursor stays after the upper-cased text before it, which may be longer ("ß" -> "SS").
    State validate(QString& input, int& pos) const override;
};

} // namespace Quarel
