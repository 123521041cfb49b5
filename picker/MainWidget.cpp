/*
 * Builds the picker's panels inside one widget of fixed size and connects them. A choice made in a
 * panel arrives as a signal at a slot of the main widget, and a switch of collection goes back out
 * to the panels through selectedCollectionChanged(). The constructor depends on its order:
 * background, panels, layout, connections, then the first report of the exchange file's path.
 * Panels and labels are children that Qt deletes, while the destructor itself deletes the files in
 * m_linkFiles.
 */
#include "picker/MainWidget.h"

#include "config/Localizer.h"
#include "config/LocalizerKeys.h"
#include "config/Settings.h"
#include "config/Theme.h"
#include "pages/ColorSchemerPellundeWidget.h"
#include "pages/ColorSchemerWidget.h"
#include "pages/ColorTrendoraWidget.h"
#include "pages/ProductsWidget.h"
#include "pages/TexturesWidget.h"
#include "palette/MyPaletteFullWidget.h"
#include "palette/MyPaletteWidget.h"
#include "picker/CardRollerWidget.h"
#include "picker/CollectionSelectWidget.h"
#include "picker/ColorWheelWidget.h"
#include "picker/MoodSelectWidget.h"
#include "picker/SearchWidget.h"
#include "picker/TabBarWidget.h"
#include "widgets/TaskButton.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileSystemWatcher>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QPropertyAnimation>
#include <QTemporaryFile>

