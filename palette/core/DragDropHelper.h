#pragma once

#include "database/ColorEntry.h"

#include <QColor>
#include <QPixmap>
#include <QString>
#include <QUuid>
#include <Qt>

class QMimeData;
class QWidget;

namespace Quarel {

// Drag and drop of colours between the panels: builds and reads the payload
// (one JSON object under one MIME type) and runs the drags. The payload needs no widgets and is
// built into the core library; the drags (the initiate* functions) are in
// palette/DragDropHelperDrag.cpp, built into the widgets library.
//
// Chip payload:   { "collectuionUuid" : "{...}", "colorId" : 1234, "from" : 2 }
// Colour payload: { "colorName1" : "..", "colorName2" : "..", "colorRgb" : 4294901760, "from" : 4 }
// The misspelt key is read by peers and stays as it is.
class DragDropHelper
{
public:
    DragDropHelper() = default;
    ~DragDropHelper() = default;

    static const char* const MimeType;

    static bool validDragSource(const QMimeData* data);
    // The drag source 1..4; 0 for no payload or a missing or unknown source.
    static int extractDragSource(const QMimeData* data);
    // -1 without a readable payload, else DBManager::GetColorEntryById's code.
    static int extractColorEntry(const QMimeData* data, QUuid& collection, DB::ColorEntry& entry);
    // 0, or -1 without a readable payload (outputs untouched). A payload without a colour
    // gives opaque black: carriesColor tells the two apart.
    static int extractColor(const QMimeData* data, QColor& color);
    static bool carriesColor(const QMimeData* data);
    static int extractColorNames(const QMimeData* data, QString& name1, QString& name2);

    static QString buildColorData(
        int source, const QColor& color, const QString& name1, const QString& name2);
    static QString buildColorChipData(int source, const QUuid& collection, const DB::ColorEntry& entry);

    // The 128 x 64 image a drag shows: a fading gradient of the colour with the label.
    static QPixmap buildDragPixmap(const QColor& color, const QString& label);

    static Qt::DropAction initiateColorDragOperation(QWidget* source, int dragSource, const QColor& color,
        const QString& label, const QString& name1, const QString& name2, Qt::DropActions supportedActions,
        Qt::DropAction defaultAction);
    static Qt::DropAction initiateColorChipDragOperation(QWidget* source, int dragSource,
        const QUuid& collection, const DB::ColorEntry& entry, Qt::DropActions supportedActions,
        Qt::DropAction defaultAction);
};

} // namespace Quarel
