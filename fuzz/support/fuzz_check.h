#pragma once
// Helpers of the fuzz targets.
#include <QtCore/QtGlobal>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

// Stops the run when an invariant of the code under test breaks; libFuzzer
// then keeps the input as a crash file.
#define FUZZ_CHECK(condition) \
    ((condition) ? void(0) : ::mofan::fuzz::fail(#condition, __FILE__, __LINE__))

namespace mofan::fuzz {

[[noreturn]] inline void fail(const char* what, const char* file, int line)
{
    std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", what, file, line);
    std::abort();
}

// Readers print to the console about bad input; a run prints nothing.
inline void quietQtMessages()
{
    static const bool installed = [] {
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        return true;
    }();
    (void)installed;
}

inline std::string_view text(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

} // namespace mofan::fuzz
