// libFuzzer target: parses the input as a predicate and evaluates what parses against a small
// information dictionary.

#include "installer/Predicate.h"

#include <QString>
#include <QVariantMap>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Built at the first input and shared by the later ones. The values differ in type (text with
    // a non-ASCII letter, unsigned and negative integers, a fraction, a boolean, a mixed list, a
    // nested dictionary), so that comparisons meet each of them.
    static const QVariantMap info { { QStringLiteral("CFBundleIdentifier"),
                                        QStringLiteral("com.example.Host") },
        { QStringLiteral("CFBundleName"), QStringLiteral("Gr\u00fcn Host") },
        { QStringLiteral("CFBundleShortVersionString"), quint64(0x80000C2D0000ULL) },
        { QStringLiteral("Count"), qint64(-3) }, { QStringLiteral("Ratio"), 0.5 },
        { QStringLiteral("Flag"), true },
        { QStringLiteral("Tags"), QVariantList { QStringLiteral("alpha"), 2 } },
        { QStringLiteral("Nested"), QVariantMap { { QStringLiteral("Key"), QStringLiteral("value") } } } };

    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    QString error;
    // Text that does not parse ends here. The evaluation's result and the error text are not
    // compared with anything.
    if (const auto predicate = Quarel::Predicate::parse(text, &error))
        predicate->evaluate(info, &error);
    return 0;
}
