# What a pick leaves behind, for the demo and the end-to-end scripts: the navigation state in the
# settings store, and chips of the demo collections (sqlite3 command).
module PickerStore
  UUID = /\A\{[0-9a-fA-F-]{36}\}\z/
  # Only from a file that installs the collection ("collection.enabled" 1): the system-wide file
  # lists the demo collections too, for the look-ups over all collections.
  CHIPS = <<~SQL.tr("\n", " ")
    SELECT p.PAGE_INDEX, r.ROW_INDEX, r.RED, r.GREEN, r.BLUE, r.CODE, IFNULL(r.NAME0, '')
    FROM "ROW" r JOIN PAGE p ON p.ID = r.PAGE_ID JOIN COLLECTION_PAGE_MAP m ON m.PAGE_ID = p.ID
    JOIN COLLECTION c ON c.ID = m.COLLECTION_ID WHERE c.UUID = '%s' AND EXISTS (SELECT 1 FROM SETTING s
    WHERE s.COLLECTION_ID = c.ID AND s.NAME = 'collection.enabled' COLLATE NOCASE AND s.VALUE = 1)
    ORDER BY r.ID
  SQL

  Chip = Struct.new(:page, :row, :red, :green, :blue, :code, :name) do
    # The host's colour word 0x00BBGGRR.
    def host_word
      (blue << 16) | (green << 8) | red
    end

    # As GetPickedColor answers it: 0xAARRGGBB.
    def picked_word
      0xFF000000 | (red << 16) | (green << 8) | blue
    end

    def display_name
      name.empty? ? code : "#{code} - #{name}"
    end

    def near?(other)
      [red - other.red, green - other.green, blue - other.blue].all? { |d| d.abs <= 2 }
    end
  end

  def self.settings_file(config_home)
    File.join(config_home, "Velk Ostin", "zarnet.sketchup.conf")
  end

  # { section => { key => value } }, section names unescaped ("%7B" is "{").
  def self.read(config_home)
    sections = Hash.new { |hash, key| hash[key] = {} }
    section = "General"
    File.foreach(settings_file(config_home)) do |line|
      line = line.strip
      if (header = line[/\A\[(.*)\]\z/, 1])
        section = header.gsub(/%(\h\h)/) { Regexp.last_match(1).hex.chr }
      elsif (pair = line.match(/\A([^=]+)=(.*)\z/))
        sections[section][pair[1]] = pair[2]
      end
    end
    sections
  end

  def self.last_used(config_home)
    uuid = read(config_home)["General"]["UuidOfLastUsedCollection"].to_s
    raise "no collection stored as last used" unless uuid.match?(UUID)

    uuid
  end

  # [page index, row index] stored for the collection; 1 where nothing is stored yet.
  def self.position(config_home, uuid)
    group = read(config_home).fetch(uuid, {})
    [Integer(group.fetch("PageIndex", "1")), Integer(group.fetch("RowIndex", "1"))]
  end

  # Chips of the collection in the data folder's collection files that install it, in row id order.
  def self.chips(data_dir, uuid)
    raise "not a uuid: #{uuid}" unless uuid.match?(UUID)

    folder = File.join(data_dir, "Velk Ostin", "Zarnet", "SQLite", "Contents", "Resources")
    Dir[File.join(folder, "*.db")].sort.flat_map do |database|
      rows = IO.popen(["sqlite3", "-separator", "|", database, format(CHIPS, uuid)], &:read)
      raise "cannot read #{database}" unless $?.success?

      rows.lines.map do |line|
        page, row, red, green, blue, code, name = line.chomp.split("|", 7)
        Chip.new(page.to_i, row.to_i, red.to_i, green.to_i, blue.to_i, code, name)
      end
    end
  end

  # The first chip off the given [page, row] in both whose colour no other chip of the
  # collection lies within 2 of, so that a pick of its colour can only end on it.
  def self.lone_chip(chips, position)
    page, row = position
    chips.find do |chip|
      chip.page != page && chip.row != row && chips.none? { |other| !other.equal?(chip) && other.near?(chip) }
    end
  end
end
