#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class QTextEdit;

namespace Quarel {

// The about box: logo, title, notice, version line, licence text and two buttons,
// all from the collection current when it is built.
class AboutBox : public QDialog
{
    Q_OBJECT

public:
    AboutBox(QWidget* parent, QString text);

    static constexpr const char* Version = "4.0.0";

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void onQtLicenseClicked();

private:
    QLabel* makeOneLineLabel(const QFont& font, const QString& text);

    QWidget* m_background = nullptr;
    QLabel* m_logoLabel = nullptr;
    QLabel* m_mainLabel = nullptr;
    QLabel* m_noticeLabel = nullptr;
    QLabel* m_versionLabel = nullptr;
    QTextEdit* m_licenseText = nullptr;
    QPushButton* m_qtLicenseButton = nullptr;
    QPushButton* m_closeButton = nullptr;
    QString m_engineText;
};

} // namespace Quarel
