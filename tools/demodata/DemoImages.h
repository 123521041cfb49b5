#pragma once

#include <QByteArray>

// Theme images of the demo collections, drawn here and encoded as PNG.
QByteArray demoBackgroundImage();
QByteArray demoBannerImage();
QByteArray demoLogoImage();
