#pragma once

#include "colour/ColorMatchEntry.h"
#include "database/ColorEntry.h"
#include "database/ColorMatchTable.h"
#include "inc/PaletteFileFormat.h"
#include "inc/SharedTypes.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <QUuid>
#include <QVector>
#include <QWidget>

#include <functional>

class QFileDialog;
class QFileSystemWatcher;
class QLabel;
class QPropertyAnimation;
class QTemporaryFile;

namespace Quarel {

// Hrefs of the link labels and of the header band.
inline constexpr const char* gCopyrightLinkKey = "links/copyright";
inline constexpr const char* gMottoLinkKey = "links/motto";
inline constexpr const char* gHeaderLinkKey = "links/header";

class TaskButton;
class CollectionSelectWidget;
class ColorWheelWidget;
class MoodSelectWidget;
class CardRollerWidget;
class SearchWidget;
class TabBarWidget;
class ColorSchemerWidget;
class ColorSchemerPellundeWidget;
class ColorTrendoraWidget;
class TexturesWidget;
class ProductsWidget;
class MyPaletteWidget;
class MyPaletteFullWidget;

// The composed content of the picker window: every panel, the task-button row,
// the link labels and the palette file dialog, in a fixed 800 x 600 area.
class MainWidget : public QWidget
{
    Q_OBJECT

public:
    MainWidget(MainWidget*& globalPointer, QWidget* parent);
    ~MainWidget() override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    TaskButton* taskButton(unsigned short id) const;
    unsigned short registerTaskButton(unsigned short id, short after);
    unsigned short registerTaskButton(short after);
    unsigned short registerAboutTaskButton();

    void prepareForCollection(const QUuid& collection);
    void recalculateLayout();
    void recalculateTaskButtonsLayout();
    void displayTabPageFor(TabBarPage page);
    void buildDecoratedLinkTextFor(QLabel* label, const QString& text, const QString& href);
    void updateCardSelectionIfNecessaryAfterFilterChanges();
    void prepareCapsureWatcher();
    // Moves the picker to the chip of the current collection that matches the colour
    // (MainWidgetNearestPick.cpp).
    void pickNearestColor(const QColor& color);

    const QVector<ColorMatchEntry>& colorMatchTable() const { return m_colorMatchTable; }
    // The part of the window background at `place`, cut from the image read when the
    // collection was prepared: panels that show the background under them take it from here.
    QImage backgroundPiece(const QRect& place) const { return m_backgroundImage.copy(place); }
    MyPaletteWidget* myPalette() const { return m_myPalette; }

    static const QSize s_fixedSize;

    // Task-button ids of the main widget's own buttons; host buttons start at FirstHostTaskButton.
    static constexpr unsigned short SavePaletteButton = 1;
    static constexpr unsigned short LoadPaletteButton = 2;
    static constexpr unsigned short HelpTaskButton = 3;
    static constexpr unsigned short AboutTaskButton = 4;
    static constexpr unsigned short FirstHostTaskButton = 1000;

signals:
    void selectedCollectionChanged(QUuid collectionId);
    void savePaletteTo(Quarel::PaletteFileFormat fileFormat, QString path);
    void loadPaletteFrom(Quarel::PaletteFileFormat expectedFileFormat, QString path);
    void onCapsureFileChanged(QString path);
    void myPaletteChanged();
    void myPaletteSelectionChanged();
    void anEditBoxGotFocus();
    void anEditBoxLostFocus();

protected slots:
    void onMyPaletteChanged();
    void onMyPaletteSelectionChanged();
    void collectionChangedInteractively(QUuid collectionId);
    void segmentChangedInteractivelyByWheel(int newSegment);
    void moodFilterChangedInteractively(Quarel::Mood newMood);
    void exteriorFilterChangedInteractively(bool exteriorFilter);
    void showMtoChangedInteractively(bool newValue);
    void rollCards(Quarel::Direction dir);
    void pageChangedInteractively(int newPage);
    void rowChangedInteractively(int newRow);
    void searchForPhrase(QString phrase);
    void tabPageSelected(Quarel::TabBarPage newPage);
    void schemeKindChangedInteractively(Quarel::SchemeKind scheme);
    void schemeNeutralSubKindChangedInteractively(Quarel::SchemeKind scheme);
    void capsureItemSelectedInteractively(QUuid collectionId, Quarel::DB::ColorEntry colorEntry);
    void saveButtonClicked();
    void loadButtonClicked();
    void fileDialogFinished(int button);
    void rememberSavedPaletteFile(Quarel::PaletteFileFormat fileFormat, QString path);
    void onKeyboardFocusChanged(QWidget* old, QWidget* now);
    // Links, help, zoom and the device-file watcher (MainWidgetLinks.cpp).
    void linkActivated(QString link);
    void helpButtonClicked();
    void zoomMyPaletteClicked();
    void unzoomMyPaletteClicked();
    void unzoomMyPaletteAnimationFinished();
    void capsureFileChanged(QString path);
    void capsureDirectoryChanged(QString path);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyBackgroundBrushes();
    void createLinkLabels(const QUuid& collection);
    void updateLinkLabels(const QUuid& collection);
    void connectPanels();
    QString paletteStartPath(const QUuid& collection) const;
    void openFileDialog(const QString& title, const QStringList& filters, const QString& selectedFilter,
        bool saving, const QUuid& collection);
    void storeDefaultTabPage(const QUuid& collection);
    // Registers the widget of a tab page (the schemes page has two, one per card type): it is created
    // hidden, recalculateLayout() puts it in the page rectangle, displayTabPageFor() hides it when
    // another page is shown, and connectPanels() connects the collection switch to its slot
    // selectedCollectionChanged(QUuid), in the order of registration. Returns the widget.
    template <class PageWidget> PageWidget* addPage(PageWidget* widget);
    void storeDefaultSchemeKind(const QUuid& collection);
    void openLinkPage(const QString& link, const QString& text);
    void slideMyPaletteFullTo(const QPoint& end);

