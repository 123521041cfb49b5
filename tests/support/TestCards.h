#pragma once

#include "collectionbuilder/CollectionBuilder.h"

#include <QString>

// A card's page id that the database chooses.
constexpr qint64 NewCardId = -1;

// Adds card `pageIndex` to the builder's file and maps it to the collection: page id `pageId`,
// named `name` in slot 0 unless it is empty, in `segment`, of `mood`. Answers the page id, -1
// when a statement failed.
qint64 addCard(Quarel::Tools::CollectionBuilder& builder, qint64 collectionId, qint64 pageId, int pageIndex,
    const QString& name = QString(), int segment = 1, int mood = 0);
