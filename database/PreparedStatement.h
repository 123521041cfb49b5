#pragma once

#include "database/StatementRow.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>

#include <memory>

struct sqlite3_stmt;

namespace Quarel::DB {

struct KeptStatement;

// A statement of a collection connection, prepared on its first use and kept with the
// connection (its text is the key), so that a call binds values and steps instead of
// parsing. The positions of a record's columns are resolved once per statement. The
// statement is reset and its bindings cleared when this handle goes, so that no read
// transaction outlives a call.
//
// The driver cannot close a connection that has statements of ours: a connection found
// with a new SQLite handle (closed and reopened) drops the statements of the old one
// and then closes the old handle, which the driver had to leave open.
//
// UI thread only: the kept statements of every connection are one store without a lock. Debug
// builds and builds with the tests end the process when a statement is made on another thread
// (DBManager.h says which calls a worker thread may make).
class PreparedStatement
{
public:
    PreparedStatement(const QSqlDatabase& database, const QByteArray& sql);
    ~PreparedStatement();
    PreparedStatement(const PreparedStatement&) = delete;
    PreparedStatement& operator=(const PreparedStatement&) = delete;

    // False when the statement could not be prepared (see errorText()).
    bool isValid() const { return m_statement != nullptr; }

    // Parameters count from 1.
    void bind(int parameter, qint64 value);
    void bind(int parameter, const QString& value);

    // Steps to the next row; false at the end and on a failure (then failed() is true).
    bool next();
    bool failed() const { return m_failed; }
    // The driver's and the database's texts of the failure.
    QString driverText() const { return m_driverText; }
    QString databaseText() const { return m_databaseText; }
    // SQLite's result code of the failure (the driver's native error code); 0 without one.
    int errorCode() const { return m_errorCode; }

    // The current row, its fields found by the names of `columns` (resolved once).
    StatementRow row(const ColumnList& columns) const;
    sqlite3_stmt* handle() const { return m_statement; }

    // Statements kept for every connection (a figure for the benchmarks and tests).
    static int keptStatementCount();
    // A number that changes whenever the connection is reopened (a new SQLite handle) or
    // its file was changed by another connection (SQLite's data version), never going
    // back to an earlier value; 0 when it is not open. Answers kept for a connection are
    // keyed by it.
    static quint64 contentVersion(const QSqlDatabase& database);

private:
    void fail(const char* driverText, int errorCode);

    std::shared_ptr<KeptStatement> m_kept;
    sqlite3_stmt* m_statement = nullptr;
    bool m_failed = false;
    int m_errorCode = 0;
    QString m_driverText;
    QString m_databaseText;
};

} // namespace Quarel::DB
