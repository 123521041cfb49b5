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
// nested 100,000 levels deep overflows the stack while it is read), and builds an object of a binary
// list once for every place that names it. A list with more arrays, sets and dictionaries than
// OutsideFileLimits::PropertyListContainers, more objects than PropertyListObjects (in an XML list,
// elements), or nested deeper than PropertyListLevels, counts as no property list; in a binary list
// each object counts once per place that names it, and so counted its objects may not pass
// PropertyListBytes either. A binary list is measured before libplist reads it; an XML list's
// containers and elements are counted before, its depth checked after.
class PropertyList
{
public:
    PropertyList() = delete;

    // What several lists read in turn may hold together, as the caps count them (bytes of the file,
    // objects): each read is charged what it holds. A list that would pass what is left is not read, and
    // the allowance is exceeded from then on.
    struct Allowance
    {
        qint64 bytes = 0;
        qint64 objects = 0;
        bool exceeded = false;
    };

    // A null variant when the bytes hold no property list.
    static QVariant fromData(const QByteArray& data);
    // A null variant when the file is not a regular file of at most OutsideFileLimits::PropertyListBytes
    // bytes, cannot be read or holds no property list.
    static QVariant fromFile(const QString& path);
    // As fromFile, within `allowance` too (a null variant once it is exceeded).
    static QVariant fromFile(const QString& path, Allowance& allowance);
    // XML form of a variant tree (used to write fixtures).
    static QByteArray toXml(const QVariant& value);
    static QByteArray toBinary(const QVariant& value);
};

} // namespace Quarel
