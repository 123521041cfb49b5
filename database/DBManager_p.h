#pragma once

// Helpers shared by the DBManager*.cpp files; not part of the database layer's interface.

#include "database/DBManager.h"
#include "database/PreparedStatement.h"

#include <QByteArray>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

namespace Quarel::DBManagerPrivate {

// Statements that run again and again with other values (rolls, card loads, chip look-ups, kept
// answers) go through DB::PreparedStatement on openCollection(); the rest through QSqlQuery on
// prepareCollectionQuery().

// A collection's connection for DB::PreparedStatement, and the collection's record id.
struct OpenedCollection
{
    int result = DBManager::Failure; // DBManager::GetCollectionDatabase's code
    QSqlDatabase database;
    qint64 id = -1;

    bool isOpen() const { return result == DBManager::Success; }
};

OpenedCollection openCollection(const QUuid& collection);

// Opens the collection's connection and puts a forward-only query on it into `query`
// (and the connection into `database` when given); DBManager::GetCollectionDatabase's code.
int prepareCollectionQuery(const QUuid& collection, QSqlQuery& query, QSqlDatabase* database = nullptr);

// A statement that failed (not one that merely found nothing) leaves "number : text"
// in the debug output.
void reportFailedStatement(const QSqlQuery& query);
void reportFailedStatement(const DB::PreparedStatement& statement);

// An answer about a whole collection, as read at the connection's content version.
template <typename Answer> struct KeptAnswer
{
    quint64 version = 0;
    Answer answer {};
};

// The answer of `statement` on the connection, worked out by `compute` (true: the
// statement ran) on the first call and kept until the connection's content version
// changes (see DB::PreparedStatement::contentVersion); an answer whose statement failed
// is not kept. The statement text names the collection and whatever else the answer
// depends on.
template <typename Answer, typename Compute>
Answer keptAnswer(const QSqlDatabase& database, const QByteArray& statement, Compute compute)
{
    static QHash<QByteArray, KeptAnswer<Answer>> kept;
    const quint64 version = DB::PreparedStatement::contentVersion(database);
    const QByteArray key = database.connectionName().toUtf8() + '\n' + statement;
    const auto found = kept.constFind(key);
    if (found != kept.constEnd() && found->version == version)
        return found->answer;
    Answer answer {};
    DB::PreparedStatement prepared(database, statement);
    if (compute(prepared, answer) && !prepared.failed())
        kept.insert(key, KeptAnswer<Answer> { version, answer });
    return answer;
}

} // namespace Quarel::DBManagerPrivate
