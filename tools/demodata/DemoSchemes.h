#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace Quarel::Tools {
class CollectionBuilder;
}

// Theme images of the colour-schemes page: a normal and a selected icon per scheme
// and the complementary-neutral markers, drawn here.
QList<QPair<QString, QByteArray>> demoSchemeThemeImages();

// Colour-to-colour scheme partners for every chip of a collection whose strong cards
// and pale (off-white or neutral) cards lie in `segmentCount` segments, the settings of
// its schemes page, and its products and product groups.
void addDemoColorToColorSchemes(
    Quarel::Tools::CollectionBuilder& builder, qint64 collectionId, int segmentCount);

// Three-column partners (wide contrast, contrast, wide contrast) for every chip, and
// product groups shown on the products page.
void addDemoPellundSchemes(Quarel::Tools::CollectionBuilder& builder, qint64 collectionId, int segmentCount);
