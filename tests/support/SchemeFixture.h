#pragma once

#include "support/TestInstallation.h"

#include <QColor>
#include <QList>
#include <QTemporaryDir>
#include <QUuid>

// An installation for the colour-schemes pages, with a private settings folder.
//
// Tones (colour to colour, 6 chips a page; schemes harmonic, contrast, wide contrast,
// dynamic, neutral). Source chip: card 1 row 1, rich red (250, 0, 0).
//   card 2 (segment 2) greens, card 3 (segment 3) yellows, card 4 (segment 4) greys,
//   card 5 (segment 2) magentas, 6 chips each. Partners of the source:
//   1 harmonic      card 2 then card 3 (two segments: two rows)
//   2 contrast      card 3
//   3 wide contrast card 2 and five of card 3 (11: not whole pages)
//   4 dynamic       card 2 then card 5 (12 of one segment: one row)
//   7 tonal         card 4;  8 complementary  card 5
// Cards (card to card; schemes harmonic, neutral):
//   card 1 (2 chips): harmonic -> cards 2 (4 chips) and 3 (6 chips), tonal -> card 4 (3 chips),
//   complementary -> card 5 (5 chips); card 10: tonal -> card 4 only; card 11: harmonic -> card 12 (no chips)
// Plain: no schemes page; schemes harmonic, an unknown word, contrast; card 1: red (255, 0, 0), blue.
// Single: schemes page with the one kind dynamic.
// Zero: colour to colour without "max.chips.on.a.page"; the Tones source's harmonic partners.
// Pellund (card type 2): card 1 row 1 with three contrast partners; row 2 with two; row 3 with
// four (two of them contrast).
// Chip tooltips of the schemes collections and Pellund show the code and the name.
class SchemeFixture : public TestInstallation
{
public:
    SchemeFixture();

    static const QUuid Tones;
    static const QUuid Cards;
    static const QUuid Plain;
    static const QUuid Single;
    static const QUuid Zero;
    static const QUuid Pellund;

    // Colours of the partner cards of Tones, chip by chip.
    static QColor green(int chip) { return QColor(0, 100 + 20 * chip, 0); }
    static QColor yellow(int chip) { return QColor(100 + 20 * chip, 100 + 20 * chip, 0); }
    static QColor grey(int chip) { return QColor(40 + 30 * chip, 40 + 30 * chip, 40 + 30 * chip); }
    static QColor magenta(int chip) { return QColor(100 + 20 * chip, 0, 100 + 20 * chip); }

    // Row ids of the Tones partner cards (index = chip 0..5) and the source chip.
    QList<qint64> greens, yellows, greys, magentas;
    qint64 tonesSource = -1;
    // Row ids of Pellund's three partners, in the order of the boxes.
    QList<qint64> pellundPartners;

    bool isValid() const { return m_ok; }

    static const QColor NormalIcon;
    static const QColor SelectedIcon;
    static const QColor NormalMarker;
    static const QColor SelectedMarker;

private:
    bool m_ok = false;
};
