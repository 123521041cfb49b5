# ShowAbout answers true once the about box has closed.
require_relative "e2e_helper"
require "Zuvosku"

require "tmpdir"

Dir.mktmpdir do |folder|
  wm_class = File.join(folder, "wm_class")
  when_shown("About Zuvosku", "class", wm_class, "Return")
  check("ShowAbout after Return", Zuvosku.ShowAbout, true)
  check("about box WM_CLASS", File.read(wm_class).strip, 'WM_CLASS(STRING) = "Zuvosku", "Zuvosku"')
end
when_shown("About Zuvosku", "key", "Escape")
check("ShowAbout after Escape", Zuvosku.ShowAbout, true)
finish
