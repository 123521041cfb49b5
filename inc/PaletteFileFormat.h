#pragma once

namespace Quarel {

enum PaletteFileFormat : int {
    XmlPaletteFile = 0,
    TextExport = 1,
};

} // namespace Quarel
