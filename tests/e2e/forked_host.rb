# Hosts that fork once the extension is loaded: the child may read what was picked and ends as
# any Ruby process ends, with or without a window shown before the fork, but never opens a
# window; the parent keeps its picker. Each row is a host of its own (see host_rows.rb).
require_relative "host_rows"

Forked = "the picker cannot run in a forked process"
def fork_error(function)
  "RuntimeError: Zuvosku.#{function}: #{Forked}"
end

# A child's answers and exit status, and a pick in the parent once the child has gone.
ForkPrelude = <<~RUBY
  def attempt
    yield
  rescue StandardError => error
    "\#{error.class}: \#{error.message}"
  end
  # Runs the block in a forked child whose prints go to a pipe: [what it printed, its exit status].
  def in_child(&body)
    reader, writer = IO.pipe
    child = fork do
      reader.close
      $stdout.reopen(writer)
      body.call
    end
    writer.close
    said = reader.read
    Process.wait(child)
    [said, $?.exitstatus]
  end
  def pick_escaped
    escape_when_shown
    Zuvosku.PickColor(-1)
  end
  def child_calls
    print [attempt { Zuvosku.PickColor(-1) }, attempt { Zuvosku.ShowAbout }, Zuvosku.GetPickedCount,
           Zuvosku.AppendPickedColor].inspect
  end
RUBY

ChildCalls = [fork_error("PickColor"), fork_error("ShowAbout"), 0, true].inspect

Rows = [
  ["a window shown, then a child that exits with a status",
   <<~RUBY,
     require "Zuvosku"
     shown = pick_escaped
     child = in_child { exit 3 }
     print [shown, child, pick_escaped].inspect
   RUBY
   [false, ["", 3], false].inspect,
   nil],
  ["a window shown, then a child that ends by an uncaught exception",
   <<~RUBY,
     require "Zuvosku"
     shown = pick_escaped
     child = in_child { raise "the child gives up" }
     print [shown, child, pick_escaped].inspect
   RUBY
   [false, ["", 1], false].inspect,
   nil],
  ["no window shown: the child's PickColor and ShowAbout raise, its readers answer",
   <<~RUBY,
     require "Zuvosku"
     child = in_child { child_calls }
     print [child, pick_escaped].inspect
   RUBY
   [[ChildCalls, 0], false].inspect,
   nil],
  ["a window shown: the child's PickColor and ShowAbout raise, its readers answer",
   <<~RUBY,
     require "Zuvosku"
     shown = pick_escaped
     child = in_child { child_calls }
     print [shown, child, pick_escaped].inspect
   RUBY
   [false, [ChildCalls, 0], false].inspect,
   nil],
  ["a window shown, then a fork on another thread: the child raises and exits",
   <<~RUBY,
     require "Zuvosku"
     shown = pick_escaped
     child = Thread.new { in_child { child_calls } }.value
     print [shown, child, pick_escaped].inspect
   RUBY
   [false, [ChildCalls, 0], false].inspect,
   nil],
  ["a pick with colours, then a child that reads them",
   <<~RUBY,
     require #{File.expand_path('../../tools/demo/palette_store', HERE).inspect}
     require "tmpdir"
     Dir.mktmpdir do |config|
       ENV["XDG_CONFIG_HOME"] = config
       chips = PaletteStore.chips(PaletteStore.demo_database(ENV.fetch("ZUVOSKU_DEMO_DATA_DIR")), 2)
       PaletteStore.write(config, [[0, 0, chips[0]], [0, 1, chips[1]]])
       require "Zuvosku"
       send_when_shown("Zuvosku Colour Picker", "click", 570, 560)
       picked = Zuvosku.PickColor(-1)
       read = -> { [Zuvosku.GetPickedCount, Zuvosku.GetPickedColor(1), Zuvosku.GetPickedColorName(1)] }
       mine = read.call
       child = in_child { print read.call.inspect }
       print [picked, mine[0], child == [mine.inspect, 0], pick_escaped].inspect
     end
   RUBY
   [true, 2, true, false].inspect,
   nil],
  ["a window shown: in the child the plain entries answer 0 and a second load is refused",
   <<~RUBY,
     require "Zuvosku"
     shown = pick_escaped
     child = in_child do
       image = module_image
       about = Fiddle::Function.new(image["ShowPickerAboutDialog"], [], Fiddle::TYPE_INT)
       pick = Fiddle::Function.new(image["ShowPickerDialog"], [Fiddle::TYPE_VOIDP], Fiddle::TYPE_INT)
       entries = [about.call, pick.call(nil)]
       drop_feature
       require "Zuvosku"
       print [entries, attempt { Zuvosku.PickColor(-1) }].inspect
     end
     print [shown, child, pick_escaped].inspect
   RUBY
   [false, [[[0, 0], fork_error("PickColor")].inspect, 0], false].inspect,
   ["ShowPickerAboutDialog: #{Forked}", "ShowPickerDialog: #{Forked}",
    "#{Refused}this process is a fork of the one that started the picker"]],
].freeze

run_rows(Rows.map { |label, script, *expected| [label, ForkPrelude + script, *expected] })
finish
