#pragma once

#include <QAbstractListModel>
#include <QStringList>
#include <QUuid>

namespace Quarel {

// The search suggestions of one collection as a list model for the search line's
// completer. The words are read on first use, not when the model is made, so that a
// collection of many chips opens as fast as a small one: the search line loads them
// when it gets the focus or a key, and anyone else who looks at the model loads them.
class SuggestionListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    SuggestionListModel(const QUuid& collection, QObject* parent);

    // Reads the words once, announcing them with a model reset.
    void load();
    bool isLoaded() const { return m_loaded; }
    // While held the model shows no rows and reads nothing: a completer looks at every
    // row of the model it is given.
    void setHeld(bool held) { m_held = held; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    const QStringList& words() const;

    QUuid m_collection;
    QStringList m_words;
    bool m_loaded = false;
    bool m_held = false;
};

} // namespace Quarel
