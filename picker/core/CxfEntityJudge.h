#pragma once

// The entity rules of a CxF3 file's parse, as libxml2's tree builder applies them, without
// expanding any entity: the second reader behind CxfNameReader, which streams the file.
//
// Why the parser gets entities without their text. libxml2 2.9 parses an internal entity's
// replacement text anew at each reference in element content when no tree keeps what it parsed,
// and expands it anew inside every attribute value that refers to it through another: every
// reference costs the size of its entity, and nested entities multiply it. So each general entity
// is declared to the parser without its text, and a reference costs no more than its own
// characters wherever it stands. The judge keeps the text (as the parser stores it: character
// references and parameter entities replaced; the first declaration binds) and judges it itself,
// as the tree builder would at the first reference. A redeclared predefined entity keeps its text:
// libxml2 checks it against the predefined one and never reads it from the DTD. Only a general
// entity is predefined: a parameter entity named "amp" is read like any other.
//
// Two judgements, each made once per entity; where the first reference stands decides what is
// looked at. Each refusal names the entity as the file declares it.
// - Attribute text, for an entity reached from an attribute value (directly or through others):
//   its text holds no "<" and no "&" that starts no reference (a name or a character reference,
//   then ";"), and every entity it refers to is declared, internal and fit in turn. An undeclared
//   one is refused where libxml2 is strict about it: in a file declared standalone="yes", or where
//   the DTD has no external subset and refers to no parameter entity; elsewhere it passes.
// - Element text, for an entity reached from element text: its text parses as well-formed content
//   (the entities the parser holds stand for nothing there, so it costs its own length), and every
//   entity it refers to, in its text or in the attribute values of its tags, is fit in turn.
//   Undeclared, external and unparsed entities the parser judges at the reference itself.
// An entity judged first as element text is then looked at in an attribute value for a "<" in its
// own text only; one judged first as attribute text passes in element text, where libxml2 reads
// its text again but lets its faults pass.
//
// Loops and depth. An entity that refers to itself, through others or not, is refused, and so is
// nesting deeper than OutsideFileLimits::ExchangeEntityLevels, counted from the reference in the
// document: libxml2 stops deeper ones as entity loops.
//
// Parameter entities. One referred to between the declarations of the internal subset is read at
// its first reference there only: what it declares (a general entity that ends a name included)
// holds from then on, so later references there read a blank one. References to one whose text
// holds markup, with only blanks between, are each read, as libxml2 reads them: it refuses the
// second where its parse of the copy ends where that of the first did (an entity of one
// declaration: `%d; %d;`). One referred to in another one's text (between or inside its
// declarations) or inside an entity value gives its text each time (libxml2 bounds a copy into a
// value by what it has read of the text around it). A parameter entity that refers to itself is
// refused, and the text read in one DTD is capped
// (OutsideFileLimits::ExchangeParameterEntityBytes).
//
// Attribute defaults. The entities a default value refers to are judged as attribute text at the
// declaration, as the parser judges them. libxml2 adds each defaulted attribute to every tag of its
// element, whatever handler declares it, so a DTD that gives defaults to more than
// OutsideFileLimits::ExchangeAttributeDefaults attributes is refused.
//
// Tags. Every start tag, the document's and those of an entity's text, is refused with more than
// OutsideFileLimits::ExchangeNamespacesInScope namespace declarations in scope (libxml2 looks up
// every prefix of a tag through all of them), or once the parse errors have passed their cap.
//
// Where it differs from libxml2: its guard against entity amplification has no counterpart.
// libxml2 also refuses, as an "entity reference loop", entities whose expansion would make many
// references for the text read before them: for instance entities nested 9 to 17 deep in an
// attribute value near the start of a small file (1 KB more of a comment before the tag turns that
// refusal into acceptance), or in element text an entity that refers twice to one that refers
// twice to another, four deep. The judge expands no entity and accepts such a file, which costs it
// no more than its text.

#include "inc/XmlParser.h"

#include <QByteArrayView>
#include <QString>

#include <libxml/parser.h>

#include <memory>

namespace Quarel {

class CxfEntityJudge
{
public:
    // Takes over the handlers of `document` (a parser of `bytes`, whose errors `errors` reports)
    // for entity declarations, parameter entities, attribute declarations and references in
    // element text. The parser's _private stays the caller's: while the judge lives, its handlers
    // find it on the thread, one judge at a time. It outlives the parse.
    CxfEntityJudge(xmlParserCtxtPtr document, QByteArrayView bytes, const Xml::ErrorReport& errors);
    ~CxfEntityJudge();
    CxfEntityJudge(const CxfEntityJudge&) = delete;
    CxfEntityJudge& operator=(const CxfEntityJudge&) = delete;

    // A start tag of the document (the attributes as libxml2 hands them to a start-element
    // handler, those the DTD gives by default last), before anything else looks at it: false, and
    // the parse stopped, when the tag is over the tag caps or an entity one of its own attribute
    // values refers to is unfit there.
    bool acceptsStartTag(int attributeCount, int defaultedCount, const xmlChar** attributes);

    // Stops the parse of the document; the first reason given is the file's refusal.
    void stop(const QString& reason);
    // Why the parse was stopped; empty while it runs on.
    QString refusal() const;

    // What the judge keeps while the document streams past; its handlers, in CxfEntityJudge.cpp,
    // work on it.
    struct State;

private:
    std::unique_ptr<State> m_state;
};

} // namespace Quarel
