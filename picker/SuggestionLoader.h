#pragma once

#include "database/DBManager.h"

#include <QStringList>
#include <QThread>

namespace Quarel {

// Reads the search suggestions of one collection on a thread of its own, through a read-only
// connection of its own, so that tens of thousands of names never hold up the window; the
// words arrive on the receiver's thread through `loaded`.
class SuggestionLoader : public QThread
{
    Q_OBJECT

public:
    SuggestionLoader(int request, const DBManager::SuggestionsQuery& query, QObject* parent);

signals:
    void loaded(int request, QStringList words);

protected:
    void run() override;

private:
    const int m_request;
    const DBManager::SuggestionsQuery m_query;
};

} // namespace Quarel
