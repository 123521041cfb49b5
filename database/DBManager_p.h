#pragma once

// Helpers shared by the DBManager*.cpp files; not part of the database layer's interface.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

namespace Quarel::DBManagerPrivate {

// Opens the collection's connection and puts a forward-only query on it into `query`
// (and the connection into `database` when given); DBManager::GetCollectionDatabase's code.
int prepareCollectionQuery(const QUuid& collection, QSqlQuery& query, QSqlDatabase* database = nullptr);

// A statement that failed (not one that merely found nothing) leaves "number : text"
// in the debug output.
void reportFailedStatement(const QSqlQuery& query);

} // namespace Quarel::DBManagerPrivate
