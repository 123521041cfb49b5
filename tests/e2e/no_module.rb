# Start-up fails cleanly: a host that requires the extension goes on and ends
# normally, finds no module, and nothing is written to the settings or data folders.
require_relative "e2e_helper"
require "open3"

# Every file below the settings folder and the data folders, with size and time.
def snapshot
  folder_snapshot([ENV.fetch("XDG_CONFIG_HOME")] + ENV.fetch("XDG_DATA_DIRS").split(":"))
end

host = <<~RUBY
  require "Zuvosku"
  print defined?(Zuvosku).inspect
RUBY

before = snapshot
out, err, status = Open3.capture3(*ruby_command("-e", host))
check("host not killed by a signal", status.termsig, nil)
check("host exit status", status.exitstatus, 0)
check("module not defined", out, "nil")
check("nothing written", snapshot, before)
cause = ENV["ZUVOSKU_EXPECTED_CAUSE"]
if cause
  line = "No display available: the picker cannot start: #{cause}"
  check("debug line names the cause", err.lines.map(&:chomp).include?(line), true)
end
finish
