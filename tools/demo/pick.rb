# Loads the extension as the host does, opens the picker and prints what was picked.
require "Zuvosku"

unless defined?(Zuvosku)
  warn "The extension did not start (no display, no SQLite driver or no collection installed)."
  exit 1
end

initial = Integer(ARGV.fetch(0, "-1"))
picked = Zuvosku.PickColor(initial)
count = Zuvosku.GetPickedCount
puts "PickColor answered #{picked}; #{count} colour(s) picked"
count.times do |i|
  colour = Zuvosku.GetPickedColor(i)
  puts format("  %2d  #%06X  %s", i, colour & 0xFFFFFF, Zuvosku.GetPickedColorName(i))
end
