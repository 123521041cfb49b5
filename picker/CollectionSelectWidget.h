/*
 * Declares a widget that reports choices through two signals and learns of changes through its
 * slots, leaving the actual switch to whoever is connected. The arrow, the list and the device
 * button are created once in the constructor and then only shown, hidden or moved.
 */
#pragma once

#include "database/ColorEntry.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QUuid>
#include <QWidget>

class QListWidget;
class QListWidgetItem;

namespace Quarel {

class DropDownButton;
class ImageButton;

// The collection chooser: a bar with the current collection's name, an arrow that opens the list
// of installed collections under the bar, and the colour-device button, shown while an exchange
// file is waiting.
class CollectionSelectWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CollectionSelectWidget(QWidget* parent);
    ~CollectionSelectWidget() override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    void prepareForCollection(const QUuid& collectionId);
    // Call this before updateButtonsBackground, which reads the arrow's geometry.
    void recalculateLayout();
    void updateButtonsBackground();
    void showListWidget();
    void hideListWidget();

    QString currentCollectionName() const { return collectionName; }
    DropDownButton* arrowButton() const { return dropDownButton; }
    ImageButton* deviceButton() const { return capsureButton; }
    QListWidget* collectionList() const { return listWidget; }
    QString deviceFileName() const { return capsureFileName; }

    static const QSize s_fixedSize;

signals:
    void collectionSelectedInteractively(QUuid collectionId);
    void capsureItemSelectedInteractively(QUuid collectionId, Quarel::DB::ColorEntry colorEntry);

public slots:
    void selectedCollectionChanged(QUuid collectionId);
    void capsureFileChanged(QString fileName);
    void dropDownButtonClicked();
    void capsureButtonClicked();
    void listWidgetItemActivated(QListWidgetItem* item);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildList();
    void processPendingActivatedItemUuid();

    // Loaded at the widget's size, so a button's geometry can be used directly as a rectangle in
    // it.
    QImage barBackgroundImage;
    QString collectionName;
    QColor textColor;
    // Null until the constructor creates it; the layout and background methods test for that.
    DropDownButton* dropDownButton = nullptr;
    ImageButton* capsureButton = nullptr;
    // The last path that passed the test in capsureFileChanged; a later unusable path hides the
    // button but does not clear this.
    QString capsureFileName;
    QListWidget* listWidget = nullptr;
    // Holds a value only between a pick and its announcement, and is null otherwise.
    QUuid pendingActivatedItemUuid;
};

} // namespace Quarel
