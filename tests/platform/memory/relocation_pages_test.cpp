// The relocation tables' pages leave the process's memory, and what runs
// afterwards (virtual calls into shared libraries, a library loaded later,
// exceptions) still works.
#include "platform/memory/relocation_pages.h"

#include <QLibrary>
#include <QLibraryInfo>
#include <QString>
#include <gtest/gtest.h>

#include <cstdint>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <stdexcept>
#include <unistd.h>

using namespace mofan;

namespace {

// How many pages of the range the process has mapped in, from the present bit
// of /proc/self/pagemap.
std::size_t presentPages(const PageRange& range)
{
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const int map = open("/proc/self/pagemap", O_RDONLY);
    EXPECT_GE(map, 0);
    std::size_t present = 0;
    for (std::uintptr_t at = range.start; at < range.end; at += page) {
        std::uint64_t entry = 0;
        const auto offset = static_cast<off_t>(at / page * sizeof entry);
        if (pread(map, &entry, sizeof entry, offset) == static_cast<ssize_t>(sizeof entry) && (entry >> 63) != 0)
            ++present;
    }
    close(map);
    return present;
}

// Whether the range lies inside one mapping of a file that the process cannot
// write to: only such pages come back unchanged when read again.
bool inReadOnlyFileMapping(const PageRange& range)
{
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        std::istringstream fields(line);
        std::string span, permissions, offset, device;
        unsigned long inode = 0;
        char dash = 0;
        std::uintptr_t from = 0, to = 0;
        fields >> span >> permissions >> offset >> device >> inode;
        std::istringstream(span) >> std::hex >> from >> dash >> to;
        if (range.start >= from && range.end <= to)
            return permissions[1] == '-' && inode != 0;
    }
    return false;
}

std::size_t presentPages(const std::vector<PageRange>& ranges)
{
    std::size_t sum = 0;
    for (const PageRange& range : ranges)
        sum += presentPages(range);
    return sum;
}

} // namespace

TEST(RelocationPages, TheTablesLeaveTheProcessAndEverythingStillRuns)
{
#if !defined(__linux__)
    GTEST_SKIP() << "relocation tables are handed back on Linux only";
#endif
    const std::vector<PageRange> ranges = relocationPageRanges();
    ASSERT_FALSE(ranges.empty()) << "Qt's libraries alone have tables of many pages";
    std::size_t bytes = 0;
    for (const PageRange& range : ranges) {
        EXPECT_LT(range.start, range.end);
        EXPECT_EQ(range.start % static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE)), 0u);
        EXPECT_TRUE(inReadOnlyFileMapping(range)) << std::hex << range.start;
        bytes += range.end - range.start;
    }
    EXPECT_GT(presentPages(ranges), 0u) << "the loader read the tables at start";

    EXPECT_EQ(releaseRelocationPages(), bytes);
    EXPECT_EQ(presentPages(ranges), 0u);

    // Calls through vtables and imported functions that the tables filled in.
    QString text = QStringLiteral("墨帆 %1").arg(42);
    EXPECT_EQ(text, QStringLiteral("墨帆 42"));
    // A library loaded now is relocated from its own table.
    QLibrary plugin(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/imageformats/libqjpeg"));
    EXPECT_TRUE(plugin.load()) << plugin.errorString().toStdString();
    // Unwinding reads its own tables, not these.
    EXPECT_THROW(throw std::runtime_error("after the release"), std::runtime_error);
    EXPECT_EQ(presentPages(ranges), 0u) << "nothing read the tables again";
}