namespace Quarel {

const QSize MainWidget::s_fixedSize(800, 600);

// The connection needs the page's real type, which is known only here, as m_pages keeps plain
// QWidget pointers. The lambda stores the typed connection for connectPanels() to make later, so
// that the pages take their place between the tab bar and the palette.
template <class PageWidget> PageWidget* MainWidget::addPage(PageWidget* widget)
{
    widget->hide();
    m_pages.append({ widget, [this, widget] {
                        connect(this, &MainWidget::selectedCollectionChanged, widget,
                            &PageWidget::selectedCollectionChanged);
                    } });
    return widget;
}

MainWidget::MainWidget(MainWidget*& globalPointer, QWidget* parent)
    : QWidget(parent)
    , m_globalPointer(&globalPointer)
{
    // Set before the panels are built, so code run from their constructors already finds the main
    // widget, though with later members still null.
    globalPointer = this;
    setObjectName(QStringLiteral("MainWidget"));
    setAttribute(Qt::WA_MouseTracking);
    setFixedSize(s_fixedSize);
    setFocusPolicy(Qt::StrongFocus);
    setFont(Theme::normalFont(Theme::FontSizeNormal));

    m_fallbackTaskButton = new TaskButton(this);
    m_fallbackTaskButton->hide();
    // These ids must be registered before taskButton() is asked for them, below and in
    // connectPanels().
    registerTaskButton(SavePaletteButton, -1);
    registerTaskButton(LoadPaletteButton, -1);
    registerTaskButton(HelpTaskButton, -1);

    const QUuid c = Settings::uuidOfLastUsedCollection();
    // The panel pointers are still null at this call, so whatever it does with panels has to allow
    // for that. It precedes applyBackgroundBrushes(), which needs the background image, and the
    // panels, which can cut pieces from it with backgroundPiece().
    prepareForCollection(c);
    applyBackgroundBrushes();

    // Panels, in their fixed order.
    m_collectionSelect = new CollectionSelectWidget(this);
    // Siblings created later lie above earlier ones and come later in the Tab order unless
    // something changes that, so moving these lines affects both.
    m_colorWheel = new ColorWheelWidget(this);
    m_moodSelect = new MoodSelectWidget(this);
    m_search = new SearchWidget(this);
    m_cardRoller = new CardRollerWidget(this);
    m_tabBar = new TabBarWidget(this);
    m_colorSchemer = addPage(new ColorSchemerWidget(this));
    m_colorSchemerPellunde = addPage(new ColorSchemerPellundeWidget(this));
    m_colorTrendora = addPage(new ColorTrendoraWidget(this));
    m_textures = addPage(new TexturesWidget(this));
    m_products = addPage(new ProductsWidget(this));
    m_myPalette = new MyPaletteWidget(this);
    m_zoomAnimation = new QPropertyAnimation(this);

    taskButton(SavePaletteButton)
        ->setText(Localizer::getTextByKey(c, LocalizerKeys::KeyOfMypalettePaletteSave));
    taskButton(LoadPaletteButton)
        ->setText(Localizer::getTextByKey(c, LocalizerKeys::KeyOfMypalettePaletteLoad));
    connect(taskButton(SavePaletteButton), &QPushButton::clicked, this, &MainWidget::saveButtonClicked);
    connect(taskButton(LoadPaletteButton), &QPushButton::clicked, this, &MainWidget::loadButtonClicked);

    createLinkLabels(c);
    // Created after the panels and labels, so it lies above them when shown.
    m_myPaletteFull = new MyPaletteFullWidget(this);
    m_myPaletteFull->hide();
    m_paletteFileFilter
        = QStringLiteral("%1 (*.palette)")
              .arg(Localizer::getTextByKey(c, LocalizerKeys::KeyOfCommonFileDialogPaletteFileFilterName));
    m_textFileFilter
        = QStringLiteral("%1 (*.txt)")
              .arg(Localizer::getTextByKey(c, LocalizerKeys::KeyOfCommonFiledialogTextFileFilterName));

    // Layout and page choice come once all pages exist; addPage() has left each of them hidden.
    recalculateLayout();
    displayTabPageFor(Settings::tabPage(c));

    m_capsureWatcher = new QFileSystemWatcher(this);
    // Blocked before it is set up, so the watcher reports nothing until something unblocks its
    // signals.
    m_capsureWatcher->blockSignals(true);
    prepareCapsureWatcher();

    // Signals the panels send while being built do not reach the slots wired here, because this
    // comes after them. It must run only once: Qt adds a further connection for each connect(), so
    // after a second run the slots would run twice per signal.
    connectPanels();
    // This is a signal in spite of its name. It is sent after connectPanels(), or the chooser
    // would miss the starting path.
    emit onCapsureFileChanged(m_capsureWatchFile);
}

MainWidget::~MainWidget()
{
    // Disconnected first: focus changes during teardown must not reach half-destroyed panels.
    disconnect(qApp, &QApplication::focusChanged, this, &MainWidget::onKeyboardFocusChanged);
    // The hash holds bare pointers. Deleting a QTemporaryFile also removes the file from disk
    // unless that is switched off.
    qDeleteAll(m_linkFiles);
    m_linkFiles.clear();
    // Another main widget may have taken over the same variable: if A and then B were built with
    // it, destroying A must leave B's address in place. The variable has to outlive the widget.
    // Child panels are deleted after this body has run.
    if (*m_globalPointer == this)
        *m_globalPointer = nullptr;
}

QSize MainWidget::sizeHint() const
{
    return s_fixedSize;
}

QSize MainWidget::minimumSizeHint() const
{
    return s_fixedSize;
}

void MainWidget::applyBackgroundBrushes()
{
    QPalette colours = palette();
    // The brush holds its own pixmap, so a new m_backgroundImage shows only after this method has
    // run again.
    const QBrush background(QPixmap::fromImage(m_backgroundImage));
    colours.setBrush(QPalette::Window, background);
    colours.setBrush(QPalette::Base, background);
    setPalette(colours);
}

// Meant for a single call: another would make two more labels and lose the pointers to the first
// two, which would remain children. updateLinkLabels() changes the texts of the existing ones.
void MainWidget::createLinkLabels(const QUuid& collection)
{
    const auto makeLabel = [this] {
        auto* label = new QLabel(this);
        label->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
        // With this off a click emits linkActivated() instead of opening the address, and
        // connectPanels() leads it to the slot.
        label->setOpenExternalLinks(false);
        label->setFont(Theme::normalFont(Theme::FontSizeSmall));
        return label;
    };
    m_copyrightLabel = makeLabel();
    m_mottoLabel = makeLabel();
    updateLinkLabels(collection);
}

void MainWidget::updateLinkLabels(const QUuid& collection)
{
    buildDecoratedLinkTextFor(m_copyrightLabel,
        Localizer::getTextByKey(collection, LocalizerKeys::KeyOfColorPaletteCopyright),
        QLatin1String(gCopyrightLinkKey));
    buildDecoratedLinkTextFor(m_mottoLabel,
        Localizer::getTextByKey(collection, LocalizerKeys::KeyOfColorPaletteMotto),
        QLatin1String(gMottoLinkKey));
}

void MainWidget::buildDecoratedLinkTextFor(QLabel* label, const QString& linkText, const QString& href)
{
    label->setTextFormat(Qt::RichText);
    // arg() with two values fills both places in one pass, so a %1 or %2 inside the href or the
    // text stays as it is. The href comes back as the argument of linkActivated(), "links/motto"
    // for the motto. The inner span overrides the usual underline and colour of links.
    label->setText(
        QStringLiteral("<a href=\"%1\"><span style=\"text-decoration: none; color: #ffffff;\">%2</span></a>")
            .arg(href, linkText));
}

// The one place where panels and the main widget are wired together.
void MainWidget::connectPanels()
{
    // A collection chosen in the chooser.
    connect(m_collectionSelect, &CollectionSelectWidget::collectionSelectedInteractively, this,
        &MainWidget::collectionChangedInteractively);
    // The chooser learns whether an exchange file is waiting.
    connect(this, &MainWidget::onCapsureFileChanged, m_collectionSelect,
        &CollectionSelectWidget::capsureFileChanged);
    // A segment chosen on the wheel; the mood, exterior and made-to-order filters.
    connect(m_colorWheel, &ColorWheelWidget::segmentChangedInteractively, this,
        &MainWidget::segmentChangedInteractivelyByWheel);
    connect(m_moodSelect, &MoodSelectWidget::moodFilterChangedInteractively, this,
        &MainWidget::moodFilterChangedInteractively);
    connect(m_moodSelect, &MoodSelectWidget::exteriorFilterChangedInteractively, this,
        &MainWidget::exteriorFilterChangedInteractively);
    connect(m_moodSelect, &MoodSelectWidget::showMtoChangedInteractively, this,
        &MainWidget::showMtoChangedInteractively);
    // The card roller: rolls, card and chip choices, drops from another collection.
    connect(m_cardRoller, &CardRollerWidget::roll, this, &MainWidget::rollCards);
    connect(m_cardRoller, &CardRollerWidget::pageChangedInteractively, this,
        &MainWidget::pageChangedInteractively);
    connect(
        m_cardRoller, &CardRollerWidget::rowChangedInteractively, this, &MainWidget::rowChangedInteractively);
    connect(m_cardRoller, &CardRollerWidget::collectionSelectedInteractively, this,
        &MainWidget::collectionChangedInteractively);
    // The search line: its roll buttons and searches.
    connect(m_search, &SearchWidget::roll, this, &MainWidget::rollCards);
    connect(m_search, &SearchWidget::searchForPhrase, this, &MainWidget::searchForPhrase);
    // A tab page chosen on the tab bar.
    connect(m_tabBar, &TabBarWidget::tabPageSelected, this, &MainWidget::tabPageSelected);
    // A scheme, or the neutral scheme's sub-kind, chosen on the scheme page.
    connect(m_colorSchemer, &ColorSchemerWidget::schemeKindChangedInteractively, this,
        &MainWidget::schemeKindChangedInteractively);
    connect(m_colorSchemer, &ColorSchemerWidget::schemeNeutralSubKindChangedInteractively, this,
        &MainWidget::schemeNeutralSubKindChangedInteractively);
    // The palette's changes reach the picker dialog through the main widget.
    connect(m_myPalette, &MyPaletteWidget::myPaletteChanged, this, &MainWidget::onMyPaletteChanged);
    connect(m_myPalette, &MyPaletteWidget::myPaletteSelectionChanged, this,
        &MainWidget::onMyPaletteSelectionChanged);
    // The panels follow the collection switch, in the panels' order.
    connect(this, &MainWidget::selectedCollectionChanged, m_collectionSelect,
        &CollectionSelectWidget::selectedCollectionChanged);
    // Slots run in the order they were connected, so the wheel has rebuilt its zones before the
    // panels connected below hear of the switch.
    connect(this, &MainWidget::selectedCollectionChanged, m_colorWheel,
        &ColorWheelWidget::selectedCollectionChanged);
    connect(this, &MainWidget::selectedCollectionChanged, m_moodSelect,
        &MoodSelectWidget::selectedCollectionChanged);
    connect(this, &MainWidget::selectedCollectionChanged, m_cardRoller,
        &CardRollerWidget::selectedCollectionChanged);
    connect(this, &MainWidget::selectedCollectionChanged, m_search, &SearchWidget::selectedCollectionChanged);
    connect(this, &MainWidget::selectedCollectionChanged, m_tabBar, &TabBarWidget::selectedCollectionChanged);
    // Each call makes one connection; from then on the page hears of a switch after the tab bar
    // and before the palette.
    for (const RegisteredPage& page : qAsConst(m_pages)) // the tab pages, in the order of addPage
        page.connectCollectionSwitch();
    connect(this, &MainWidget::selectedCollectionChanged, m_myPalette,
        &MyPaletteWidget::selectedCollectionChanged);
    // The chip chosen among those of the colour device's exchange file.
    connect(m_collectionSelect, &CollectionSelectWidget::capsureItemSelectedInteractively, this,
        &MainWidget::capsureItemSelectedInteractively);
    // The signal covers the whole application, so focus changes in its other windows arrive too,
    // and now is null when focus leaves the application.
    connect(qApp, &QApplication::focusChanged, this, &MainWidget::onKeyboardFocusChanged);
    // The link labels open their pages; task button 3 opens the help page.
    connect(m_copyrightLabel, &QLabel::linkActivated, this, &MainWidget::linkActivated);
    // Both labels share one slot; the href it receives tells them apart.
    connect(m_mottoLabel, &QLabel::linkActivated, this, &MainWidget::linkActivated);
    connect(taskButton(HelpTaskButton), &QPushButton::clicked, this, &MainWidget::helpButtonClicked);
    // Palette files go to the palette; its zoom button slides the enlarged view in.
    connect(this, &MainWidget::savePaletteTo, m_myPalette, &MyPaletteWidget::savePaletteTo);
    // Both ends have the same name, but the sender's is a signal: emitting it runs the palette's
    // slot.
    connect(this, &MainWidget::loadPaletteFrom, m_myPalette, &MyPaletteWidget::loadPaletteFrom);
    connect(m_myPalette, &MyPaletteWidget::paletteSavedTo, this, &MainWidget::rememberSavedPaletteFile);
    connect(m_myPalette, &MyPaletteWidget::zoomMyPaletteClicked, this, &MainWidget::zoomMyPaletteClicked);
    // The enlarged palette view slides out on its back button.
    connect(
        m_myPaletteFull, &MyPaletteFullWidget::backButtonClicked, this, &MainWidget::unzoomMyPaletteClicked);
}

} // namespace Quarel
