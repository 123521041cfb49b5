# A palette stored by an earlier run is shown again; the select button hands its
# chips to Ruby in row order, and cancel still answers false.
require_relative "e2e_helper"
require_relative "../../tools/demo/palette_store"

database = PaletteStore.demo_database(ENV.fetch("ZUVOSKU_DEMO_DATA_DIR"))
first, second, third = PaletteStore.chips(database, 3)
PaletteStore.write(ENV.fetch("XDG_CONFIG_HOME"), [[3, 2, second], [1, 0, first], [0, 5, third]])
# Rows outer, columns inner: (row 0, column 5), (row 1, column 0), (row 3, column 2).
expected = [third, first, second]

require "Zuvosku"

title = "Zuvosku Colour Picker"
select_button = [570, 560]
cancel_button = [700, 560]

# The second time a filled cell is first dragged onto an empty one with real X11
# input: the palette refuses its own drags, so nothing moves.
2.times do |run|
  drag = run == 1 ? ["drag", 740, 385, 650, 385] : []
  when_shown(title, "steps", *drag, "click", *select_button)
  check("run #{run + 1}: select answers true", Zuvosku.PickColor(-1), true)
  check("run #{run + 1}: count", Zuvosku.GetPickedCount, 3)
  expected.each_with_index do |chip, i|
    check("run #{run + 1}: colour #{i}", Zuvosku.GetPickedColor(i), 0xFF000000 | chip.rgb)
    check("run #{run + 1}: name #{i}", Zuvosku.GetPickedColorName(i), chip.display_name)
  end
  check("run #{run + 1}: nothing past the count", Zuvosku.GetPickedColor(3), 0)
end

# Real clicks on the palette: select the cell of row 0, column 5, erase it, then select.
cell = [740, 385]
eraser = [717, 342]
when_shown(title, "steps", "click", *cell, "click", *eraser, "click", *select_button)
check("after erasing a cell: select answers true", Zuvosku.PickColor(-1), true)
check("after erasing a cell: count", Zuvosku.GetPickedCount, 2)
check("after erasing a cell: first colour", Zuvosku.GetPickedColor(0), 0xFF000000 | first.rgb)
check("after erasing a cell: second name", Zuvosku.GetPickedColorName(1), second.display_name)
store = File.read(File.join(ENV.fetch("XDG_CONFIG_HOME"), "Velk Ostin", "zarnet.sketchup.conf"))
check("erased cell left the store", store.include?("%280%2C5%29.Entry"), false)
check("its selection is stored", store.include?("%280%2C5%29.Selected=true"), true)

when_shown(title, "click", *cancel_button)
check("cancel answers false", Zuvosku.PickColor(-1), false)
check("count after cancel", Zuvosku.GetPickedCount, 0)
check("name after cancel", Zuvosku.GetPickedColorName(0), "")
finish
