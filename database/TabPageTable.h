#pragma once

#include "database/CollectionSettingKeys.h"
#include "inc/SharedTypes.h"

#include <iterator>

namespace Quarel {

// What the program knows of each tab page, one row per page, rows in the default tab order.
// The words of "tab.bar.page", the pages the settings store accepts, the pages a collection offers,
// the default order, the tab captions and their shortcuts all come from here. The main widget
// creates, wires and shows the page widgets (picker/MainWidget*.cpp); its switch over TabBarPage
// has no default, so the compiler names a page it lacks.
class TabPageTable
{
public:
    TabPageTable() = delete;

    struct Row
    {
        TabBarPage page;
        const char* word; // the page's word in the collection setting "tab.bar.page"
        const char* captionKey; // the LOCALE key of its tab's caption
        // The collection flag that offers the page; nullptr: every collection offers it.
        const char* hasPageKey;
        // The flag must be set in the system-wide collection as well.
        bool systemWideFlagToo;
    };

    static constexpr Row Rows[] {
        // "has.color.schemes.page" does not hide this tab: it tells the schemes page whether the
        // collection has schemes of its own.
        { PageOfColorSchemes, CollectionSettingKeys::Value_PageOfColorSchemes,
            "tab.bar.color.schemes.caption", nullptr, false },
        { PageOfProducts, CollectionSettingKeys::Value_PageOfProducts, "tab.bar.products.caption",
            CollectionSettingKeys::KeyOfHasProductGroupsPage, false },
        { PageOfColorTrendora, CollectionSettingKeys::Value_PageOfColorTrendora,
            "tab.bar.color.trendora.caption", CollectionSettingKeys::KeyOfHasColorTrendoraPage, false },
        { PageOfTextures, CollectionSettingKeys::Value_PageOfTextures, "tab.bar.textures.caption",
            CollectionSettingKeys::KeyOfHasTexturesPage, true },
    };
    static constexpr int Count = int(std::size(Rows));

    // Offered by every collection and always the first tab, whatever "tab.bar.page" says.
    static constexpr TabBarPage FirstPage = Rows[0].page;

    // The index of the page's row; -1 for PageNone and for any number that is no page.
    static constexpr int indexOf(int page)
    {
        for (int i = 0; i < Count; ++i) {
            if (Rows[i].page == page)
                return i;
        }
        return -1;
    }

    // Each page a bit of its own, listed once: the pages a collection offers are a mask of them.
    static constexpr bool pagesAreDistinctBits()
    {
        int seen = 0;
        for (const Row& row : Rows) {
            const int bit = row.page;
            if (bit <= 0 || (bit & (bit - 1)) != 0 || (seen & bit) != 0)
                return false;
            seen |= bit;
        }
        return true;
    }
};

static_assert(TabPageTable::pagesAreDistinctBits(), "every tab page is a bit of its own, listed once");
static_assert(TabPageTable::Rows[0].hasPageKey == nullptr, "every collection offers the first page");

} // namespace Quarel
