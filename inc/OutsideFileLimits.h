#pragma once

// What the program takes from outside, each cap far above any real input: the readers check
// against these and nothing else, and the README's table of caps lists them. A file over a byte
// cap is refused by OutsideFile::read before it is read; the other caps are checked while reading.

#include <QtGlobal>

#include <chrono>
#include <cstddef>

namespace Quarel::OutsideFileLimits {

// Palette files (Load, palette-info). A real one holds 24 chips in a few kilobytes, some 170 KB
// with the longest description the panel takes. The file is built into a tree, which libxml2
// makes up to some 50 times as large as the text (a node for each empty element, attribute or
// entity reference). A save whose file would be larger (very long chip codes) is refused, so the
// program never writes a palette file it does not read.
inline constexpr qint64 PaletteFileBytes = 512 * 1024;
// Chips beyond one a cell are looked up while the later chips of their cell are not found, and a
// version-2.0 chip's search reads the whole collection.
inline constexpr int PaletteChips = 240;
// Errors and warnings the parse of one palette file may report: a real one has none, and each is
// formatted and copied by libxml2 (512 KiB of small faulty elements hold some 87,000).
inline constexpr int PaletteErrors = 1000;
// Namespace declarations in scope at a tag: libxml2 looks up each prefix of a tag through all of them,
// and the tree builder looks up each prefixed element and attribute again through the declarations
// of every enclosing element, so that 64 levels of 256 declarations make 512 KiB of prefixed elements
// after them cost seconds. A palette file declares none.
inline constexpr int PaletteNamespacesInScope = 64;

// CxF3 exchange files (the device button, cxf3-names). libxml2 reads at most 10,000,000 bytes of
// one text, comment or value, and looks no further ahead than that, unless told to drop its limits
// (its guard against entity expansion among them): the file cap keeps every file within them.
inline constexpr qint64 ExchangeFileBytes = 10000000;
inline constexpr int ExchangeNames = 100000;
// Attributes to which the DTD gives a default value: libxml2 adds each to every tag of its element
// and compares it with every other attribute of the tag, so that a dozen defaults double the cost
// of a file of short tags.
inline constexpr int ExchangeAttributeDefaults = 8;
// Namespace declarations in scope at a tag: libxml2 looks up each prefix of a tag (the element's,
// none included, and its attributes') through all of them, so that 250 nested tags of 256
// declarations make each small element after them cost a minute's worth in ten megabytes.
inline constexpr int ExchangeNamespacesInScope = 64;
// Errors and warnings the parse of one file may report: each is formatted and copied by libxml2,
// and a file of small faulty elements holds more than a million of them.
inline constexpr int ExchangeErrors = 1000;
// Bytes of parameter-entity text read in one DTD. One referred to between declarations is read
// at its first reference only (a second reading would declare nothing new), but one referred to
// inside an entity value is read at each reference, and such a value can copy others.
inline constexpr qint64 ExchangeParameterEntityBytes = 10000000;
// How deep entity references may nest, counted from the one in the document: libxml2 stops deeper
// ones as entity loops.
inline constexpr int ExchangeEntityLevels = 17;
// Characters of a name that the device import looks up: the codes and names of a collection are
// far shorter, so a longer name matches no chip and is not searched.
inline constexpr int ExchangeNameCharacters = 1000;

// Both XML readers. A palette tag has four attributes, a CxF3 tag a handful; libxml2 2.9 compares
// each attribute of a tag with every other one (a tag of a few hundred thousand attributes takes
// minutes).
inline constexpr qsizetype XmlAttributesPerTag = 256;
// Bytes of distinct element, attribute and prefix names (and namespace names) one parse may
// collect: the table of libxml2's name dictionary stops growing at some ten thousand entries, each
// further distinct name costing more than the last. The dictionary takes a little more than this
// (some ten thousand short names) and then refuses new ones, which fails the parse.
inline constexpr std::size_t XmlNameBytes = 64 * 1024;
// Parse errors written to the debug output for one file (the rest are counted in one more line).
inline constexpr int XmlErrorsShown = 5;

// The installer's property lists (Info.plist, rule lists) and string tables. In a binary list an
// object counts once for each place that names it, and so counted its objects may not pass
// PropertyListBytes either.
inline constexpr qint64 PropertyListBytes = 8 * 1024 * 1024;
inline constexpr qint64 PropertyListContainers = 20000; // arrays, sets and dictionaries
// Objects of any kind, keys included (in an XML list, elements): libplist and the variant tree
// spend some 130 bytes and a microsecond on each, however few bytes the list gives it.
inline constexpr qint64 PropertyListObjects = 250000;
inline constexpr int PropertyListLevels = 512;
inline constexpr qint64 StringTableBytes = 8 * 1024 * 1024;
// Entries of a string table in text form, counted as they are read: each costs the table some 140
// bytes however short its text (a million entries in 8 MB would grow the process by 140 MB). A table
// in property-list form is bounded by the property-list caps.
inline constexpr qint64 StringTableEntries = 20000;
// Characters of one text of a string table (in either form): the pane shows its texts in labels that
// lay out and paint the whole text, in time that grows faster than its length (2 MB of words take 15
// s, a character with 4,000 combining accents a second). A pane text is a title or a sentence or two.
inline constexpr qsizetype StringTableTextCharacters = 1024;
// Nesting of parentheses and NOT in a rule's predicate text: the parser recurses once per level.
inline constexpr int PredicateNesting = 64;

// The installer's registry file.
inline constexpr qint64 RegistryBytes = 64 * 1024 * 1024;
// Lines of the registry file, counted as line feeds (and one more when text follows the last): each
// is decoded and matched, some 0.1 microseconds however short (64 MiB of one-character lines took 4
// s). A registry lists the products installed, a line or a few each.
inline constexpr qint64 RegistryLines = 100000;
// Distinct folders the installer's registry file may name, and distinct candidates (a folder with a
// bundle name) a system tool's output may name: each is walked or filtered, and offered in the list. A
// source naming more offers none.
inline constexpr qsizetype CandidateFolders = 1000;
// The walks of the folders the registry names, for their bundle: the entries listed in all of them
// together, and the levels below a named folder that are looked at. Each entry costs a look at the file
// system and a match (the walk of /usr, 180,000 entries, took 6 s); an application's bundle lies a
// level or two below the folder its installer recorded.
inline constexpr qint64 RegistryWalkEntries = 20000;
inline constexpr int RegistryWalkDepth = 16;

// A system tool run by the installer: its merged output, held in memory until it ends, and its time.
inline constexpr qint64 ToolOutputBytes = 64 * 1024 * 1024;
inline constexpr std::chrono::milliseconds ToolTime = std::chrono::seconds(120);
// Lines of a tool's output, counted as the registry's: a real listing's lines hold tens of bytes
// each, so that even 64 MiB of them come to about a million.
inline constexpr qint64 ToolOutputLines = 4000000;

// The lines of the registry and of a tool's output, and the patterns that find a folder in them:
// - the bytes of a line that is matched: a longer line names no folder (a path takes at most 4,096
//   bytes) and is passed over. The patterns backtrack on white space, in time that grows with the
//   square of the line (a line of 64,000 spaces took 36 s);
// - ICU's steps of one match (it counts them in units of 10,000, some 50 microseconds), a line's or a
//   MATCHES of the rule's predicate: a match that takes more finds nothing (in the predicate, it is an
//   error). A line at the byte cap holding a long path behind its alignment takes 25 units;
// - the processor time of reading one source (its lines decoded and matched, the registry's walks):
//   ICU counts no match under its unit, and lines of a hundred spaces each take just under one (64 MiB
//   of them took 50 s). A real listing reads in a fraction of a second, 64 MiB of its lines in about
//   one, up to five on a busy machine (page faults are charged to the reader); past this, the source
//   offers none.
inline constexpr qsizetype SourceLineBytes = 8192;
inline constexpr qint64 RegexMatchSteps = 1000000;
inline constexpr std::chrono::milliseconds SourceReadingTime = std::chrono::seconds(10);

// The information dictionaries (Info.plist) of the candidates, read in turn for the rule's predicate:
// all of them together are held to the caps of one property list, so that 1,000 candidates at the
// property-list caps (300 took 42 s) cost no more than one. A real one holds a few hundred objects in
// some kilobytes.
inline constexpr qint64 CandidateInfoBytes = 8 * 1024 * 1024;
inline constexpr qint64 CandidateInfoObjects = 250000;

} // namespace Quarel::OutsideFileLimits
