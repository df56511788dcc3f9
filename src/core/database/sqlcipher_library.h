#pragma once
// SQLCipher's functions, opened when the first database opens rather than
// linked: linking it made every start of the app load and relocate it before
// the sign-in window, which opens no database.
#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

namespace mofan {

#define MOFAN_SQLCIPHER_FUNCTIONS(X)                                                                             \
    X(open_v2) X(close) X(close_v2) X(extended_result_codes) X(key) X(errmsg) X(errstr) X(prepare_v2)          \
    X(finalize) X(changes) X(last_insert_rowid) X(bind_text) X(bind_int64) X(bind_null) X(step) X(reset)        \
    X(clear_bindings) X(column_count) X(column_name) X(column_type) X(column_text) X(column_bytes)              \
    X(column_int64)

struct SqlCipherLibrary {
#define MOFAN_SQLCIPHER_MEMBER(name) decltype(&::sqlite3_##name) name = nullptr;
    MOFAN_SQLCIPHER_FUNCTIONS(MOFAN_SQLCIPHER_MEMBER)
#undef MOFAN_SQLCIPHER_MEMBER
};

// The library, opened once (from any thread) and kept open. Throws
// DatabaseError when it cannot be opened or lacks a function.
const SqlCipherLibrary& sqlCipher();

} // namespace mofan
