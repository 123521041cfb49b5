#pragma once

// The references of an XML property list (`&amp;`, `&#38;`) decoded before libplist reads the list,
// by libplist's own rules: the second reader behind PropertyList, which hands libplist the result.
//
// Why. libplist replaces each reference in a text by moving the rest of the text, in time that grows
// with the references times the text's length (an 8 MB string of "&amp;" takes minutes), but copies a
// CDATA section as it stands. So the text of every string and key that holds a reference is decoded
// here, in one pass, and handed over as one CDATA section (a "]]>" in it split across two): the same
// text, read in time in proportion to its length, so that such a list reads in a fraction of a
// second. Other elements' text is left alone: libplist reads their references as they stand.
//
// The contract: every list reads to the same value as libplist alone gives it, or is refused as
// libplist alone refuses it. So the markup is walked as libplist walks it (double-quoted stretches
// skipped inside tags, processing instructions and the document type; the element structure followed
// as libplist builds it), and each stretch of text between a string's or key's markup is decoded by
// libplist's own rules:
// - a "&" that is the last byte of the stretch stands for itself; any other needs a ";" after it in
//   the stretch, and a name between the two;
// - a name that starts with "amp", "apos", "quot", "lt" or "gt" is that character, whatever follows
//   ("&ampx;" is "&");
// - "#" and at most seven more bytes: a character reference, its number (after "#x" or "#X" in hex)
//   read as strtoull reads it (blanks, a sign and, in hex, "0x" may lead) and taking the whole name,
//   from 1 to U+10FFFF (surrogates included, written as three bytes each);
// - any other name fails the list;
// - the text ends at its first NUL: nothing after it is decoded.
// From where libplist fails the list in the markup itself, or ends its reading (past the end of its
// root value, whatever follows), the rest is handed over as it stands.
//
// A change here is checked against libplist itself: the references table of tst_propertylist reads
// each row both ways, and the property-list fuzz target compares the two readings of small inputs.

#include <QByteArray>

#include <optional>

namespace Quarel {

class PropertyListReferenceDecoder
{
public:
    PropertyListReferenceDecoder() = delete;

    // `xml` with the text of each string and key that holds a reference decoded and handed over as
    // CDATA; the rest as it stands. Nothing when such a reference is one libplist refuses.
    static std::optional<QByteArray> decoded(const QByteArray& xml);
};

} // namespace Quarel
