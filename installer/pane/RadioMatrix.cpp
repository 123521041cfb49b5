/*
 * Keeps a column of radio buttons in which the layout gives each cell its index and the button
 * group gives it its tag and the exclusive selection. A row is added first and then given its
 * title and tag with setCell; a click travels from the group to cellClicked with the tag, not the
 * index.
 */
#include "installer/pane/RadioMatrix.h"

#include <QRadioButton>

namespace Quarel {

namespace {
constexpr char TitleProperty[] = "plainTitle";
}

RadioMatrix::RadioMatrix(QWidget* parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
    , m_group(new QButtonGroup(this))
{
    m_layout->setAlignment(Qt::AlignTop);
    connect(m_group, &QButtonGroup::idClicked, this, &RadioMatrix::cellClicked);
}

int RadioMatrix::cellCount() const
{
    return m_layout->count();
}

QAbstractButton* RadioMatrix::cell(int index) const
{
    if (index < 0 || index >= cellCount())
        return nullptr;
    return qobject_cast<QAbstractButton*>(m_layout->itemAt(index)->widget());
}

void RadioMatrix::addRow()
{
    auto* button = new QRadioButton(this);
    m_layout->addWidget(button);
    // The new button is already counted here, so its first id is its own index.
    m_group->addButton(button, cellCount() - 1);
}

void RadioMatrix::truncate(int count)
{
    while (cellCount() > qMax(count, 0)) {
        QAbstractButton* button = cell(cellCount() - 1);
        m_group->removeButton(button);
        m_layout->removeWidget(button);
        delete button;
    }
}

void RadioMatrix::setCell(int index, const QString& title, int tag)
{
    QAbstractButton* button = cell(index);
    if (!button)
        return;
    // A button's text treats "&" as a mnemonic marker; doubling shows it as written.
    button->setText(QString(title).replace(u'&', QLatin1String("&&")));
    // Keeps the title without the doubled "&" for cellTitle.
    button->setProperty(TitleProperty, title);
    m_group->setId(button, tag);
}

QString RadioMatrix::cellTitle(int index) const
{
    const QAbstractButton* button = cell(index);
    return button ? button->property(TitleProperty).toString() : QString();
}

int RadioMatrix::selectedTag() const
{
    return m_group->checkedId();
}

void RadioMatrix::selectCell(int index)
{
    // The group's idClicked does not fire for setChecked, so cellClicked stays silent.
    if (QAbstractButton* button = cell(index))
        button->setChecked(true);
}

} // namespace Quarel
