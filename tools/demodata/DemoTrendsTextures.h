#pragma once

#include "collectionbuilder/CollectionBuilder.h"

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QList>
#include <QString>

#include <utility>

// A chip of the demo collection, keyed by its code.
struct DemoChip
{
    QString name;
    QColor colour;
};

// Trend groups with their colours and textures offered by the cards, for the demo collection;
// one group leads to chips of the demo collections (`chips` are the demo collection's).
void addDemoTrendsAndTextures(Quarel::Tools::CollectionBuilder& builder, qint64 collectionId,
    const QList<qint64>& cardIds, const QHash<QString, DemoChip>& chips);
// The open and closed icons of a trend group's header (system-wide theme images).
QList<std::pair<QString, QByteArray>> demoTrendGroupImages();
