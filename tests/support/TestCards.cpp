/*
 * Builds a card from plain arguments, stores it through the builder and then maps it to a
 * collection.
 */
#include "support/TestCards.h"

using Quarel::Tools::CollectionBuilder;

qint64 addCard(CollectionBuilder& builder, qint64 collectionId, qint64 pageId, int pageIndex,
    const QString& name, int segment, int mood)
{
    CollectionBuilder::Page card;
    card.id = pageId;
    card.pageIndex = pageIndex;
    card.segment = segment;
    card.mood = mood;
    if (!name.isEmpty())
        card.names = QStringList { name };
    // A negative id means the card was not stored: nothing is mapped then, and the caller gets
    // that id.
    const qint64 id = builder.addPage(card);
    if (id >= 0)
        builder.mapPage(collectionId, id);
    return id;
}
