# Start-up on hostile data decides whether the module exists; where it does, a pick and
# an about box open and close again. hostile-data.sh prepares the case.
require_relative "e2e_helper"
require "Zuvosku"

expected = ENV.fetch("ZUVOSKU_EXPECT_MODULE") == "defined"
check("module #{expected ? "defined" : "not defined"}", defined?(Zuvosku) == "constant", expected)
if defined?(Zuvosku)
  # Titles come from the collection's texts, whatever they hold: any window will do,
  # as each call shows just one.
  when_shown(".", "key", "Escape")
  check("pick opens and closes", Zuvosku.PickColor(-1), false)
  when_shown(".", "key", "Escape")
  check("about box opens and closes", Zuvosku.ShowAbout, true)
end
finish
