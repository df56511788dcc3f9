/*
 * Lets one shared executable run the tests of a single source file, with a data folder of its own.
 * The flag is cut out of argv first, and the file name it carried later selects tests by comparing
 * it with the source path gtest recorded for each one. An empty name leaves the filter alone, so a
 * plain run executes everything.
 */
#include "support/test_file_filter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace mofan::test {

namespace {

constexpr std::string_view kFlag = "--mofan_test_file=";

bool endsWith(std::string_view text, std::string_view tail)
{
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

} // namespace

const char* takeTestFileArgument(int& argc, char** argv)
{
    // The result points into the argv strings, not at a copy. If the flag is repeated, the last
    // one wins.
    const char* file = "";
    int kept = 0;
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (i > 0 && arg.starts_with(kFlag))
            file = argv[i] + kFlag.size();
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    return file;
}

bool filterToTestFile(const char* file)
{
    if (!file || !*file)
        return true;
    // Test files are compiled from below tests/ (alone or in a unity unit),
    // so the recorded file name ends with tests/<path>.
    const std::string tail = std::string("tests/") + file;
    std::string filter;
    const auto& unit = *::testing::UnitTest::GetInstance();
    for (int s = 0; s < unit.total_test_suite_count(); ++s) {
        const ::testing::TestSuite& suite = *unit.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t) {
            const ::testing::TestInfo& info = *suite.GetTestInfo(t);
            if (!endsWith(info.file(), tail))
                continue;
            if (!filter.empty())
                filter += ':';
            // Full names joined by ':' form a gtest filter, such as "SuiteA.One:SuiteA.Two".
            filter += std::string(info.test_suite_name()) + '.' + info.name();
        }
    }
    if (filter.empty()) {
        std::fprintf(stderr, "No tests are written in %s\n", file);
        return false;
    }
    GTEST_FLAG_SET(filter, filter);
    return true;
}

std::unique_ptr<QTemporaryDir> makeOwnSandbox()
{
    const QString shared = QDir::current().absoluteFilePath(QStringLiteral(".sandbox"));
    // QTemporaryDir needs its parent.
    QDir().mkpath(shared);
    // Qt replaces the X's with random characters, so runs going on at the same time get different
    // folders. The folder is deleted with the returned object, which must therefore outlive the
    // tests.
    auto own = std::make_unique<QTemporaryDir>(shared + QStringLiteral("/run-XXXXXX"));
    if (!own->isValid()) {
        std::fprintf(stderr, "cannot make a data folder below %s\n", qPrintable(shared));
        return nullptr;
    }
    // core/config/environment.h reads it (kTestSandboxVariable); the mains do not reach src/.
    qputenv("MOFAN_TEST_SANDBOX", QFile::encodeName(own->path()));
    return own;
}

} // namespace mofan::test
