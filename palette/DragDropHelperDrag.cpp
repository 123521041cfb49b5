// Running the drags of DragDropHelper (the payload itself is built without widgets).
#include "palette/core/DragDropHelper.h"

#include <QDrag>
#include <QMimeData>
#include <QWidget>

namespace Quarel {

namespace {

// Blocks until the drag has ended and returns the resulting action, Qt::IgnoreAction when nothing
// was dropped. Events are still delivered meanwhile, so the state of the source widget can change
// before this returns.
Qt::DropAction runDrag(QWidget* source, const QPixmap& image, const QString& payload,
    Qt::DropActions supportedActions, Qt::DropAction defaultAction)
{
    auto* drag = new QDrag(source);
    drag->setPixmap(image);
    auto* data = new QMimeData;
    data->setData(QLatin1String(DragDropHelper::MimeType), payload.toUtf8());
    // The drag takes ownership of the data, and Qt disposes of the drag itself once it is over, so
    // neither is deleted here.
    drag->setMimeData(data);
    return drag->exec(supportedActions, defaultAction);
}

} // namespace

Qt::DropAction DragDropHelper::initiateColorDragOperation(QWidget* source, int dragSource,
    const QColor& color, const QString& label, const QString& name1, const QString& name2,
    Qt::DropActions supportedActions, Qt::DropAction defaultAction)
{
    // The label appears in the drag image only; the payload carries the colour and the two names.
    const QPixmap image = buildDragPixmap(color, label);
    return runDrag(
        source, image, buildColorData(dragSource, color, name1, name2), supportedActions, defaultAction);
}

Qt::DropAction DragDropHelper::initiateColorChipDragOperation(QWidget* source, int dragSource,
    const QUuid& collection, const DB::ColorEntry& entry, Qt::DropActions supportedActions,
    Qt::DropAction defaultAction)
{
    const QPixmap image = buildDragPixmap(QColor(entry.red, entry.green, entry.blue), entry.code);
    return runDrag(
        source, image, buildColorChipData(dragSource, collection, entry), supportedActions, defaultAction);
}

} // namespace Quarel
