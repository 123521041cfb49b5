/*
 * Declares a dialog that owns the picking session: it keeps the record to fill, the starting
 * colour and the ids of its two buttons, and lets callers read all but the record. Those members
 * start as null, zero or transparent, so the accessors mean something only once the dialog has set
 * them.
 */
#pragma once

#include "picker/SKUPickerData.h"

#include <QColor>
#include <QDialog>
#include <QUuid>

namespace Quarel {
class MainWidget;
}

// The picker window that PickColor shows: hosts the main widget, adds the select
// and cancel buttons and fills the picked-colour record.
class SKUPluginMainWindow : public QDialog
{
    Q_OBJECT

public:
    SKUPluginMainWindow(SKUPickerData* pickerData, QWidget* parent);

    void prepareForCollection(const QUuid& collection);

    Quarel::MainWidget* mainWidget() const { return m_mainWidget; }
    QColor initialColor() const { return m_initialColor; }
    unsigned short selectButtonId() const { return m_selectButtonId; }
    unsigned short cancelButtonId() const { return m_cancelButtonId; }

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void collectionChanged(const QUuid& collection);
    void selectColor();
    void showTimerExhausted();
    void onMyPaletteChanged();

private:
    Quarel::MainWidget* m_mainWidget = nullptr;
    unsigned short m_selectButtonId = 0;
    unsigned short m_cancelButtonId = 0;
    SKUPickerData* m_pickerData = nullptr;
    // Transparent is still a valid QColor, so isValid() does not tell whether a starting colour
    // was set.
    QColor m_initialColor = QColor(Qt::transparent);
    bool m_initialColorHandled = false;
};
