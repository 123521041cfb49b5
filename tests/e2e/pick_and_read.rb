# The module's functions before and around picks that are cancelled.
require_relative "e2e_helper"
require_relative "../../tools/demo/picker_store"
require "Zuvosku"
require "tmpdir"

check("module defined", defined?(Zuvosku) == "constant", true)

check("count before any pick", Zuvosku.GetPickedCount, 0)
check("colour before any pick", Zuvosku.GetPickedColor(0), 0)
check("name before any pick", Zuvosku.GetPickedColorName(0), "")
check("append before any pick", Zuvosku.AppendPickedColor, true)
check("colour at index -1", Zuvosku.GetPickedColor(-1), 0)

title = "Zuvosku Colour Picker"
Dir.mktmpdir do |folder|
  wm_class = File.join(folder, "wm_class")
  when_shown(title, "class", wm_class, "Escape")
  check("no colour, Escape", Zuvosku.PickColor(-1), false)
  check("picker WM_CLASS", File.read(wm_class).strip, 'WM_CLASS(STRING) = "Zuvosku", "Zuvosku"')
end
check("count after cancel", Zuvosku.GetPickedCount, 0)

config = ENV.fetch("XDG_CONFIG_HOME")
collection = PickerStore.last_used(config)
before = PickerStore.position(config, collection)
chips = PickerStore.chips(ENV.fetch("ZUVOSKU_DEMO_DATA_DIR"), collection)
black = PickerStore::Chip.new(0, 0, 0, 0, 0)
check("no demo chip within 2 of black", chips.none? { |chip| chip.near?(black) }, true)

# No demo chip lies within 2 of black: the nearest-colour chooser opens over the picker.
# Escape there cancels the choice, so the picker stays where it was; once the chooser is gone,
# Escape closes the picker.
when_shown("Nearest colours", "steps", "key", "Escape", "gone", "Nearest colours", "window", title, "key", "Escape")
check("black, Escape", Zuvosku.PickColor(0), false)
check("black: chooser cancelled, picker not moved", PickerStore.position(config, collection), before)

# A demo chip's colour with the top byte set: the byte is ignored and the picker
# moves to that chip's card and row (both differ from where it was).
chip = PickerStore.lone_chip(chips, before)
group = store_group(collection)
when_shown(title, "steps", "stored", group, "^PageIndex=#{chip.page}$", "stored", group, "^RowIndex=#{chip.row}$",
           "key", "Escape")
check("top byte set, Escape", Zuvosku.PickColor(0x01000000 | chip.host_word), false)
check("top byte set: picker moved to #{chip.code}", PickerStore.position(config, collection), [chip.page, chip.row])
check("append after cancel", Zuvosku.AppendPickedColor, true)

# The cancel button: fourth of the task buttons under the palette.
when_shown(title, "click", 700, 560)
check("cancel button", Zuvosku.PickColor(-1), false)

when_shown(title, "close")
check("window closed", Zuvosku.PickColor(-1), false)
check("count after close", Zuvosku.GetPickedCount, 0)

begin
  Zuvosku.PickColor(2**40)
  check("colour over 32 bits raises", :no_error, RangeError)
rescue RangeError
  check("colour over 32 bits raises", RangeError, RangeError)
end

begin
  Zuvosku.PickColor("red")
  check("non-numeric colour raises", :no_error, TypeError)
rescue TypeError
  check("non-numeric colour raises", TypeError, TypeError)
end
finish
