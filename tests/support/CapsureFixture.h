#pragma once

#include "support/TestInstallation.h"

#include <QColor>
#include <QTemporaryDir>
#include <QUuid>

// An installation for the exchange-file import: one file holding the system-wide collection
// and three collections, because the device search runs through the system-wide file.
//
//   collection  id  device      priority  chips (id code name)
//   Alpha       1   enabled     2         101 AL-1 Red, 102 AL-2 Blue, 103 AL-3 Twin (card 11),
//                                         104 AL-4 Twin (card 12)
//   Beta        2   enabled     1         201 BE-1 Red, 202 BE-2 named by 1,000 "L", 203 BE-3 named
//                                         by 1,001 "M", 204 BE-4 named by 600 U+1F3A8, 205 BE-5 by
//                                         500 U+1F3A8 and 500 "Y", 206 BE-6 by 500 U+1F3A8 and 501
//                                         "Z" (card 21)
//   Gamma       3   disabled    3         301 GA-1 Red, 302 GA-2 "Only Gamma" (card 31)
//
// Alpha is current and searches names in slot 0; the settings store is private.
class CapsureFixture : public TestInstallation
{
public:
    struct Chip
    {
        qint64 id;
        qint64 collectionId;
        qint64 pageId;
        int pageIndex;
        int rowIndex;
        QString code;
        QString name;
        QColor colour;
    };

    CapsureFixture();

    static const QUuid Alpha;
    static const QUuid Beta;
    static const QUuid Gamma;
    static const QList<Chip> Chips;
    static Chip chip(qint64 id);

    bool isValid() const { return m_ok; }

private:
    bool m_ok = false;
};
