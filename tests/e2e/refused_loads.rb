# Loads refused for each cause, on the main thread or another, and a load after them on the other
# one: a refused load leaves Qt unused, so the later load gives a picker that takes input. An X
# server that does not answer holds no load. Each row is a host of its own (see host_rows.rb).
require_relative "host_rows"

# A listener that accepts connections and never writes: the display it stands for.
SilentServer = <<~RUBY
  require "socket"
  $silent = TCPServer.new("127.0.0.1", 0)
  ENV["DISPLAY"] = "127.0.0.1:\#{$silent.addr[1] - 6000}"
RUBY

# A listener, in a process of its own, that accepts every client as an X server does (success,
# protocol 11.0, two words more), a byte a second.
TricklingServer = <<~RUBY
  reader, writer = IO.pipe
  $trickling = Process.spawn({ "LD_PRELOAD" => nil }, "ruby", "-rsocket", "-e", <<~'SERVER', out: writer)
    server = TCPServer.new("127.0.0.1", 0)
    puts server.addr[1]
    STDOUT.flush
    answer = [1, 0, 11, 0, 0, 0, 2, 0].pack("C*") + "\\0" * 8
    loop do
      client = server.accept
      Thread.new { answer.each_char { |byte| client.write(byte); sleep 1 } rescue nil }
    end
  SERVER
  writer.close
  ENV["DISPLAY"] = "127.0.0.1:\#{reader.gets.to_i - 6000}"
RUBY

# An X server of the host's own, stopped once it is ready.
StoppedServer = <<~RUBY
  reader, writer = IO.pipe
  $stopped = Process.spawn({ "LD_PRELOAD" => nil }, "Xvfb", "-displayfd", writer.fileno.to_s, "-nolisten", "tcp",
                           writer => writer, [:out, :err] => File::NULL)
  writer.close
  ENV["DISPLAY"] = ":\#{reader.gets.to_i}"
  Process.kill(:STOP, $stopped)
RUBY

NotAnswering = /\A#{NoDisplay}the X server at DISPLAY "[^"]+" does not answer\z/

# label, how the host breaks its environment before the first load, the debug line of the refusal
Causes = [
  ["DISPLAY unset", 'ENV.delete("DISPLAY")', "#{NoDisplay}DISPLAY is not set"],
  ["QT_QPA_PLATFORM naming no plug-in", 'ENV["QT_QPA_PLATFORM"] = "bogus"', "#{NoDisplay}no platform plug-in \"bogus\""],
  ["an X server that accepts and never answers", SilentServer, NotAnswering],
  ["an X server that answers a byte a second", TricklingServer, NotAnswering],
  ["a stopped X server", StoppedServer, NotAnswering],
].freeze

# Puts the environment right again and ends whatever the breaking started.
Repair = <<~RUBY
  ENV["DISPLAY"] = $display
  ENV.delete("QT_QPA_PLATFORM")
  $silent&.close
  Process.kill(:KILL, $trickling) if $trickling
  if $stopped
    Process.kill(:CONT, $stopped)
    Process.kill(:TERM, $stopped)
    Process.wait($stopped)
  end
  drop_feature
RUBY

# A load on the thread that was refused, then one on the other thread, which opens the picker.
def refused_then_loaded(first_on_main, cause)
  refused = %(#{cause}\nrequire "Zuvosku"\ndefined?(Zuvosku))
  loaded = %(require "Zuvosku"\nescape_when_shown\n[defined?(Zuvosku), Zuvosku.PickColor(-1)])
  <<~RUBY
    $display = ENV["DISPLAY"]
    refused = #{first_on_main ? 'begin' : 'Thread.new do'}
    #{refused}
    end#{first_on_main ? '' : '.value'}
    #{Repair}
    loaded = #{first_on_main ? 'Thread.new do' : 'begin'}
    #{loaded}
    end#{first_on_main ? '.value' : ''}
    print [refused, loaded].inspect
  RUBY
end

Rows = Causes.flat_map do |label, cause, line|
  [[true, "main, then a thread"], [false, "a thread, then main"]].map do |first_on_main, order|
    ["refused for #{label} on #{order}: the second load picks", refused_then_loaded(first_on_main, cause),
     [nil, ["constant", false]].inspect, line]
  end
end.freeze

run_rows(Rows)
finish
