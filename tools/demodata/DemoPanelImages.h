#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// Theme images of the picker's left column (chooser bar and arrows, device button, segment
// wheel, mood images, ticks, search glass and roll buttons), by theme key, encoded as PNG.
QList<QPair<QString, QByteArray>> demoPanelThemeImages();

// The cover of a made-to-order chip while such chips are hidden.
QByteArray demoMadeToOrderImage();
