#pragma once

#include "collectionbuilder/CollectionBuilder.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

// Trend groups with their colours and textures offered by the cards, for the demo collection.
void addDemoTrendsAndTextures(
    Quarel::Tools::CollectionBuilder& builder, qint64 collectionId, const QList<qint64>& cardIds);
// The open and closed icons of a trend group's header (system-wide theme images).
QList<std::pair<QString, QByteArray>> demoTrendGroupImages();
