# Process-id bookkeeping across two host processes that share one settings store.
require_relative "e2e_helper"

DEMO_COLLECTION = "{5c0f3b1e-8a42-4d7c-9e61-2b7d4f9a0c35}"
store = File.join(ENV.fetch("XDG_CONFIG_HOME"), "Velk Ostin", "zarnet.sketchup.conf")

def stored(store, key)
  File.exist?(store) ? File.read(store)[/^#{key}=(\S+)/, 1] : nil
end

# A store left by an earlier host process, naming a collection that is not installed.
require "fileutils"
FileUtils.mkdir_p(File.dirname(store))
File.write(store, "[General]\nHostApplicationPID=1\nUuidOfLastUsedCollection={00000000-0000-0000-0000-00000000000a}\n")

host = "require 'Zuvosku'; print(Process.pid) if defined?(Zuvosku)"
2.times do |run|
  pid = IO.popen(ruby_command("-e", host), &:read).to_i
  check("run #{run + 1} started", pid.positive?, true)
  check("run #{run + 1} stored its process id", stored(store, "HostApplicationPID").to_i, pid)
  check("run #{run + 1} made the first collection current", stored(store, "UuidOfLastUsedCollection")&.downcase,
        DEMO_COLLECTION)
end
finish
