# The colour device: an exchange file in the demo collection's device folder shows the
# collection chooser's device button; a click with real X11 input offers the chips the file
# names, and the one chosen in the dialog becomes the picker's current chip.
require_relative "e2e_helper"
require "fileutils"
require "tmpdir"

DEMO_COLLECTION = "{5c0f3b1e-8a42-4d7c-9e61-2b7d4f9a0c35}"
TITLE = "Zuvosku Colour Picker"
DIALOG = "Measured colours"
DEVICE_BUTTON = [218, 86] # the chooser at (0, 71), its device button at (208, 5), 20 x 20

# A private copy of the demo data with a private device folder, so that no other run sees the file.
work = Dir.mktmpdir
at_exit { FileUtils.rm_rf(work) }
data = File.join(work, "data")
FileUtils.cp_r(ENV.fetch("XDG_DATA_DIRS"), data)
device = File.join(work, "device")
Dir.mkdir(device)
demo_db = File.join(data, "Velk Ostin", "Zarnet", "SQLite", "Contents", "Resources", "demo.db")
abort("device folder not set") unless system("sqlite3", demo_db,
                                             "UPDATE SETTING SET VALUE = '#{device}' " \
                                             "WHERE NAME = 'capsure.folder.to.watch.macos'")
ENV["XDG_DATA_DIRS"] = data

# Two chips of the demo collection, in this order in the dialog: ZV 005-1 by its code, and
# "Lagoon 2C" by its name (ZV 054-3: card 54 in segment 14, row 3).
exchange = File.join(device, "measured.cxf")
File.binwrite(exchange, <<~XML)
  <?xml version="1.0" encoding="UTF-8"?>
  <cc:CxF xmlns:cc="http://colorexchangeformat.com/CxF3-core">
    <cc:Resources><cc:ObjectCollection>
      <cc:Object ObjectType="Standard" Name="ZV 005-1" Id="1"/>
      <cc:Object ObjectType="Standard" Name="Lagoon 2C" Id="2"/>
    </cc:ObjectCollection></cc:Resources>
  </cc:CxF>
XML
exchange_bytes = File.binread(exchange)

require "Zuvosku"
check("module defined", defined?(Zuvosku) == "constant", true)

# In the dialog the combo box has the focus: Down takes the second chip, Return presses OK. Once
# the dialog is gone and the store holds the chip's place, Escape closes the picker.
group = store_group(DEMO_COLLECTION)
when_shown(TITLE, "steps", "click", *DEVICE_BUTTON, "window", DIALOG, "key", "Down", "key", "Return", "gone", DIALOG,
           "window", TITLE, "stored", group, "^PageIndex=54$", "stored", group, "^RowIndex=3$", "key", "Escape")
check("picker cancelled after the device pick", Zuvosku.PickColor(-1), false)

# The settings store: the demo collection's group, its braces escaped.
store = File.join(ENV.fetch("XDG_CONFIG_HOME"), "Velk Ostin", "zarnet.sketchup.conf")
groups = Hash.new { |hash, key| hash[key] = {} }
group = nil
File.foreach(store) do |line|
  if line =~ /^\[(.*)\]$/
    group = Regexp.last_match(1).gsub(/%([0-9A-Fa-f]{2})/) { Regexp.last_match(1).hex.chr }.downcase
  elsif group && line =~ /^([^=]+)=(.*)$/
    groups[group][Regexp.last_match(1)] = Regexp.last_match(2)
  end
end if File.exist?(store)
stored = groups[DEMO_COLLECTION]
check("segment of Lagoon 2C", stored["SegmentIndex"], "14")
check("card of Lagoon 2C", stored["PageIndex"], "54")
check("row of Lagoon 2C", stored["RowIndex"], "3")
check("exchange file unchanged", File.binread(exchange), exchange_bytes)
check("nothing else in the device folder", Dir.children(device), ["measured.cxf"])
finish
