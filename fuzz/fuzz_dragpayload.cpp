// Fuzz target: the drag payload reader, on any bytes dropped under its MIME type.
#include "database/ColorEntry.h"
#include "palette/core/DragDropHelper.h"

#include <QColor>
#include <QMimeData>
#include <QUuid>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The result of validDragSource is dropped and the extractors run whatever it answers, so they
    // also meet bytes it refuses.
    QMimeData payload;
    // Filed under the helper's own MIME type constant. This QByteArray constructor copies the
    // input, so the payload does not depend on the caller's buffer.
    payload.setData(QString::fromLatin1(Quarel::DragDropHelper::MimeType),
        QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    Quarel::DragDropHelper::validDragSource(&payload);
    Quarel::DragDropHelper::extractDragSource(&payload);
    QColor color;
    Quarel::DragDropHelper::extractColor(&payload, color);
    QString name1;
    QString name2;
    Quarel::DragDropHelper::extractColorNames(&payload, name1, name2);
    QUuid collection;
    Quarel::DB::ColorEntry entry;
    Quarel::DragDropHelper::extractColorEntry(&payload, collection, entry);
    return 0;
}
