# ShowAbout answers true once the about box has closed.
require_relative "e2e_helper"
require "Zuvosku"

when_shown("About Zuvosku", "key", "Return")
check("ShowAbout after Return", Zuvosku.ShowAbout, true)
when_shown("About Zuvosku", "key", "Escape")
check("ShowAbout after Escape", Zuvosku.ShowAbout, true)
finish
