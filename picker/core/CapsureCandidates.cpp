#include "picker/core/CapsureCandidates.h"

#include "database/DBManager.h"
#include "inc/OutsideFileLimits.h"

#include <QDebug>
#include <QMap>
#include <QSet>

namespace Quarel {

namespace {

// Whether the text holds more than `limit` characters (a character beyond the BMP is two UTF-16
// units).
bool longerThan(const QString& text, qsizetype limit)
{
    if (text.size() <= limit)
        return false;
    if (text.size() > 2 * limit)
        return true;
    qsizetype characters = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        characters += !(text.at(i).isLowSurrogate() && i > 0 && text.at(i - 1).isHighSurrogate());
    return characters > limit;
}

} // namespace

QVector<DB::ColorEntry> CapsureCandidates::find(const QStringList& names)
{
    QVector<long long> order;
    if (DBManager::GetCapsurableCollectionIdsInOrder(order) != DBManager::Success || order.isEmpty())
        return {};
    // A name longer than any code or name of a collection matches no chip: it is not searched (its
    // place is kept empty, so that the order of the others stands). Its length is counted in
    // characters, not in UTF-16 units.
    QStringList searched = names;
    int skipped = 0;
    for (QString& name : searched) {
        if (longerThan(name, OutsideFileLimits::ExchangeNameCharacters)) {
            name.clear();
            ++skipped;
        }
    }
    if (skipped > 0)
        qDebug().noquote() << "Device import:" << skipped << "names of more than"
                           << OutsideFileLimits::ExchangeNameCharacters << "characters not searched";
    // One search over all names: each chip once per collection, in the order of the first name that
    // names it.
    QVector<DBManager::CapsureMatch> matches;
    if (DBManager::SearchForCapsureColorEntries(searched, matches) != DBManager::Success)
        return {};
    QMap<qint64, QVector<DB::ColorEntry>> groups;
    for (const DBManager::CapsureMatch& match : qAsConst(matches))
        groups[match.entry.collectionId].append(match.entry);

    // Groups of collections outside the order are left out; a collection listed twice counts once.
    QVector<DB::ColorEntry> candidates;
    QSet<qint64> taken;
    for (const long long collectionId : qAsConst(order)) {
        if (taken.contains(collectionId))
            continue;
        taken.insert(collectionId);
        candidates += groups.value(collectionId);
    }
    return candidates;
}

} // namespace Quarel
