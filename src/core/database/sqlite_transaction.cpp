#include "core/database/sqlite_transaction.h"

#include "core/database/sqlite_connection.h"

namespace mofan {

SqliteTransaction::SqliteTransaction(SqliteConnection& connection) : connection_(connection)
{
    connection_.execute("BEGIN");
}

SqliteTransaction::~SqliteTransaction()
{
    if (!active_)
        return;
    try {
        connection_.execute("ROLLBACK");
    } catch (...) {
        // SQLite may already have rolled back on its own after the error.
    }
}

void SqliteTransaction::commit()
{
    connection_.execute("COMMIT");
    active_ = false;
}

} // namespace mofan
