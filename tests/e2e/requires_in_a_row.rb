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

outcomes = Array.new(Hosts) do
  out, err, status = Open3.capture3(*ruby_command("-e", host))
  warn err unless status.success?
  [status.termsig, status.exitstatus, out]
end
check("every host ends normally with the module defined", outcomes.uniq, [[nil, 0, '"constant"']])
finish
