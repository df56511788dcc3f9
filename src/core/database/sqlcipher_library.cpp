/*
 * Fills a table of SQLCipher function pointers on the first call to sqlCipher and hands the same
 * table out afterwards, throwing when there is none.
 */
#include "core/database/sqlcipher_library.h"

#include "core/database/database_error.h"
#include "core/libraries/first_use_library.h"

namespace mofan {

namespace {

// The shared object Debian's libsqlcipher-dev links against.
constexpr const char* kSqlCipherSharedObject = "libsqlcipher.so.0";

bool resolveSqlCipher(void* handle, SqlCipherLibrary& table)
{
    bool complete = true;
// The lookup stands left of &&, so the remaining names are still looked up after one fails.
#define MOFAN_SQLCIPHER_RESOLVE(name) complete = resolveFirstUse(handle, "sqlite3_" #name, table.name) && complete;
    MOFAN_SQLCIPHER_FUNCTIONS(MOFAN_SQLCIPHER_RESOLVE)
#undef MOFAN_SQLCIPHER_RESOLVE
    return complete;
}

} // namespace

const SqlCipherLibrary& sqlCipher()
{
    // A null result is kept too: later calls throw again without another attempt.
    static const SqlCipherLibrary* const library =
        firstUseTable<SqlCipherLibrary>(kSqlCipherSharedObject, resolveSqlCipher);
    if (!library)
        throw DatabaseError(QStringLiteral("the SQLCipher library (%1) cannot be opened")
                                .arg(QString::fromLatin1(kSqlCipherSharedObject)));
    return *library;
}

} // namespace mofan
