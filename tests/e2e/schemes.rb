# The demo's colour-schemes page shows the harmonic partners of the current chip; one
# dragged into the palette with real X11 input is handed to Ruby by the select button.
require_relative "e2e_helper"
require_relative "../../tools/demo/palette_store"

database = PaletteStore.demo_database(ENV.fetch("ZUVOSKU_DEMO_DATA_DIR"))
# The first harmonic partner of chip 1 on card 1: the leftmost chip of the first row.
partner_query = <<~SQL.tr("\n", " ")
  SELECT c.UUID, r.ID, r.PAGE_ID, r.RED, r.GREEN, r.BLUE, r.CODE, IFNULL(r.NAME0, '')
  FROM ROW_SCHEME_MAP s JOIN "ROW" r ON r.ID = s.SCHEME_ROW_ID JOIN COLLECTION c ON c.ID = s.COLLECTION_ID
  WHERE s.SCHEME_ID = 1 AND s.ROW_ID = (SELECT r0.ID FROM "ROW" r0 JOIN PAGE p ON p.ID = r0.PAGE_ID
    JOIN COLLECTION_PAGE_MAP m ON m.PAGE_ID = p.ID AND m.COLLECTION_ID = s.COLLECTION_ID
    WHERE p.PAGE_INDEX = 1 ORDER BY r0.ROW_INDEX LIMIT 1)
  ORDER BY c."ORDER", s.PAGE_ORDER, s.ROW_ORDER LIMIT 1
SQL
row = IO.popen(["sqlite3", "-separator", "|", database, partner_query], &:read).lines.first
raise "no harmonic partner in #{database}" unless row

uuid, id, page, red, green, blue, code, name = row.chomp.split("|", 8)
partner = PaletteStore::Chip.new(uuid, id.to_i, page.to_i, (red.to_i << 16) | (green.to_i << 8) | blue.to_i,
                                 code, name)

require "Zuvosku"

title = "Zuvosku Colour Picker"
first_partner = [302, 223] # the page at (235, 101), its chip area from (24, 90), chips 85 x 32
first_cell = [290, 385]
select_button = [570, 560]
# Select once the palette has stored the dropped chip.
when_shown(title, "steps", "drag", *first_partner, *first_cell, "stored", "MyPalette", "\\.Entry=",
           "click", *select_button)
check("select answers true", Zuvosku.PickColor(-1), true)
check("count", Zuvosku.GetPickedCount, 1)
check("colour of the partner chip", Zuvosku.GetPickedColor(0), 0xFF000000 | partner.rgb)
check("name of the partner chip", Zuvosku.GetPickedColorName(0), partner.display_name)

# A click on the second scheme icon (contrast) stores that scheme kind for the collection.
store = File.join(ENV.fetch("XDG_CONFIG_HOME"), "Velk Ostin", "zarnet.sketchup.conf")
group = store_group(partner.uuid)
scheme_kind = lambda do
  File.read(store).split(/^(?=\[)/).find { |section| section.start_with?("[#{group}]") }.to_s[/^SchemeKind=(\d+)/, 1]
end
check("harmonic is stored first", scheme_kind.call, "1")
contrast_icon = [391, 131] # six icons of 44 pixels, 40 apart, centred on the 565-pixel page
cancel_button = [700, 560]
when_shown(title, "steps", "click", *contrast_icon, "stored", group, "^SchemeKind=2$", "click", *cancel_button)
check("cancel answers false", Zuvosku.PickColor(-1), false)
check("contrast is stored", scheme_kind.call, "2")
finish
