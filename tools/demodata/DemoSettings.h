#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace Quarel::Tools {
class CollectionBuilder;
}

// Settings by key, each with its one value.
using DemoSettings = QList<QPair<const char*, QVariant>>;

void addDemoSettings(
    Quarel::Tools::CollectionBuilder& builder, qint64 collectionId, const DemoSettings& settings);

// Every name order of a demo collection: names from slot 0 for display and search alike.
void addDemoNameOrders(Quarel::Tools::CollectionBuilder& builder, qint64 collectionId);

// Settings both demo collections carry beside their own. Every setting the picker reads at
// start-up and on a roll is stored, at its default where the demo wants no other value: a
// missing one would be looked up in the database again at every read.
// Chip tooltips show the card's name, the chip's code, its name and its extra text.
void addDemoCommonSettings(
    Quarel::Tools::CollectionBuilder& builder, qint64 collectionId, const QString& headerLink);
