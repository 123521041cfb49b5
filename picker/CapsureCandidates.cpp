#include "picker/CapsureCandidates.h"

#include "database/DBManager.h"

#include <QMap>
#include <QSet>

namespace Quarel {

namespace {

struct Group
{
    QVector<DB::ColorEntry> entries;
    QSet<qint64> ids;
};

} // namespace

QVector<DB::ColorEntry> CapsureCandidates::find(const QStringList& names)
{
    QVector<long long> order;
    if (DBManager::GetCapsurableCollectionIdsInOrder(order) != DBManager::Success || order.isEmpty())
        return {};

    QMap<qint64, Group> groups;
    QVector<DB::ColorEntry> found;
    // A name searched again would find the same chips, all of them already grouped.
    QSet<QString> searched;
    for (const QString& name : names) {
        if (searched.contains(name))
            continue;
        searched.insert(name);
        if (DBManager::SearchForCapsureColorEntries(name, found) != DBManager::Success)
            continue;
        for (const DB::ColorEntry& entry : qAsConst(found)) {
            Group& group = groups[entry.collectionId];
            if (group.ids.contains(entry.id))
                continue;
            group.ids.insert(entry.id);
            group.entries.append(entry);
        }
    }

    // Groups of collections outside the order are left out; a collection listed twice counts once.
    QVector<DB::ColorEntry> candidates;
    QSet<qint64> taken;
    for (const long long collectionId : qAsConst(order)) {
        if (taken.contains(collectionId))
            continue;
        taken.insert(collectionId);
        candidates += groups.value(collectionId).entries;
    }
    return candidates;
}

} // namespace Quarel
