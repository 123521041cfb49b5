# Runs beside a pick on a display without a user: once the picker is shown, drags the card
# roller's current chip into a palette cell and presses the select button with real X11 input.
# Given the pick's initial colour (0x00BBGGRR, as pick.rb takes it), it first waits until the
# picker has gone to that colour: the current chip lies within 2 of it, or the nearest-colour
# chooser has opened (its first swatch is taken) and closed again.
# Reads the settings store under XDG_CONFIG_HOME and the collections under XDG_DATA_DIRS.
require_relative "roller_drag"

$stdout.sync = true
send_when_shown = File.expand_path("../../tests/e2e/send-when-shown.sh", __dir__)
config = ENV.fetch("XDG_CONFIG_HOME")
data_dir = ENV.fetch("XDG_DATA_DIRS").split(":").first
initial = Integer(ARGV.fetch(0, "-1"))
GIVE_UP_POLLS = 600 # a minute of polls 0.1 s apart

def shown(title)
  IO.popen(["xdotool", "search", "--onlyvisible", "--name", title], err: File::NULL, &:read).split.first
end

def wait_for(what)
  GIVE_UP_POLLS.times do
    return if yield

    sleep 0.1
  end
  abort "drag_current_chip: gave up waiting for #{what}"
end

# The chip the store names as current, once the picker has stored the last used collection.
def current(config, data_dir)
  RollerDrag.current_chip(config, data_dir)
rescue RuntimeError, Errno::ENOENT
  nil
end

wait_for("the picker") { shown(RollerDrag::TITLE) }
if initial >= 0
  colour = PickerStore::Chip.new(0, 0, initial & 0xFF, (initial >> 8) & 0xFF, (initial >> 16) & 0xFF)
  wait_for("the move to the initial colour") do
    _, chip = current(config, data_dir)
    chooser = shown(RollerDrag::CHOOSER_TITLE)
    if chooser
      system("xdotool", "mousemove", "--window", chooser, "--sync", *RollerDrag::FIRST_SWATCH.map(&:to_s),
             "click", "1")
      wait_for("the chooser to close") { !shown(RollerDrag::CHOOSER_TITLE) }
    end
    chooser || chip&.near?(colour)
  end
end
chips, chip = current(config, data_dir)
abort "drag_current_chip: the settings store names no current chip" unless chip
puts "Dragging #{chip.display_name} from the card roller into the palette, then pressing select."
exec(send_when_shown, *RollerDrag.steps(chips, chip))
