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
// PropertyListBytes either (BinaryPropertyList measures it). A binary list is measured before libplist
// reads it; an XML list's containers and elements are counted before, its depth checked after.
//
// Why objects are counted, not only bytes: each object read costs libplist and the variant tree some
// 130 bytes and a microsecond, however few bytes of the file name it. The object cap keeps every list
// under the caps to a fraction of a second and some tens of megabytes (a binary list of 250,000
// objects, or an XML list of 250,000 elements, reads in about 0.2 s and grows the process by about
// 30 MB).
//
// An XML list's references are decoded before libplist reads it, by libplist's rules but in one pass
// (PropertyListReferenceDecoder): libplist alone takes minutes on a long text full of them.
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
