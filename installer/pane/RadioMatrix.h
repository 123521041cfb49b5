#pragma once

#include <QButtonGroup>
#include <QVBoxLayout>
#include <QWidget>

namespace Quarel {

// A column of radio cells, each with a title and a tag; one is selected at a time.
class RadioMatrix : public QWidget
{
    Q_OBJECT
public:
    explicit RadioMatrix(QWidget* parent = nullptr);

    int cellCount() const;
    void addRow();
    // Removes the cells from `count` on.
    void truncate(int count);
    // Titles are plain text.
    void setCell(int index, const QString& title, int tag);
    QString cellTitle(int index) const;
    int selectedTag() const;
    // Selects the cell without reporting a click.
    void selectCell(int index);
    QAbstractButton* cell(int index) const;

signals:
    // The user clicked a cell.
    void cellClicked(int tag);

private:
    QVBoxLayout* m_layout;
    QButtonGroup* m_group;
};

} // namespace Quarel
