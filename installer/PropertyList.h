#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

namespace Quarel {

// Property lists (XML or binary) as variant trees: dictionaries become QVariantMap, arrays
// QVariantList, strings QString, integers qint64 (negative ones included; quint64 above its range),
// reals double, booleans bool, dates QDateTime (UTC) and data QByteArray.
//
// Lists from outside are bounded: libplist builds and frees its trees recursively (a binary list
// nested 100,000 levels deep overflows the stack while it is read), so a list with more arrays and
// dictionaries than MaxContainers is not handed to it, and one nested deeper than MaxNesting is not
// converted; both count as no property list.
class PropertyList
{
public:
    PropertyList() = delete;

    // Far above any real Info.plist or installer script.
    static constexpr qint64 MaxFileSize = 8 * 1024 * 1024;
    static constexpr qint64 MaxContainers = 20000;
    static constexpr int MaxNesting = 512;

    // A null variant when the bytes hold no property list.
    static QVariant fromData(const QByteArray& data);
    // A null variant when the file is not a regular file of at most MaxFileSize bytes, cannot be
    // read or holds no property list.
    static QVariant fromFile(const QString& path);
    // XML form of a variant tree (used to write fixtures).
    static QByteArray toXml(const QVariant& value);
    static QByteArray toBinary(const QVariant& value);
};

} // namespace Quarel
