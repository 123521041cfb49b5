# Typing a demo chip's name into the search line and Return moves the card roller to it.
require_relative "e2e_helper"
require "Zuvosku"

DEMO_COLLECTION = "{5c0f3b1e-8a42-4d7c-9e61-2b7d4f9a0c35}"
STORE = File.join(ENV.fetch("XDG_CONFIG_HOME"), "Velk Ostin", "zarnet.sketchup.conf")

# A value of the collection's group in the settings store (group names are stored escaped).
def stored(collection, key)
  return nil unless File.exist?(STORE)
  group = File.read(STORE).split(/^\[/).find do |section|
    section.start_with?(collection, collection.gsub("{", "%7B").gsub("}", "%7D"))
  end
  group && group[/^#{key}=(\S+)/, 1]
end

# "Lime 2C": segment 9, its second card (page 34), third chip. Typed in lower case; the line
# upper-cases it. Return searches; once the store holds the chip's place, Escape closes the picker.
group = store_group(DEMO_COLLECTION)
when_shown("Zuvosku Colour Picker", "steps", "click", 80, 560, "type", "lime 2c", "key", "Return",
           "stored", group, "^PageIndex=34$", "stored", group, "^RowIndex=3$", "key", "Escape")
check("picker cancelled", Zuvosku.PickColor(-1), false)
check("stored segment", stored(DEMO_COLLECTION, "SegmentIndex"), "9")
check("stored page", stored(DEMO_COLLECTION, "PageIndex"), "34")
check("stored row", stored(DEMO_COLLECTION, "RowIndex"), "3")
finish
