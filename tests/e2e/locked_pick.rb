# A collection that another process locks after start-up: the picker still opens, within a few
# seconds of the time it takes on the unlocked collection. Quietly the locked pick takes no longer
# (0.4 s more on a busy machine); were every read to wait for the lock, 13 s more.
require_relative "e2e_helper"
require "Zuvosku"

DEMO = File.join(ENV.fetch("XDG_DATA_DIRS"), "Velk Ostin", "Zarnet", "SQLite", "Contents", "Resources", "demo.db")
ALLOWED_EXTRA_SECONDS = 4.0

def timed_pick
  when_shown(".", "key", "Escape") # the title is a text of the collection, unreadable while locked
  started = Process.clock_gettime(Process::CLOCK_MONOTONIC)
  result = Zuvosku.PickColor(-1)
  [result, Process.clock_gettime(Process::CLOCK_MONOTONIC) - started]
end

def locked?
  !system("sqlite3", DEMO, "PRAGMA busy_timeout = 0; SELECT COUNT(*) FROM COLLECTION;", out: File::NULL,
         err: File::NULL)
end

check("module defined", defined?(Zuvosku) == "constant", true)
_, unlocked = timed_pick

holder = IO.popen(["sqlite3", DEMO], "w")
holder.puts("BEGIN EXCLUSIVE;")
holder.flush
100.times { break if locked?; sleep 0.1 }
check("lock taken", locked?, true)
result, locked = timed_pick
check("pick on the locked collection closes", result, false)
check("locked pick within #{ALLOWED_EXTRA_SECONDS} s of #{unlocked.round(2)} s (took #{locked.round(2)} s)",
      locked - unlocked < ALLOWED_EXTRA_SECONDS, true)
when_shown(".", "key", "Escape")
check("about box opens and closes", Zuvosku.ShowAbout, true)
holder.close
finish
