/*
 * Builds a fixed-size dialog by hand, without a layout, and places its children itself. The
 * constructor creates labels, licence text and buttons from the theme and localizer, giving
 * one-line labels and buttons their sizes, and resizeEvent later turns those sizes into positions.
 * Children must therefore exist and be sized before the dialog's own size is set at the end of the
 * constructor. The close button accepts the dialog, while the other button opens Qt's own about
 * window.
 */
#include "picker/AboutBox.h"

#include "config/Localizer.h"
#include "config/LocalizerKeys.h"
#include "config/Settings.h"
#include "config/Theme.h"
#include "extension/Global.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>

namespace Quarel {

namespace {

constexpr QSize FixedSize(680, 480);
constexpr QSize LogoPlaceholderSize(128, 64);
constexpr QSize LogoLabelSize(128, 48);
constexpr int Margin = 16;
constexpr int LineGap = 4;
constexpr int ButtonWidthExtra = 6;
constexpr int TitleSizeStep = 2;
constexpr int VersionSizeStep = -2;
// Pointer width in bits, so a build with 8-byte pointers shows 64 in the version line.
constexpr int AddressBits = QT_POINTER_SIZE * 8;
const QString BackgroundStyle = QStringLiteral("background-color: qlineargradient(spread:pad, x1:0, y1:0, "
                                               "x2:0.5, y2:1, stop:0 rgba(238, 238, 238, 255), "
                                               "stop:1 rgba(218, 218, 218, 255));");

} // namespace

AboutBox::AboutBox(QWidget* parent, QString engineText)
    : QDialog(parent)
    , m_engineText(std::move(engineText))
{
    const QUuid c = Settings::uuidOfLastUsedCollection();
    setAttribute(Qt::WA_NativeWindow);
    setWindowTitle(Localizer::getTextByKey(c, LocalizerKeys::KeyOfAboutBoxCaption));
    setWindowIcon(Global::getIcon());
    setWindowFlags((windowFlags() | Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint)
        & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowContextHelpButtonHint));
    setWindowModality(Qt::ApplicationModal);
    setSizeGripEnabled(false);

    QFont dialogFont = Theme::normalFont(Theme::FontSizeNormal);
    dialogFont.setStyleStrategy(QFont::StyleStrategy(QFont::PreferQuality | QFont::PreferAntialias));
    setFont(dialogFont);

    m_logoLabel = new QLabel(this);
    m_logoLabel->setFrameShape(QFrame::NoFrame);
    m_logoLabel->setPixmap(QPixmap::fromImage(
        Theme::getImageByKey(c, QLatin1String(Theme::KeyOfAboutBoxLogoImage), LogoPlaceholderSize)));
    m_logoLabel->setAlignment(Qt::AlignCenter);
    m_logoLabel->setFixedSize(LogoLabelSize);

    QFont titleFont(dialogFont.family(), dialogFont.pointSize() + TitleSizeStep);
    titleFont.setBold(true);
    titleFont.setItalic(false);
    m_mainLabel
        = makeOneLineLabel(titleFont, Localizer::getTextByKey(c, LocalizerKeys::KeyOfAboutBoxMainText));
    m_noticeLabel
        = makeOneLineLabel(dialogFont, Localizer::getTextByKey(c, LocalizerKeys::KeyOfAboutBoxCopyrightText));

    // With an engine text such as "Foo 1.2" the line reads "Foo 1.2 (engine 4.0.0) (64bit)"; an
    // empty one gives the localized version word followed by "4.0.0 (64bit)".
    const QString versionLine = m_engineText.isEmpty()
        ? QStringLiteral("%1 %2 (%3bit)")
              .arg(Localizer::getTextByKey(c, LocalizerKeys::KeyOfAboutBoxVersion), QLatin1String(Version))
              .arg(AddressBits)
        : QStringLiteral("%1 (engine %2) (%3bit)").arg(m_engineText, QLatin1String(Version)).arg(AddressBits);
    m_versionLabel
        = makeOneLineLabel(QFont(dialogFont.family(), dialogFont.pointSize() + VersionSizeStep), versionLine);

