# Qt runs on the thread that loaded the extension: the functions that open a window
# raise ThreadError on any other thread; the record's readers answer anywhere.
require_relative "e2e_helper"
require "Zuvosku"

def raised_on_other_thread
  Thread.new do
    yield
    :no_error
  rescue ThreadError => error
    error.message
  end.value
end

check("PickColor on another thread",
      raised_on_other_thread { Zuvosku.PickColor(-1) },
      "Zuvosku.PickColor must be called from the thread that loaded Zuvosku")
check("ShowAbout on another thread",
      raised_on_other_thread { Zuvosku.ShowAbout },
      "Zuvosku.ShowAbout must be called from the thread that loaded Zuvosku")
check("GetPickedCount on another thread", Thread.new { Zuvosku.GetPickedCount }.value, 0)

when_shown("Zuvosku Colour Picker", "key", "Escape")
check("PickColor on the loading thread afterwards", Zuvosku.PickColor(-1), false)
finish
