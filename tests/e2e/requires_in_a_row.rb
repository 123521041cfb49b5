# Start-up on a bare X server: each host is the server's only client, so the server resets
# whenever the previous host leaves. Twenty fresh hosts in a row require the extension; none
# may be aborted, and each defines the module.
require_relative "e2e_helper"
require "open3"

Hosts = 20
host = <<~RUBY
  require "Zuvosku"
  print defined?(Zuvosku).inspect
RUBY

# Each host within a limit of its own; the first that fails ends the row.
outcomes = []
Hosts.times do
  out, err, status = Open3.capture3(*limited(ruby_command("-e", host)))
  warn err unless status.success?
  outcomes << [status.termsig, status.exitstatus, out]
  break unless outcomes.last == [nil, 0, '"constant"']
end
check("every host ends normally with the module defined", [outcomes.size, outcomes.uniq],
      [Hosts, [[nil, 0, '"constant"']]])
finish
