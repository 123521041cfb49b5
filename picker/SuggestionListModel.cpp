/*
 * Serves a word list that is fetched at first need: rowCount and data both go through words(),
 * which calls load() unless the words are there already or the model is held.
 */
#include "picker/SuggestionListModel.h"

#include "database/DBManager.h"

namespace Quarel {

SuggestionListModel::SuggestionListModel(const QUuid& collection, QObject* parent)
    : QAbstractListModel(parent)
    , m_collection(collection)
{ }

void SuggestionListModel::load()
{
    if (m_loaded)
        return;
    beginResetModel();
    // Set before endResetModel(): whoever answers the reset by asking for rows comes back through
    // words(), which must not load again. A reading that yields nothing is not repeated either.
    m_loaded = true;
    DBManager::GetAvailableSearchSuggestions(m_collection, m_words);
    endResetModel();
}

const QStringList& SuggestionListModel::words() const
{
    if (!m_loaded && !m_held)
        const_cast<SuggestionListModel*>(this)->load();
    return m_words;
}

int SuggestionListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(words().size());
}

// The word for the roles a completer reads, as a string list model gives it.
QVariant SuggestionListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= words().size()
        || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    return words().at(index.row());
}

} // namespace Quarel
