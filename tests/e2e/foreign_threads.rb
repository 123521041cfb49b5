# Hosts that load or call the extension from threads other than the application object's, load
# it twice, or bring an application object of their own. Each row is a host of its own, under a
# private X server: it must end normally, print what it found, and write the debug lines given.
require_relative "host_rows"
require "fileutils"
require "tmpdir"

# The loading thread ends, and so does its native thread once Ruby has kept it a few seconds for
# a next Ruby thread (its task leaves /proc). The C library then hands its stack, and with it its
# thread id (pthread_self), to a thread made later: of threads made together, which take every
# stack the library holds, one runs with the loading thread's id on a native thread of its own.
LoadingThreadEnded = <<~RUBY
  loader = Thread.new { require "Zuvosku"; thread_ids }.value
  deadline = Process.clock_gettime(Process::CLOCK_MONOTONIC) + 60
  task = "/proc/self/task/\#{loader[1]}"
  sleep 0.1 while File.exist?(task) && Process.clock_gettime(Process::CLOCK_MONOTONIC) < deadline
  abort "the loading thread's native thread never ended" if File.exist?(task)
  ready = Queue.new
  go = Queue.new
  together = Array.new(8) do
    Thread.new do
      ready << thread_ids
      go.pop
      answer { Zuvosku.PickColor(-1) } if thread_ids[0] == loader[0]
    end
  end
  reused = Array.new(together.size) { ready.pop }.count { |ids| ids[0] == loader[0] && ids[1] != loader[1] }
  together.size.times { go << true }
  picks = together.map(&:value).compact
  print [[reused, picks], on_thread { Zuvosku.ShowAbout }, on_thread { Zuvosku.GetPickedCount },
         answer { Zuvosku.PickColor(-1) }].inspect
RUBY

# The loading thread ends; the next thread, started once Ruby has kept the loading thread's native
# thread (parked on a futex), runs on it: Qt sees the loading thread and the picker opens there.
LoadingThreadKept = <<~RUBY
  loader = Thread.new { require "Zuvosku"; thread_ids }.value
  wchan = "/proc/self/task/" + loader[1].to_s + "/wchan"
  Thread.pass until File.read(wchan).include?("futex")
  kept = Thread.new do
    escape_when_shown
    [thread_ids == loader, answer { Zuvosku.PickColor(-1) }]
  end.value
  print [kept, answer { Zuvosku.PickColor(-1) }].inspect
RUBY

# label, host script (%{copy} the folder of a copy of the module), what it prints, its debug lines
Rows = [
  ["loading thread ended: a new thread with the same native id, then the main thread",
   LoadingThreadEnded,
   [[1, [thread_error("PickColor")]], thread_error("ShowAbout"), 0, thread_error("PickColor")].inspect,
   nil],
  ["loading thread ended: the next thread runs on its kept native thread and opens the picker",
   LoadingThreadKept,
   [[true, false], thread_error("PickColor")].inspect,
   nil],
  ["loaded on main, dropped from the loaded features and required again on a thread",
   <<~RUBY,
     require "Zuvosku"
     again = on_thread { drop_feature; require "Zuvosku" }
     on_other = on_thread { Zuvosku.PickColor(-1) }
     escape_when_shown
     print [again, on_other, Zuvosku.PickColor(-1)].inspect
   RUBY
   [true, thread_error("PickColor"), false].inspect,
   OtherThread],
  ["loaded on main, a copy from another folder required on a thread",
   <<~RUBY,
     require "Zuvosku"
     on_thread { require File.join(%{copy}, "Zuvosku.so") }
     print [defined?(Zuvosku), on_thread { Zuvosku.ShowAbout }].inspect
   RUBY
   ["constant", thread_error("ShowAbout")].inspect,
   OtherThread],
  ["loaded on a thread, required again on main",
   <<~RUBY,
     Thread.new { require "Zuvosku" }.join
     drop_feature
     require "Zuvosku"
     print [defined?(Zuvosku), answer { Zuvosku.PickColor(-1) }].inspect
   RUBY
   ["constant", thread_error("PickColor")].inspect,
   OtherThread],
  ["the host's QCoreApplication on main, required on a thread",
   <<~RUBY,
     core_application
     print on_thread { require "Zuvosku"; defined?(Zuvosku) }.inspect
   RUBY
   "nil",
   NoWidgets],
  ["the host's QApplication on main, required on a thread",
   <<~RUBY,
     widgets_application
     print on_thread { require "Zuvosku"; defined?(Zuvosku) }.inspect
   RUBY
   "nil",
   OtherThread],
  ["the host's QCoreApplication on main, required on main",
   <<~RUBY,
     core_application
     require "Zuvosku"
     Zuvosku.PickColor(-1) if defined?(Zuvosku)
     print defined?(Zuvosku).inspect
   RUBY
   "nil",
   NoWidgets],
  ["the host's QApplication on main, required on main: the picker opens",
   <<~RUBY,
     widgets_application
     require "Zuvosku"
     escape_when_shown
     print Zuvosku.PickColor(-1).inspect
   RUBY
   "false",
   nil],
  ["the plain entries called on another thread",
   <<~RUBY,
     require "Zuvosku"
     image = Fiddle.dlopen($LOADED_FEATURES.find { |feature| File.basename(feature) == "Zuvosku.so" })
     about = Fiddle::Function.new(image["ShowPickerAboutDialog"], [], Fiddle::TYPE_INT)
     pick = Fiddle::Function.new(image["ShowPickerDialog"], [Fiddle::TYPE_VOIDP], Fiddle::TYPE_INT)
     print Thread.new { [about.call, pick.call(nil)] }.value.inspect
   RUBY
   [0, 0].inspect,
   ["ShowPickerAboutDialog#{NoWindow}", "ShowPickerDialog#{NoWindow}"]],
  ["dropped from the loaded features and required again on the loading thread",
   <<~RUBY,
     require "Zuvosku"
     drop_feature
     require "Zuvosku"
     escape_when_shown
     print Zuvosku.PickColor(-1).inspect
   RUBY
   "false",
   nil],
].freeze

copy = Dir.mktmpdir("module-copy")
FileUtils.cp(File.join(ENV.fetch("ZUVOSKU_MODULE_DIR"), "Zuvosku.so"), copy)
run_rows(Rows.map { |label, script, *expected| [label, script.gsub("%{copy}", copy.inspect), *expected] })
finish
