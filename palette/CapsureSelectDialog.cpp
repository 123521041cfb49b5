/*
 * Lets the user pick one of several colour entries. The constructor creates the child widgets,
 * fills the combo box, runs the selection handler once by hand and only then connects it, so that
 * swatch, OK button and stored entry agree from the start. Items carry the entry's id, by which
 * the handler finds the entry again in m_entries. There is no layout manager: resizeEvent places
 * the children from constants and font metrics.
 */
#include "palette/CapsureSelectDialog.h"

#include "config/Localizer.h"
#include "config/LocalizerKeys.h"
#include "config/Settings.h"
#include "config/Theme.h"
#include "database/Collection.h"
#include "database/DBManager.h"
#include "widgets/TaskButton.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHash>
#include <QLabel>
#include <QResizeEvent>
#include <QSet>

namespace Quarel {

namespace {
constexpr QSize DialogSize(320, 200);
constexpr int SideMargin = 48;
constexpr int ComboTop = 20;
// The combo box is this much higher than its minimum size hint.
constexpr int ComboExtra = 2;
constexpr int Gap = 11;
constexpr QSize OkButtonSize(80, 22);
// Distances from the bottom, less the font height: the OK button's top, the label's top.
constexpr int OkButtonFromBottom = 42;
constexpr int LabelFromBottom = 8;
// The label strip is the font height plus this.
constexpr int LabelExtra = 9;
const char* const BackgroundStyle = "background-color: rgb(123, 123, 123);";
const char* const LabelStyle = "color:rgb(240,240,240);border-color:rgb(255,255,255);";
const char* const OkText = "OK";
} // namespace

CapsureSelectDialog::CapsureSelectDialog(const QVector<DB::ColorEntry>& entries, QWidget* parent)
    : QDialog(parent)
    , m_entries(entries)
{
    const QUuid collection = Settings::uuidOfLastUsedCollection();
    setWindowTitle(Localizer::getTextByKey(collection, LocalizerKeys::KeyOfCapsureDialogCaption));
    setWindowFlags((windowFlags()
                       & ~(Qt::WindowContextHelpButtonHint | Qt::WindowMinimizeButtonHint
                           | Qt::WindowMaximizeButtonHint | Qt::MSWindowsFixedSizeDialogHint))
        | Qt::CustomizeWindowHint);
    setWindowOpacity(1.0);
    setFont(Theme::normalFont(Theme::FontSizeNormal));

    // Created first and never raised, so it stays beneath the other children.
    m_background = new QWidget(this);
    m_background->setStyleSheet(QLatin1String(BackgroundStyle));

    m_comboBox = new QComboBox(this);
    m_comboBox->setFont(font());
    m_comboBox->setEditable(false);
    m_comboBox->setInsertPolicy(QComboBox::InsertAtBottom);
    m_comboBox->raise();

    m_swatch = new QWidget(this);
    m_swatch->raise();

    m_okButton = new TaskButton(this);
    m_okButton->setText(QLatin1String(OkText));
    m_okButton->setEnabled(false);
    m_okButton->setDefault(true);
    m_okButton->adjustSize();
    m_okButton->raise();

    m_label = new QLabel(Localizer::getTextByKey(collection, LocalizerKeys::KeyOfCapsureDialogTodo), this);
    m_label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    m_label->setStyleSheet(QLatin1String(LabelStyle));
    m_label->setFrameShape(QFrame::Box);
    m_label->setFrameShadow(QFrame::Plain);
    m_label->raise();

    fillComboBox();
    // Adding the first item made index 0 current while nothing was connected, hence the direct
    // call. Without entries the index is -1 and OK stays disabled.
    itemSelectionChanged(m_comboBox->currentIndex());
    connect(m_comboBox, &QComboBox::currentIndexChanged, this, &CapsureSelectDialog::itemSelectionChanged);
    connect(m_okButton, &QPushButton::clicked, this, &CapsureSelectDialog::okBtnClicked);

    setFixedSize(DialogSize);
    // Qt holds back the resize event of a hidden widget until it is shown; sending one here places
    // the children at once.
    QResizeEvent event(size(), size());
    QCoreApplication::sendEvent(this, &event);
}

CapsureSelectDialog::~CapsureSelectDialog() = default;

// Collections whose record cannot be read have an empty name.
void CapsureSelectDialog::fillComboBox()
{
    QHash<qint64, QString> collectionNames;
    QSet<qint64> seen;
    // The first pass reads each collection's record once, however many entries share it.
    for (const DB::ColorEntry& entry : qAsConst(m_entries)) {
        if (seen.contains(entry.collectionId))
            continue;
        seen.insert(entry.collectionId);
        QSharedPointer<DB::Collection> record;
        if (DBManager::GetCollectionByUuid(DBManager::GetCollectionUuidById(entry.collectionId), record)
                == DBManager::Success
            && !record.isNull())
            collectionNames.insert(entry.collectionId, record->name);
    }
    // Only records that could be read are counted. With entries from two collections, one of them
    // unreadable, the size is 1 and the items show the bare code.
    m_multipleCollections = collectionNames.size() > 1;

    QSet<qint64> listed;
    for (const DB::ColorEntry& entry : qAsConst(m_entries)) {
        // An entry may occur more than once in the input; the first occurrence becomes the item,
        // so the ids in the combo box are unique.
        if (listed.contains(entry.id))
            continue;
        listed.insert(entry.id);
        // The two-argument arg() replaces both markers in one pass, so a code that itself contains
        // %2 stays intact.
        const QString text = m_multipleCollections
            ? QStringLiteral("%1 (%2)").arg(entry.code, collectionNames.value(entry.collectionId))
            : entry.code;
        m_comboBox->addItem(text, QVariant::fromValue<qint64>(entry.id));
    }
}

void CapsureSelectDialog::itemSelectionChanged(int itemIndex)
{
    QColor swatch(0, 0, 0, 0);
    if (itemIndex >= 0) {
        const qint64 id = m_comboBox->itemData(itemIndex, Qt::UserRole).toLongLong();
        for (const DB::ColorEntry& entry : qAsConst(m_entries)) {
            if (entry.id == id) {
                // Written only on a match, so an index of -1 clears the swatch but keeps the last
                // chosen entry.
                m_selectedEntry = entry;
                swatch = QColor(entry.red, entry.green, entry.blue, 255);
                break;
            }
        }
    }
    m_swatch->setStyleSheet(QStringLiteral("background-color: rgba(%1, %2, %3, %4);")
                                .arg(swatch.red())
                                .arg(swatch.green())
                                .arg(swatch.blue())
                                .arg(swatch.alpha()));
    m_okButton->setEnabled(itemIndex >= 0);
}

void CapsureSelectDialog::okBtnClicked()
{
    accept();
}

void CapsureSelectDialog::resizeEvent(QResizeEvent* event)
{
    const int w = width();
    const int h = height();
    const int fontHeight = fontMetrics().height();
    const int comboHeight = m_comboBox->minimumSizeHint().height();
    const int innerWidth = w - 2 * SideMargin;
    const QRect combo(SideMargin, ComboTop, innerWidth, comboHeight + ComboExtra);
    // With w = 320, h = 200 and a font height of 16, the button is centred at x = (320 - 80) / 2 =
    // 120 and its top is 200 - 16 - 42 = 142.
    const QRect ok((w - OkButtonSize.width()) / 2, h - fontHeight - OkButtonFromBottom, OkButtonSize.width(),
        OkButtonSize.height());
    // The swatch fills the room between the combo box and the OK button, a gap away from each.
    const int swatchTop = combo.bottom() + 1 + Gap;
    m_comboBox->setGeometry(combo);
    // QRect::bottom() is the last row inside, hence the + 1 in swatchTop. A combo box 24 high
    // covers rows 20 to 43, the swatch starts at 44 + 11 = 55, and with OK at 142 it is 142 - 11 -
    // 55 = 76 high.
    m_swatch->setGeometry(SideMargin, swatchTop, innerWidth, ok.top() - Gap - swatchTop);
    m_okButton->setGeometry(ok);
    // The strip reaches one pixel past the dialog on the left, right and bottom, whatever the font
    // height, so only the top line of its box frame is visible.
    m_label->setGeometry(-1, h - fontHeight - LabelFromBottom, w + 2, fontHeight + LabelExtra);
    m_background->setGeometry(0, 0, w, h);
    QDialog::resizeEvent(event);
}

} // namespace Quarel
