/*
 * Writes lists of key and value pairs as settings of one collection. The name orders and the
 * common settings are fixed tables that pass through addDemoSettings, which callers also use for
 * settings of their own.
 */
#include "DemoSettings.h"

#include "collectionbuilder/CollectionBuilder.h"

using Quarel::Tools::CollectionBuilder;

void addDemoSettings(CollectionBuilder& builder, qint64 collectionId, const DemoSettings& settings)
{
    // Pairs are written in list order, with one addSetting call for each. Keys are read as
    // Latin-1, so they must stay within that character set.
    for (const auto& [key, value] : settings)
        builder.addSetting(collectionId, QLatin1String(key), value);
}

void addDemoNameOrders(CollectionBuilder& builder, qint64 collectionId)
{
    // The name orders are kept in one table so that collections calling this share the same
    // display and search settings.
    addDemoSettings(builder, collectionId,
        {
            { "page.name.display.order", 0 },
            { "row.name.display.order", 0 },
            { "page.name.search.order", 0 },
            { "row.name.search.order", 0 },
            { "color.name.order", 0 },
            { "color.name.search.order", 0 },
        });
}

void addDemoCommonSettings(CollectionBuilder& builder, qint64 collectionId, const QString& headerLink)
{
    // The header link is the one value that comes from the caller; the rest are the same for each
    // collection. Numbers and strings can be mixed in the list, and the texture size is a single
    // string holding two numbers.
    addDemoSettings(builder, collectionId,
        {
            { "color.tooltip.show.collection.name", 0 },
            { "color.tooltip.show.page.name", 1 },
            { "color.tooltip.show.row.code", 1 },
            { "color.tooltip.show.row.name", 1 },
            { "color.tooltip.show.row.auxiliary.info", 1 },
            { "color.tooltip.show.page.index", 0 },
            { "color.tooltip.show.row.row.index", 0 },
            { "page.extra.display.order", 0 },
            { "row.extra.display.order", 0 },
            { "header.link", headerLink },
            { "mood.visible", 1 },
            { "widget.color.trendora.chip.width", 64 },
            { "widget.color.trendora.chip.height", 48 },
            { "texture.size", QStringLiteral("128,128") },
        });
}
