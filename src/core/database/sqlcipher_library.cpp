#include "core/database/sqlcipher_library.h"

#include "core/database/database_error.h"

#include <dlfcn.h>

namespace mofan {

namespace {

// The shared object Debian's libsqlcipher-dev links against.
constexpr const char* kSqlCipherSharedObject = "libsqlcipher.so.0";

const SqlCipherLibrary* openSqlCipherLibrary()
{
    void* handle = dlopen(kSqlCipherSharedObject, RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return nullptr;
    static SqlCipherLibrary library;
    bool complete = true;
#define MOFAN_SQLCIPHER_RESOLVE(name)                                                                           \
    library.name = reinterpret_cast<decltype(library.name)>(dlsym(handle, "sqlite3_" #name));                  \
    complete = complete && library.name;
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
