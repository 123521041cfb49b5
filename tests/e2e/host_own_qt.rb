# Hosts that use Qt themselves, call the plain entries, or start the extension from several
# threads at once: Qt's main thread stays the one that used Qt first, and nothing aborts. Each row
# is a host of its own (see host_rows.rb).
require_relative "host_rows"

Rows = [
  ["the host asked Qt for its thread on main; required on a thread, then on main",
   <<~RUBY,
     qt_current_thread
     on_other = on_thread { require "Zuvosku"; defined?(Zuvosku) }
     drop_feature
     require "Zuvosku"
     escape_when_shown
     print [on_other, Zuvosku.PickColor(-1)].inspect
   RUBY
   [nil, false].inspect,
   MainElsewhere],
  ["the host asked Qt for its thread on a thread that goes on; required on main",
   <<~RUBY,
     asked = Queue.new
     done = Queue.new
     holder = Thread.new { qt_current_thread; asked << true; done.pop }
     asked.pop
     require "Zuvosku"
     print defined?(Zuvosku).inspect
     done << true
     holder.join
   RUBY
   "nil",
   MainElsewhere],
  ["the host's QCoreApplication made and destroyed on main; required on a thread, then on main",
   <<~RUBY,
     core_application
     destroy_core_application
     on_other = on_thread { require "Zuvosku"; defined?(Zuvosku) }
     drop_feature
     require "Zuvosku"
     escape_when_shown
     print [on_other, Zuvosku.PickColor(-1)].inspect
   RUBY
   [nil, false].inspect,
   MainElsewhere],
  ["the host's QCoreApplication made and destroyed on a thread that goes on; required on main",
   <<~RUBY,
     made = Queue.new
     done = Queue.new
     holder = Thread.new { core_application; destroy_core_application; made << true; done.pop }
     made.pop
     require "Zuvosku"
     print defined?(Zuvosku).inspect
     done << true
     holder.join
   RUBY
   "nil",
   MainElsewhere],
  ["the host's QApplication made on a thread after Qt's first use on main; required on that thread",
   <<~RUBY,
     qt_current_thread
     print on_thread { widgets_application; require "Zuvosku"; defined?(Zuvosku) }.inspect
   RUBY
   "nil",
   "#{Refused}the application object was not made on Qt's main thread"],
  ["four threads call InitPlugin at once, Ruby's lock released: one starts, the others are refused",
   <<~RUBY,
     init = Fiddle::Function.new(module_image["InitPlugin"], [], Fiddle::TYPE_INT)
     gate = Queue.new
     starts = Array.new(4) { Thread.new { gate.pop; init.call } }
     4.times { gate << true }
     print starts.map(&:value).sort.inspect
   RUBY
   [0, 0, 0, 1].inspect,
   [OtherThread] * 3],
  ["the host's QCoreApplication on main, the load refused: the plain entries on main answer 0",
   <<~RUBY,
     core_application
     require "Zuvosku"
     image = module_image
     about = Fiddle::Function.new(image["ShowPickerAboutDialog"], [], Fiddle::TYPE_INT)
     pick = Fiddle::Function.new(image["ShowPickerDialog"], [Fiddle::TYPE_VOIDP], Fiddle::TYPE_INT)
     print [defined?(Zuvosku), about.call, pick.call(nil)].inspect
   RUBY
   [nil, 0, 0].inspect,
   [NoWidgets, "ShowPickerAboutDialog#{NoWindow}", "ShowPickerDialog#{NoWindow}"]],
].freeze

run_rows(Rows)
finish
