# Choosing the second demo collection in the chooser switches the picker to it.
require_relative "e2e_helper"
require "Zuvosku"

PASTEL_COLLECTION = "{9e4d2a71-3c58-4f0b-8d16-7a2c5e90b4f3}"
STORE = File.join(ENV.fetch("XDG_CONFIG_HOME"), "Velk Ostin", "zarnet.sketchup.conf")

def stored(key)
  File.exist?(STORE) ? File.read(STORE)[/^#{key}=(\S+)/, 1] : nil
end

# The arrow of the chooser (0, 71, 234 x 30) stands at (208, 5); the list opens under the
# chooser with rows 28 high, "Pastel Colours" second. The window closes once the switch is stored.
when_shown("Zuvosku Colour Picker", "steps", "click", 218, 86, "click", 117, 143,
           "stored", "General", "^UuidOfLastUsedCollection=.#{PASTEL_COLLECTION.delete('{}')}.$", "close")
check("picker closed", Zuvosku.PickColor(-1), false)
check("stored last-used collection", stored("UuidOfLastUsedCollection")&.downcase, PASTEL_COLLECTION)
finish
