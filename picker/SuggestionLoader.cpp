/*
 * Runs one query on its own thread and emits the words, even none, with the number of their
 * request.
 */
#include "picker/SuggestionLoader.h"

namespace Quarel {

SuggestionLoader::SuggestionLoader(int request, const DBManager::SuggestionsQuery& query, QObject* parent)
    : QThread(parent)
    , m_request(request)
    , m_query(query)
{ }

void SuggestionLoader::run()
{
    QStringList words;
    DBManager::ReadSearchSuggestions(m_query, words);
    emit loaded(m_request, words);
}

} // namespace Quarel
