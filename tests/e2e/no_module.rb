# Start-up fails cleanly: require succeeds, no module is defined, the host goes on.
require_relative "e2e_helper"
require "Zuvosku"

check("module not defined", defined?(Zuvosku), nil)
check("host still running", 6 * 7, 42)
finish
