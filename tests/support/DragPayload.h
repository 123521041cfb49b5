#pragma once

#include "palette/core/DragDropHelper.h"

#include <QByteArray>
#include <QDrag>
#include <QMimeData>
#include <QPoint>
#include <QTest>
#include <QTimer>
#include <QWidget>

// The payload of the drag that a left-button move from `from` to `to` over the widget starts;
// empty for none. The drag runs its own loop (or none, offscreen): its data is read from inside
// that loop, and Escape ends it, or else after the move.
inline QByteArray dragPayload(QWidget& widget, const QPoint& from, const QPoint& to)
{
    const QString mimeType = QLatin1String(Quarel::DragDropHelper::MimeType);
    QByteArray payload;
    QTimer insideTheDrag; // gone on return: it never fires after the drag
    insideTheDrag.setSingleShot(true);
    QObject::connect(&insideTheDrag, &QTimer::timeout, &widget, [&] {
        if (auto* drag = widget.findChild<QDrag*>())
            payload = drag->mimeData()->data(mimeType);
        QTest::keyClick(&widget, Qt::Key_Escape);
    });
    insideTheDrag.start(0);
    QTest::mousePress(&widget, Qt::LeftButton, {}, from);
    QTest::mouseMove(&widget, to);
    if (auto* drag = widget.findChild<QDrag*>(); drag && payload.isEmpty())
        payload = drag->mimeData()->data(mimeType);
    QTest::mouseRelease(&widget, Qt::LeftButton, {}, to);
    qDeleteAll(widget.findChildren<QDrag*>());
    return payload;
}
