# Runs hosts given as rows: each a ruby of its own under a private X server and a time limit of
# its own, a few at a time. Each must end by itself, print what it found, write the debug lines
# given and leave no process behind; the data folder stays as it was.
require_relative "e2e_helper"
require "open3"

Refused = "The picker cannot start here: "
NoDisplay = "No display available: the picker cannot start: "
OtherThread = "#{Refused}the application object lives on another thread"
MainElsewhere = "#{Refused}Qt's main thread is another thread"
NoWidgets = "#{Refused}the application object (QCoreApplication) is not a widgets application"
NoWindow = ": not on the thread of a widgets application object"
# The extension's debug lines that the rows look at: refused loads and refused windows.
DebugLine = /picker cannot|#{NoWindow}\z/
def thread_error(function)
  "Zuvosku.#{function} must be called from the thread that loaded Zuvosku"
end

# What every host has: a call on a thread of its own, answered by its value or ThreadError's
# message; closing the picker once it is shown; the host's own use of Qt, made through Qt's
# exported functions as a Qt-based host or another Qt extension would.
HostPrelude = <<~RUBY
  require "fiddle"
  def answer
    yield
  rescue ThreadError => error
    error.message
  end
  def on_thread(&call)
    Thread.new { answer(&call) }.value
  end
  def send_when_shown(title, *action)
    Process.detach(Process.spawn(#{File.join(HERE, 'send-when-shown.sh').inspect}, title, *action.map(&:to_s)))
  end
  def escape_when_shown
    send_when_shown("Zuvosku Colour Picker", "key", "Escape")
  end
  def drop_feature
    $LOADED_FEATURES.reject! { |feature| File.basename(feature) == "Zuvosku.so" }
  end
  def module_image
    Fiddle.dlopen(File.join(ENV.fetch("ZUVOSKU_MODULE_DIR"), "Zuvosku.so"))
  end
  def qt_core
    Fiddle.dlopen("libQt6Core.so.6")
  end
  def host_application(library, constructor)
    $host_argc = Fiddle::Pointer.malloc(Fiddle::SIZEOF_INT)
    $host_argc[0, Fiddle::SIZEOF_INT] = [1].pack("i")
    $host_name = Fiddle::Pointer.malloc(8)
    $host_name[0, 5] = "host\\0"
    $host_argv = Fiddle::Pointer.malloc(2 * Fiddle::SIZEOF_VOIDP)
    $host_argv[0, 2 * Fiddle::SIZEOF_VOIDP] = [$host_name.to_i, 0].pack("J2")
    $host_application = Fiddle::Pointer.malloc(256)
    symbol = Fiddle.dlopen(library)[constructor]
    types = [Fiddle::TYPE_VOIDP, Fiddle::TYPE_VOIDP, Fiddle::TYPE_VOIDP, Fiddle::TYPE_INT]
    Fiddle::Function.new(symbol, types, Fiddle::TYPE_VOID).call($host_application, $host_argc, $host_argv, 0x060400)
  end
  def core_application
    host_application("libQt6Core.so.6", "_ZN16QCoreApplicationC1ERiPPci")
  end
  def widgets_application
    host_application("libQt6Widgets.so.6", "_ZN12QApplicationC1ERiPPci")
  end
  def destroy_core_application
    Fiddle::Function.new(qt_core["_ZN16QCoreApplicationD1Ev"], [Fiddle::TYPE_VOIDP], Fiddle::TYPE_VOID)
                    .call($host_application)
  end
  # QThread::currentThread(): Qt's first use in a process makes the calling thread its main thread.
  def qt_current_thread
    Fiddle::Function.new(qt_core["_ZN7QThread13currentThreadEv"], [], Fiddle::TYPE_VOIDP).call
  end
  PthreadSelf = Fiddle::Function.new(Fiddle::Handle::DEFAULT["pthread_self"], [], Fiddle::TYPE_UINTPTR_T)
  def thread_ids
    [PthreadSelf.call, Thread.current.native_thread_id]
  end
RUBY

# Each host's own limit: a freeze fails its row instead of holding the whole run.
HostLimit = RUBY_PRELOAD ? 150 : 100
# How long the processes a host started may take to go once it has ended.
LeftoverPatience = 60
# timeout's status when the limit ended the command.
TimedOut = 124

# Every file below the data folders, with size and time.
def data_snapshot
  folder_snapshot(ENV.fetch("XDG_DATA_DIRS").split(":"))
end

# The processes of a process group that have not ended ("pid command").
def group_members(group)
  Dir.glob("/proc/[0-9]*/stat").filter_map do |path|
    stat = File.read(path)
    state, _parent, member_of = stat[(stat.rindex(")") + 2)..].split(" ", 4)
    "#{File.basename(File.dirname(path))} #{stat[/\((.*)\)/m, 1]}" if member_of.to_i == group && state != "Z"
  rescue SystemCallError
    nil
  end
end

# What the group left running once it had had its time (none when the host was stopped at its
# limit); such leftovers are ended.
def leftovers(group, patience)
  (patience * 10).times do
    return [] if group_members(group).empty?

    sleep 0.1
  end
  left = group_members(group)
  Process.kill(:KILL, -group) unless left.empty?
  left
end

# Runs one host: [status, stdout, stderr, processes it left running]. At its limit timeout ends
# xvfb-session.sh, whose ending ends timeout before it sends SIGKILL: a host that ignores SIGTERM
# (Ruby does while Qt's event loop runs) is left, holding the output pipes, and is ended here.
def run_host(script)
  command = ["timeout", "-k", "5", HostLimit.to_s, File.join(HERE, "xvfb-session.sh"), *ruby_command("-e", script)]
  Open3.popen3(*command, pgroup: true) do |input, output, errors, waiter|
    input.close
    out = Thread.new { output.read }
    err = Thread.new { errors.read }
    status = waiter.value
    left = leftovers(status.pid, status.exitstatus == TimedOut ? 0 : LeftoverPatience)
    [status, out.value, err.value, left]
  end
end

# rows: [label, host script, what it prints, its debug lines (texts or patterns)].
def run_rows(rows, workers: 4)
  before = data_snapshot
  queue = Queue.new
  rows.each_with_index { |row, index| queue << [row[1], index] }
  queue.close
  outcomes = Array.new(rows.size)
  Array.new(workers) do
    Thread.new do
      while (item = queue.pop)
        script, index = item
        outcomes[index] = run_host(HostPrelude + script)
      end
    end
  end.each(&:join)

  rows.zip(outcomes).each do |(label, _, printed, debug_lines), (status, out, err, left)|
    found = err.lines.map(&:chomp).grep(DebugLine)
    expected = [*debug_lines]
    matched = found.size == expected.size && expected.zip(found).all? { |pattern, line| pattern === line }
    check("#{label}: ends normally, prints, writes its debug lines, leaves nothing running",
          [status.termsig, status.exitstatus, out, matched ? expected : found, left],
          [nil, 0, printed, expected, []])
    warn err unless status.success? && matched
  end
  check("the data folder is unchanged", data_snapshot, before)
end
