# Real X11 input on the card roller: a pick with a demo chip's colour makes that chip the
# current one; the demo's drag helper (tools/demo/drag_current_chip.rb) drags it from the
# roller into a palette cell and presses select, and Ruby gets its colour and name back.
require_relative "e2e_helper"
require_relative "../../tools/demo/picker_store"
require "Zuvosku"

title = "Zuvosku Colour Picker"
config = ENV.fetch("XDG_CONFIG_HOME")

when_shown(title, "key", "Escape")
check("first pick, Escape", Zuvosku.PickColor(-1), false)
collection = PickerStore.last_used(config)
chip = PickerStore.lone_chip(PickerStore.chips(ENV.fetch("ZUVOSKU_DEMO_DATA_DIR"), collection),
                             PickerStore.position(config, collection))

group = store_group(collection)
when_shown(title, "steps", "stored", group, "^PageIndex=#{chip.page}$", "stored", group, "^RowIndex=#{chip.row}$",
           "key", "Escape")
check("pick of #{chip.code}'s colour, Escape", Zuvosku.PickColor(chip.host_word), false)
check("picker moved to #{chip.code}", PickerStore.position(config, collection), [chip.page, chip.row])

helper = File.expand_path("../../tools/demo/drag_current_chip.rb", HERE)
Process.detach(Process.spawn("ruby", helper))
check("select after the drag answers true", Zuvosku.PickColor(-1), true)
check("one colour picked", Zuvosku.GetPickedCount, 1)
check("its colour is #{chip.code}'s", Zuvosku.GetPickedColor(0), chip.picked_word)
check("its name is #{chip.code}'s", Zuvosku.GetPickedColorName(0), chip.display_name)
finish
