#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace Quarel {

// The object graph of a binary property list ("bplist00"), walked over its offset table without
// building anything. An array, set or dictionary names its items by their index in that table, so one
// object may be named from several places. libplist parses the object behind every reference anew, so
// it builds (and copies) an object once for each place that names it, before any of our code sees the
// tree; the walk counts the objects the same way, as libplist would expand them, and so counted their
// bytes too. A few hundred bytes of arrays that each name the next one twice stand for 2^40 arrays:
// the walk refuses them within milliseconds, as it takes time in proportion to the distinct objects.
class BinaryPropertyList
{
public:
    BinaryPropertyList() = delete;

    // What an object stands for once every reference is followed, each object counted once per place
    // that names it.
    struct Expansion
    {
        qint64 containers = 0; // arrays, sets and dictionaries
        int levels = 0; // containers nested in one another
        qint64 bytes = 0; // the objects' own bytes: markers, lengths, contents and references
        qint64 objects = 0; // objects of any kind, dictionary keys and the top object included
    };
    // The most the top object may expand to, in each of the four counts.
    using Caps = Expansion;

    // Whether the top object of `data`, expanded, stays within `caps`; the objects it expands to go to
    // `objects` (when given) when it does. False as well when the offset table, an object or a
    // reference lies outside the data, when an object contains itself, or when a dictionary key is
    // UTF-16 text holding U+0000 (libplist aborts on one). Takes time in proportion to the distinct
    // objects walked, never to the expansion, and holds at most one entry per distinct container.
    static bool expandsWithin(const QByteArray& data, const Caps& caps, qint64* objects = nullptr);
};

} // namespace Quarel