    m_licenseText = new QTextEdit(this);
    m_licenseText->setHtml(Localizer::getTextByKey(c, LocalizerKeys::KeyOfLicenseCopyright));
    m_licenseText->setReadOnly(true);

    m_qtLicenseButton
        = new QPushButton(Localizer::getTextByKey(c, LocalizerKeys::KeyOfAboutBoxQtLicenseButton), this);
    // An auto-default button becomes the default while it has focus; turning this off keeps Enter
    // on the close button.
    m_qtLicenseButton->setAutoDefault(false);
    m_qtLicenseButton->adjustSize();
    m_closeButton
        = new QPushButton(Localizer::getTextByKey(c, LocalizerKeys::KeyOfAboutBoxCloseButton), this);
    m_closeButton->setAutoDefault(false);
    m_closeButton->setDefault(true);
    m_closeButton->adjustSize();
    // Natural widths of 90 and 75 both become 96. No layout adjusts them later, so both buttons
    // must be sized to their texts first.
    const int buttonWidth = qMax(m_qtLicenseButton->width(), m_closeButton->width()) + ButtonWidthExtra;
    m_qtLicenseButton->resize(buttonWidth, m_qtLicenseButton->height());
    m_closeButton->resize(buttonWidth, m_closeButton->height());

    m_background = new QWidget(this);
    // Created last, the background would be stacked above its siblings and cover them.
    m_background->lower();
    m_background->setStyleSheet(BackgroundStyle);

    setFixedSize(FixedSize);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // Centred across, with the top edge a third of the way down: on a 1920 by 1080 screen the
        // box goes to 620, 360. width() is already 680 here because the fixed size was set just
        // before.
        move((area.width() - width()) / 2, area.height() / 3);
    }

    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_qtLicenseButton, &QPushButton::clicked, this, &AboutBox::onQtLicenseClicked);
}

QLabel* AboutBox::makeOneLineLabel(const QFont& font, const QString& labelText)
{
    auto* label = new QLabel(this);
    label->setFont(font);
    label->setText(labelText);
    const QFontMetrics metrics(font);
    // The label gets its size here because resizeEvent only moves it and reads its height to place
    // the next line.
    label->resize(metrics.horizontalAdvance(labelText), metrics.height());
    return label;
}

void AboutBox::onQtLicenseClicked()
{
    QApplication::aboutQt();
}

void AboutBox::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    const int w = width();
    const int h = height();
    m_background->setGeometry(0, 0, w, h);
    // With the 128-pixel logo the text column starts at 16 + 128 + 16 = 160.
    const int left = m_logoLabel ? Margin + m_logoLabel->width() + Margin : Margin;
    if (m_logoLabel)
        m_logoLabel->move(Margin, Margin);
    m_mainLabel->move(left, Margin);
    m_noticeLabel->move(left, Margin + m_mainLabel->height() + LineGap);
    m_versionLabel->move(left, m_noticeLabel->y() + m_noticeLabel->height() + LineGap);
    const int licenseTop = m_versionLabel->y() + m_versionLabel->height() + LineGap;
    // QRect includes both corner points, hence the - 1. At 680 by 480 with 24-pixel buttons the
    // last row is 423 and the buttons start at 440, leaving a 16-pixel gap.
    m_licenseText->setGeometry(QRect(
        QPoint(left, licenseTop), QPoint(w - Margin - 1, h - 2 * Margin - 1 - m_qtLicenseButton->height())));
    m_qtLicenseButton->move(left, h - Margin - m_qtLicenseButton->height());
    m_closeButton->move(w - Margin - m_closeButton->width(), m_qtLicenseButton->y());
}

} // namespace Quarel
