#pragma once

#include "database/ColorEntry.h"

#include <QDialog>
#include <QVector>

class QComboBox;
class QLabel;

namespace Quarel {

class TaskButton;

// Offers the chips named in an exchange file in a combo box, with a swatch of the current one;
// OK (or Enter) accepts that chip, Escape rejects. Items show the chip's code, followed by the
// collection's name when the chips come from more than one collection.
class CapsureSelectDialog : public QDialog
{
    Q_OBJECT

public:
    CapsureSelectDialog(const QVector<DB::ColorEntry>& entries, QWidget* parent);
    ~CapsureSelectDialog() override;

    // The chip current in the combo box; the empty record (id -1) when there never was one.
    DB::ColorEntry selectedEntry() const { return m_selectedEntry; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void itemSelectionChanged(int itemIndex);
    void okBtnClicked();

private:
    void fillComboBox();

    bool m_multipleCollections = false;
    QVector<DB::ColorEntry> m_entries;
    DB::ColorEntry m_selectedEntry;
    QWidget* m_background = nullptr;
    QLabel* m_label = nullptr;
    QComboBox* m_comboBox = nullptr;
    QWidget* m_swatch = nullptr;
    TaskButton* m_okButton = nullptr;
};

} // namespace Quarel
