/*
 * Paints and encodes in memory, so no file is written.
 */
#include "support/TestImages.h"

#include <QBuffer>
#include <QImage>

QByteArray encodedPng(const QSize& size, const QColor& colour)
{
    // RGB32 keeps no alpha: a translucent colour comes out opaque.
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
