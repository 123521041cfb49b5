#include "database/PreparedStatement.h"

#include "database/SqliteHandle_p.h"
#include "database/UiThreadCheck.h"

#include <QCoreApplication>
#include <QHash>
#include <QVector>

#include <sqlite3.h>

#include <memory>
#include <unordered_map>

namespace Quarel::DB {

// One prepared statement and the column positions resolved on it.
struct KeptStatement
{
    sqlite3_stmt* statement = nullptr;
    // Node-based, so that a row's positions stay put while others are added.
    std::unordered_map<const ColumnList*, QVector<int>> positions;

    ~KeptStatement() { sqlite3_finalize(statement); }
};

namespace {

// The driver's texts for a statement that cannot be prepared and a step that fails.
const char* const CannotPrepare = "Unable to execute statement";
const char* const CannotStep = "Unable to fetch row";
const QByteArray DataVersionStatement = QByteArrayLiteral("PRAGMA data_version");

// The statements of one connection, with the SQLite handle they were prepared on.
struct ConnectionStatements
{
    sqlite3* handle = nullptr;
    // The content version handed out, and the data version it was handed out for.
    quint64 version = 0;
    qint64 dataVersion = -1;
    QHash<QByteArray, std::shared_ptr<KeptStatement>> byText;
};

// The statements by connection name. At exit they are finalized, and a handle that the driver
// dropped (its close failed while they were outstanding) is closed, or it would leak. The
// connection registry outlives this store: it was created before the first statement.
struct StatementStore
{
    QHash<QString, ConnectionStatements> connections;

    ~StatementStore()
    {
        for (auto it = connections.begin(); it != connections.end(); ++it) {
            ConnectionStatements& connection = it.value();
            const bool heldStatements = !connection.byText.isEmpty();
            connection.byText.clear();
            const bool driverHolds = QSqlDatabase::contains(it.key())
                && sqliteHandle(QSqlDatabase::database(it.key(), false)) == connection.handle;
            if (heldStatements && connection.handle != nullptr && !driverHolds)
                sqlite3_close(connection.handle);
        }
    }
};

QHash<QString, ConnectionStatements>& store()
{
    static StatementStore statements;
    return statements.connections;
}

// The statements of the connection on its present handle. Statements of an earlier
// handle are finalized; that handle is then closed, since the driver's close failed
// while they were outstanding.
ConnectionStatements& statementsOf(const QString& connectionName, sqlite3* handle)
{
    ConnectionStatements& connection = store()[connectionName];
    if (connection.handle != handle) {
        const bool heldStatements = !connection.byText.isEmpty();
        connection.byText.clear();
        if (heldStatements && connection.handle != nullptr)
            sqlite3_close(connection.handle);
        connection.handle = handle;
        connection.version = 0;
        connection.dataVersion = -1;
    }
    return connection;
}

// The positions of the names among the statement's result columns: the first column whose
// name (double quotes removed, as the driver does) equals the name without regard to case.
QVector<int> resolve(sqlite3_stmt* statement, const ColumnList& columns)
{
    QStringList resultNames;
    const int count = sqlite3_column_count(statement);
    for (int i = 0; i < count; ++i) {
        const auto* name = static_cast<const QChar*>(sqlite3_column_name16(statement, i));
        resultNames.append(QString(name).remove(QLatin1Char('"')));
    }
    QVector<int> positions;
    positions.reserve(columns.names.size());
    for (const QString& wanted : columns.names) {
        int found = -1;
        for (int i = 0; i < count && found < 0; ++i) {
            if (resultNames.at(i).compare(wanted, Qt::CaseInsensitive) == 0)
                found = i;
        }
        positions.append(found);
    }
    return positions;
}

} // namespace

PreparedStatement::PreparedStatement(const QSqlDatabase& database, const QByteArray& sql)
{
    assertOnUiThread("DB::PreparedStatement");
    sqlite3* handle = sqliteHandle(database);
    if (handle == nullptr) {
        m_driverText = QCoreApplication::translate("QSQLiteResult", CannotPrepare);
        m_failed = true;
        return;
    }
    ConnectionStatements& connection = statementsOf(database.connectionName(), handle);
    std::shared_ptr<KeptStatement>& kept = connection.byText[sql];
    if (!kept) {
        sqlite3_stmt* statement = nullptr;
        const int prepared
            = sqlite3_prepare_v2(handle, sql.constData(), int(sql.size()), &statement, nullptr);
        if (prepared != SQLITE_OK || statement == nullptr) {
            sqlite3_finalize(statement);
            connection.byText.remove(sql);
            m_driverText = QCoreApplication::translate("QSQLiteResult", CannotPrepare);
            m_databaseText = QString::fromUtf8(sqlite3_errmsg(handle));
            m_errorCode = prepared;
            m_failed = true;
            return;
        }
        kept = std::make_shared<KeptStatement>();
        kept->statement = statement;
    }
    m_kept = kept;
    m_statement = kept->statement;
}

PreparedStatement::~PreparedStatement()
{
    if (m_statement == nullptr)
        return;
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
}

void PreparedStatement::bind(int parameter, qint64 value)
{
    if (m_statement != nullptr)
        sqlite3_bind_int64(m_statement, parameter, value);
}

void PreparedStatement::bind(int parameter, const QString& value)
{
    if (m_statement == nullptr)
        return;
    // A null text binds NULL, as the driver binds a null QString.
    if (value.isNull())
        sqlite3_bind_null(m_statement, parameter);
    else
        sqlite3_bind_text16(
            m_statement, parameter, value.utf16(), int(value.size() * sizeof(QChar)), SQLITE_TRANSIENT);
}

bool PreparedStatement::next()
{
    if (m_statement == nullptr || m_failed)
        return false;
    const int result = sqlite3_step(m_statement);
    if (result == SQLITE_ROW)
        return true;
    if (result != SQLITE_DONE)
        fail(CannotStep, result);
    return false;
}

void PreparedStatement::fail(const char* driverText, int errorCode)
{
    m_failed = true;
    m_errorCode = errorCode;
    m_driverText = QCoreApplication::translate("QSQLiteResult", driverText);
    m_databaseText = QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(m_statement)));
}

StatementRow PreparedStatement::row(const ColumnList& columns) const
{
    static const QVector<int> none;
    if (m_kept == nullptr)
        return StatementRow(m_statement, none);
    auto found = m_kept->positions.find(&columns);
    if (found == m_kept->positions.end())
        found = m_kept->positions.emplace(&columns, resolve(m_statement, columns)).first;
    return StatementRow(m_statement, found->second);
}

quint64 PreparedStatement::contentVersion(const QSqlDatabase& database)
{
    sqlite3* handle = sqliteHandle(database);
    if (handle == nullptr)
        return 0;
    qint64 dataVersion = -1;
    {
        PreparedStatement pragma(database, DataVersionStatement);
        if (pragma.next())
            dataVersion = sqlite3_column_int64(pragma.handle(), 0);
    }
    // Kept statements keep the handle allocated, so a new handle never reuses an old address.
    ConnectionStatements& connection = statementsOf(database.connectionName(), handle);
    static quint64 lastVersion = 0;
    if (connection.version == 0 || dataVersion < 0 || dataVersion != connection.dataVersion) {
        connection.version = ++lastVersion;
        connection.dataVersion = dataVersion;
    }
    return connection.version;
}

int PreparedStatement::keptStatementCount()
{
    int count = 0;
    for (const ConnectionStatements& connection : std::as_const(store()))
        count += int(connection.byText.size());
    return count;
}

} // namespace Quarel::DB
