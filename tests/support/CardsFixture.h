#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QUuid>

#include "support/TestInstallation.h"

// An installation with cards for the roller and the navigation tests. The collections, in the
// chooser's order:
//
// Cards (card type 1), card = page index:
//   card     1      2      3      4      5      6
//   segment  1      1      3      4      5      6      (no card in segment 2)
//   mood     calm   fresh  warm   neutral calm  rich
//   ext      -      x      -      -      x      -
//   chips    3      7      1      2      8      0
//   name     Dawn   Fern   (none) Stone  long   Empty
// Chip r of card p: code "P<p>-<r>", row index r, colour chipColor(p, r).
//
// Pellund (card type 2, made-to-order mark in MtoColor): card 1 (segment 1, fresh,
// 3 chips, chip 2 made to order) and card 2 (segment 2, calm, 2 chips).
//
// Second (card type 1): card 1 (segment 1, fresh, 2 chips), card 2 (segment 2, warm, 3 chips,
// chip 2 made to order), card 3 (segment 3, calm, 3 chips with the row indexes 2, 5 and 9).
//
// The system-wide collection holds a card too (page id 1001, 2 chips).
class CardsFixture : public TestInstallation
{
public:
    CardsFixture();

    static const QUuid Cards;
    static const QUuid Pellund;
    static const QUuid Second;
    static const QUuid NotInstalled;
    static const QString LongName;
    static const QColor MtoColor;
    static const QColor BackgroundColor;

    static QColor chipColor(int page, int row);
    // Record ids: card = collection id * 100 + page index (1000 + page index for the
    // system-wide collection), chip = card id * 100 + row index.
    static qint64 cardId(const QUuid& collection, int page);

    bool isValid() const { return m_ok; }

private:
    bool m_ok = false;
};
