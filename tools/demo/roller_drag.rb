# Real X11 input on the demo picker (xdotool): where the card roller's current chip, a palette
# cell, the select button and the nearest-colour chooser's first swatch lie in their windows, and
# the steps that drag the chip into the cell and press select.
require_relative "picker_store"

module RollerDrag
  TITLE = "Zuvosku Colour Picker"
  CHOOSER_TITLE = "Nearest colours"
  SELECT_BUTTON = [570, 560].freeze
  PALETTE_CELL = [740, 385].freeze # row 0, column 5
  FIRST_SWATCH = [72, 50].freeze
  # The roller's middle card: its centre column and the top and bottom of its chips.
  CARD_X = 116
  CARD_TOP = 335
  CARD_BOTTOM = 537

  # Chips share their card's height equally, in row order.
  def self.chip_point(chips, chip)
    rows = chips.select { |other| other.page == chip.page }.map(&:row).sort
    [CARD_X, CARD_TOP + ((CARD_BOTTOM - CARD_TOP) * (rows.index(chip.row) + 0.5) / rows.size).round]
  end

  # All chips of the last used collection and its current chip, as the settings store holds them.
  def self.current_chip(config_home, data_dir)
    collection = PickerStore.last_used(config_home)
    page, row = PickerStore.position(config_home, collection)
    chips = PickerStore.chips(data_dir, collection)
    [chips, chips.find { |chip| chip.page == page && chip.row == row }]
  end

  # The store's key of the palette cell (row 0, column 5).
  PALETTE_CELL_ENTRY = "^%280%2C5%29\\.Entry="

  # The send-when-shown.sh arguments: drag the chip into the palette cell, and once the palette
  # has stored it, press select.
  def self.steps(chips, chip)
    [TITLE, "steps", "drag", *chip_point(chips, chip), *PALETTE_CELL, "stored", "MyPalette", PALETTE_CELL_ENTRY,
     "click", *SELECT_BUTTON].map(&:to_s)
  end
end
