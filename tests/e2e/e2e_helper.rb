# Shared set-up of the end-to-end scripts: loads the extension from the build tree
# and offers checks that end the process with a failure.
require "find"

$LOAD_PATH.unshift(ENV.fetch("ZUVOSKU_MODULE_DIR"))
HERE = File.expand_path(__dir__)
# A preloaded sanitizer runtime is for ruby only, never for the tools it starts.
RUBY_PRELOAD = ENV.delete("LD_PRELOAD")

# Command line of another host process that loads the extension.
def ruby_command(*args)
  env = RUBY_PRELOAD ? ["env", "LD_PRELOAD=#{RUBY_PRELOAD}"] : []
  [*env, "ruby", "-I", ENV.fetch("ZUVOSKU_MODULE_DIR"), *args]
end

# A limit for each host a script starts, far above what one takes on a busy machine (a few
# seconds; several times that under the sanitizers): a frozen host fails its check alone.
HOST_SECONDS = RUBY_PRELOAD ? 90 : 60
def limited(command, seconds = HOST_SECONDS)
  ["timeout", "-k", "5", seconds.to_s, *command]
end

$failures = 0
def check(label, actual, expected)
  if actual == expected
    puts "PASS: #{label}"
  else
    puts "FAIL: #{label}: expected #{expected.inspect}, got #{actual.inspect}"
    $failures += 1
  end
end

# Every file below the folders that exist among `folders`, with size and time.
def folder_snapshot(folders)
  folders.select { |folder| File.exist?(folder) }.flat_map do |folder|
    Find.find(folder).map do |path|
      stat = File.lstat(path)
      [path, stat.size, stat.mtime.to_r]
    end
  end.sort
end

# The settings store's group of a collection, as the store writes its name.
def store_group(uuid)
  "%7B#{uuid.delete('{}').downcase}%7D"
end

# Sends a key, a click, a drag, a close request or steps (see send-when-shown.sh) once a window
# titled TITLE is shown.
def when_shown(title, action, *details)
  args = [File.join(HERE, "send-when-shown.sh"), title, action, *details.map(&:to_s)]
  Process.detach(Process.spawn(*args))
end

def finish
  puts "#{$failures.zero? ? 1 : 0} passed, #{$failures.zero? ? 0 : 1} failed"
  exit($failures.zero? ? 0 : 1)
end
