/*
 * Points QSettings at a temporary folder, answers where the settings file lies and when it last
 * changed, and gives a collection builder a fixed font and an optional background.
 */
#include "support/TestInstallation.h"
#include "support/TestImages.h"

#include "collectionbuilder/CollectionBuilder.h"

#include <QFileInfo>
#include <QSettings>
#include <QThread>

namespace {

constexpr QSize MainBackgroundSize(800, 600);
// Longer than the file system's timestamp granularity needs.
constexpr int StampDelayMs = 20;

} // namespace

TestInstallation::TestInstallation()
{
    // QSettings objects made before this call keep their old path, so construct the installation
    // before code that opens the settings.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
}

QString TestInstallation::settingsFile() const
{
    return m_settings.path() + QStringLiteral("/Velk Ostin/zarnet.conf");
}

QDateTime TestInstallation::settingsStamp() const
{
    QThread::msleep(StampDelayMs);
    // A new QFileInfo on each call reads the stamp afresh; a missing file gives an invalid
    // QDateTime.
    return QFileInfo(settingsFile()).fileTime(QFileDevice::FileModificationTime);
}

void TestInstallation::addSystemWide(Quarel::Tools::CollectionBuilder& builder, const QColor& background)
{
    builder.addSystemWideCollection();
    builder.addTheme(0, QStringLiteral("list.of.preferred.font.faces"), QByteArray("DejaVu Sans,10"));
    if (background.isValid())
        builder.addTheme(
            0, QStringLiteral("image.widget.main.background"), encodedPng(MainBackgroundSize, background));
}
