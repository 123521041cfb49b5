#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

namespace Quarel {

// Property lists (XML or binary) as variant trees: dictionaries become QVariantMap, arrays
// QVariantList, strings QString, integers qint64 (quint64 above its range), reals double, booleans
// bool, dates QDateTime (UTC) and data QByteArray.
class PropertyList
{
public:
    PropertyList() = delete;

    // A null variant when the bytes hold no property list.
    static QVariant fromData(const QByteArray& data);
    // A null variant when the file cannot be read or holds no property list.
    static QVariant fromFile(const QString& path);
    // XML form of a variant tree (used to write fixtures).
    static QByteArray toXml(const QVariant& value);
    static QByteArray toBinary(const QVariant& value);
};

} // namespace Quarel
