/*
 * Builds the picker's databases through CollectionBuilder: one file with the system-wide data and
 * one with two collections, of which only Alpha gets texts and theme images. Each step folds its
 * builder's result into m_ok, so once a file fails, isValid() stays false.
 */
#include "support/PickerFixture.h"
#include "support/TestImages.h"

#include "collectionbuilder/CollectionBuilder.h"

#include <QImage>

using Quarel::Tools::CollectionBuilder;

const QUuid PickerFixture::CollectionA(QStringLiteral("{0a0a0a0a-1111-4222-8333-444444444444}"));
const QUuid PickerFixture::CollectionB(QStringLiteral("{0b0b0b0b-1111-4222-8333-444444444444}"));

namespace {

bool writeSystemWide(const QString& path)
{
    CollectionBuilder builder(path);
    TestInstallation::addSystemWide(builder, QColor(10, 20, 30));
    return builder.isOk();
}

} // namespace

PickerFixture::PickerFixture()
{
    m_ok = writeSystemWide(databasePath(QStringLiteral("a-systemwide.db")));

    CollectionBuilder builder(databasePath(QStringLiteral("b-collections.db")));
    builder.addCollection(1, CollectionA, QStringLiteral("Alpha"), 1);
    builder.enableCollection(1);
    builder.addCollection(2, CollectionB, QStringLiteral("Beta"), 2);
    builder.enableCollection(2);
    builder.addSetting(2, QStringLiteral("card.type"), QStringLiteral("normal"));
    const QList<QPair<const char*, const char*>> textsOfA {
        { "color.palette.caption", "Alpha Picker" },
        { "sketchup.selectcolor.button", "Take" },
        { "common.cancel.button", "Leave" },
        { "mypalette.palette.save", "Keep" },
        { "mypalette.palette.load", "Fetch" },
        { "aboutbox.caption", "About Alpha" },
        { "aboutbox.main", "Alpha main" },
        { "aboutbox.copyright", "Alpha notice" },
        { "aboutbox.version", "Release" },
        { "aboutbox.close.button", "Shut" },
        { "aboutbox.qt.license.button", "Qt licence" },
        { "license.copyright", "<b>Alpha licence</b>" },
    };
    // Keys are plain ASCII and go through Latin-1; texts are decoded as UTF-8, so the table may
    // also hold accented captions.
    for (const auto& [key, text] : textsOfA)
        builder.addText(1, QLatin1String(key), QString::fromUtf8(text));
    builder.addTheme(1, QStringLiteral("image.banner"), encodedPng(QSize(600, 50), QColor(200, 0, 0)));
    builder.addTheme(1, QStringLiteral("image.about.logo"), encodedPng(QSize(100, 40), QColor(0, 200, 0)));
    // Keeps an earlier failure of the system-wide file instead of overwriting it with this
    // builder's result.
    m_ok = m_ok && builder.isOk();
}

QString PickerFixture::systemWideOnlyFolder()
{
    // After an earlier failure nothing is written, yet the folder is still returned, so check
    // isValid() after this call too.
    m_ok = m_ok && writeSystemWide(m_systemWideOnly.databasePath(QStringLiteral("systemwide.db")));
    return m_systemWideOnly.root();
}
