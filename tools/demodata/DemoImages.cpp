/*
 * Paints the background, banner and logo in memory and returns each as PNG bytes. Each public
 * function sets up its own canvas and painter, then passes the finished image to encode. The
 * banner and logo share drawWheel and use a format with alpha, while the background is opaque and
 * filled edge to edge by its gradient.
 */
#include "DemoImages.h"

#include <QBuffer>
#include <QConicalGradient>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

namespace {

constexpr QSize BackgroundSize(800, 600);
constexpr QSize BannerSize(800, 70);
constexpr QSize LogoSize(128, 48);

QByteArray encode(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void drawWheel(QPainter& painter, const QRectF& area)
{
    QConicalGradient wheel(area.center(), 90);
    // Step 6 wraps to hue 0, the same as step 0, so the ring closes without a seam at twelve
    // o'clock, where the 90 degree start angle puts it. The modulo also keeps the hue below 360,
    // the limit of fromHsv.
    for (int step = 0; step <= 6; ++step)
        wheel.setColorAt(step / 6.0, QColor::fromHsv((step * 60) % 360, 200, 230));
    painter.setPen(Qt::NoPen);
    painter.setBrush(wheel);
    painter.drawEllipse(area);
}

} // namespace

QByteArray demoBackgroundImage()
{
    QImage image(BackgroundSize, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 0, BackgroundSize.height());
    gradient.setColorAt(0.0, QColor(72, 78, 92));
    gradient.setColorAt(1.0, QColor(44, 48, 58));
    painter.fillRect(image.rect(), gradient);
    return encode(image);
}

QByteArray demoBannerImage()
{
    QImage image(BannerSize, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient band(0, 0, BannerSize.width(), 0);
    band.setColorAt(0.0, QColor(32, 96, 140));
    band.setColorAt(1.0, QColor(140, 48, 72));
    painter.fillRect(image.rect(), band);
    drawWheel(painter, QRectF(14, 9, 52, 52));
    QFont font;
    font.setPixelSize(28);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // The text starts clear of the wheel, which ends at x = 66, and its box is 800 - 96 = 704
    // wide, so it stops 16 pixels short of the right edge.
    painter.drawText(QRect(80, 0, BannerSize.width() - 96, BannerSize.height()),
        Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Zuvosku Demo Colours"));
    return encode(image);
}

QByteArray demoLogoImage()
{
    QImage image(LogoSize, QImage::Format_ARGB32);
    // A new QImage has undefined pixels; this clear makes the area round the wheel and text
    // transparent.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    drawWheel(painter, QRectF(4, 4, 40, 40));
    QFont font;
    font.setPixelSize(16);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(40, 40, 40));
    painter.drawText(QRect(50, 0, LogoSize.width() - 50, LogoSize.height()), Qt::AlignVCenter | Qt::AlignLeft,
        QStringLiteral("Zuvosku"));
    return encode(image);
}
