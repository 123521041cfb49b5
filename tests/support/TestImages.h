#pragma once

#include <QByteArray>
#include <QColor>
#include <QSize>

// The PNG bytes of an image of one colour, as a collection database stores images.
QByteArray encodedPng(const QSize& size, const QColor& colour = Qt::gray);