    // Refresh steps of the navigation slots; a panel that does not exist is skipped.
    enum class TexturesRefresh { NewCard, NewChip };
    void repaintCardRoller();
    void repaintColorWheel();
    void repaintMoodSelect();
    void repaintTabBar();
    void repaintSchemesPage(const QUuid& collection);
    void refreshProductsPage();
    void refreshTexturesPage(TexturesRefresh refresh);
    void refreshAfterNewCard(const QUuid& collection);

    MainWidget** m_globalPointer = nullptr;
    QImage m_backgroundImage;
    QImage m_headerImage;
    QRect m_headerRect;
    // Where the layout puts the chooser, the search line and the palette.
    QRect m_chooserRect;
    QRect m_searchLineRect;
    QRect m_paletteRect;
    QString m_headerLink;
    QHash<QString, QTemporaryFile*> m_linkFiles;
    ColorMatchTable m_colorMatchTable; // read on first use
    CollectionSelectWidget* m_collectionSelect = nullptr;
    ColorWheelWidget* m_colorWheel = nullptr;
    MoodSelectWidget* m_moodSelect = nullptr;
    CardRollerWidget* m_cardRoller = nullptr;
    SearchWidget* m_search = nullptr;
    TabBarWidget* m_tabBar = nullptr;
    ColorSchemerWidget* m_colorSchemer = nullptr;
    ColorSchemerPellundeWidget* m_colorSchemerPellunde = nullptr;
    ColorTrendoraWidget* m_colorTrendora = nullptr;
    TexturesWidget* m_textures = nullptr;
    ProductsWidget* m_products = nullptr;
    struct RegisteredPage
    {
        QWidget* widget;
        std::function<void()> connectCollectionSwitch;
    };
    QList<RegisteredPage> m_pages; // in the order of addPage
    MyPaletteWidget* m_myPalette = nullptr;
    MyPaletteFullWidget* m_myPaletteFull = nullptr;
    QPropertyAnimation* m_zoomAnimation = nullptr;
    TaskButton* m_fallbackTaskButton = nullptr;
    QHash<unsigned short, TaskButton*> m_taskButtons;
    QList<unsigned short> m_taskButtonOrder;
    QLabel* m_copyrightLabel = nullptr;
    QLabel* m_mottoLabel = nullptr;
    QFileSystemWatcher* m_capsureWatcher = nullptr;
    QString m_capsureWatchFolder;
    QString m_capsureWatchFile;
    QFileDialog* m_fileDialog = nullptr;
    QString m_paletteFileFilter;
    QString m_textFileFilter;
};

} // namespace Quarel
