# Writes a personal palette into the settings store, as an earlier pick leaves it,
# with chips of the demo collection read from its database file (sqlite3 command).
require "fileutils"

module PaletteStore
  QUERY = <<~SQL.tr("\n", " ")
    SELECT c.UUID, r.ID, r.PAGE_ID, r.RED, r.GREEN, r.BLUE, r.CODE, IFNULL(r.NAME0, '')
    FROM "ROW" r JOIN COLLECTION_PAGE_MAP m ON m.PAGE_ID = r.PAGE_ID
    JOIN COLLECTION c ON c.ID = m.COLLECTION_ID ORDER BY c."ORDER", r.ID LIMIT %d
  SQL

  Chip = Struct.new(:uuid, :id, :page_id, :rgb, :code, :name) do
    # The name the picker gives a cell: the code, then " - " and the chip's first name.
    def display_name
      name.empty? ? code : "#{code} - #{name}"
    end
  end

  def self.demo_database(data_dir)
    File.join(data_dir, "Velk Ostin", "Zarnet", "SQLite", "Contents", "Resources", "demo.db")
  end

  def self.chips(database, count)
    rows = IO.popen(["sqlite3", "-separator", "|", database, format(QUERY, count)], &:read)
    raise "cannot read #{database}" unless $?.success?

    rows.lines.map do |line|
      uuid, id, page, red, green, blue, code, name = line.chomp.split("|", 8)
      Chip.new(uuid, id.to_i, page.to_i, (red.to_i << 16) | (green.to_i << 8) | blue.to_i, code, name)
    end
  end

  # cells: [[row, column, chip], ...]. Keys as the store escapes "(row,column).Entry".
  def self.write(config_home, cells)
    store = File.join(config_home, "Velk Ostin", "zarnet.sketchup.conf")
    FileUtils.mkdir_p(File.dirname(store))
    lines = cells.map do |row, column, chip|
      "%28#{row}%2C#{column}%29.Entry=\"ItemIndex(#{chip.uuid},#{chip.page_id},#{chip.id})\""
    end
    File.write(store, "[MyPalette]\n#{lines.join("\n")}\n")
    store
  end
end
