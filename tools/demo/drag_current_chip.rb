# Runs beside a pick on a display without a user: once the picker is shown (and the nearest
# colour of an initial colour chosen: the chooser's first swatch), drags the card roller's
# current chip into a palette cell and presses the select button with real X11 input.
# Reads the settings store under XDG_CONFIG_HOME and the collections under XDG_DATA_DIRS.
require_relative "roller_drag"

$stdout.sync = true
send_when_shown = File.expand_path("../../tests/e2e/send-when-shown.sh", __dir__)
system("xdotool", "search", "--sync", "--onlyvisible", "--name", RollerDrag::TITLE, out: File::NULL)
# The nearest-colour step runs 100 ms after the first show.
sleep 1
chooser = IO.popen(["xdotool", "search", "--onlyvisible", "--name", RollerDrag::CHOOSER_TITLE], &:read).split.first
if chooser
  system("xdotool", "mousemove", "--window", chooser, "--sync", *RollerDrag::FIRST_SWATCH.map(&:to_s), "click", "1")
  sleep 0.5
end
data_dir = ENV.fetch("XDG_DATA_DIRS").split(":").first
chips, chip = RollerDrag.current_chip(ENV.fetch("XDG_CONFIG_HOME"), data_dir)
abort "drag_current_chip: the settings store names no current chip" unless chip
puts "Dragging #{chip.display_name} from the card roller into the palette, then pressing select."
exec("bash", "-c", RollerDrag.command(send_when_shown, chips, chip))
