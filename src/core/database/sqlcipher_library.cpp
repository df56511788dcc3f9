#include "core/database/sqlcipher_library.h"

#include "core/database/database_error.h"
#include "core/libraries/first_use_library.h"

namespace mofan {

namespace {

// The shared object Debian's libsqlcipher-dev links against.
constexpr const char* kSqlCipherSharedObject = "libsqlcipher.so.0";

const SqlCipherLibrary* openSqlCipherLibrary()
{
    void* handle = openFirstUseLibrary(kSqlCipherSharedObject);
    if (!handle)
        return nullptr;
    static SqlCipherLibrary library;
    bool complete = true;
#define MOFAN_SQLCIPHER_RESOLVE(name) complete = resolveFirstUse(handle, "sqlite3_" #name, library.name) && complete;
    MOFAN_SQLCIPHER_FUNCTIONS(MOFAN_SQLCIPHER_RESOLVE)
#undef MOFAN_SQLCIPHER_RESOLVE
    // Kept open either way: a library that lacks a function is not asked again.
    return complete ? &library : nullptr;
}

} // namespace

const SqlCipherLibrary& sqlCipher()
{
    static const SqlCipherLibrary* const library = openSqlCipherLibrary();
    if (!library)
        throw DatabaseError(QStringLiteral("the SQLCipher library (%1) cannot be opened")
                                .arg(QString::fromLatin1(kSqlCipherSharedObject)));
    return *library;
}

} // namespace mofan
