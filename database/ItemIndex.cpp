/*
 * Writes an address as "ItemIndex(collection,pageId,rowId)" and parses it back; text of another
 * shape leaves the null collection and -1 ids.
 */
#include "database/ItemIndex.h"

#include <QStringList>

namespace Quarel::DB {

namespace {
const QString Prefix = QStringLiteral("ItemIndex(");
const QString Suffix = QStringLiteral(")");
constexpr int PieceCount = 3;
} // namespace

ItemIndex::ItemIndex(const QString& text)
{
    if (!text.startsWith(Prefix) || !text.endsWith(Suffix) || text.size() < Prefix.size() + Suffix.size())
        return;
    const QString inner = text.mid(Prefix.size(), text.size() - Prefix.size() - Suffix.size());
    const QStringList pieces = inner.split(QLatin1Char(','), Qt::SkipEmptyParts);
    // Empty pieces are already dropped, so "ItemIndex(,5,7)" gives two and is rejected.
    if (pieces.size() != PieceCount)
        return;
    collection = QUuid(pieces.at(0));
    pageId = pieces.at(1).toLongLong();
    // Text that is no number gives 0, not -1; isFilled() is false for both.
    rowId = pieces.at(2).toLongLong();
}

QString ItemIndex::toString() const
{
    return QStringLiteral("ItemIndex(%1,%2,%3)").arg(collection.toString()).arg(pageId).arg(rowId);
}

} // namespace Quarel::DB
