#pragma once
// Memory of processes as Linux shows it (/proc), for the memory benchmarks
// and the start-up driver: the processes below one, the resident and
// proportional memory of one, and the heap this process has in use. Plain
// C++ without Qt, so the driver can use it too.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <malloc.h>

namespace mofan::bench {

// The processes whose parent is `pid`, zombies left out.
inline std::vector<int> childrenOf(int pid)
{
    std::vector<int> children;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        if (name.empty() || !std::all_of(name.begin(), name.end(), ::isdigit))
            continue;
        std::ifstream stat(entry.path() / "stat");
        std::string text;
        std::getline(stat, text);
        // "pid (comm) state ppid ...": the name may hold spaces and brackets.
        const auto close = text.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream rest(text.substr(close + 2));
        char state = 0;
        int parent = 0;
        rest >> state >> parent;
        if (parent == pid && state != 'Z')
            children.push_back(std::stoi(name));
    }
    return children;
}

// Every process below `pid`, at any depth.
inline std::vector<int> descendantsOf(int pid)
{
    std::vector<int> all;
    std::vector<int> queue{pid};
    while (!queue.empty()) {
        const int next = queue.back();
        queue.pop_back();
        for (int child : childrenOf(next)) {
            all.push_back(child);
            queue.push_back(child);
        }
    }
    return all;
}

// Rss and Pss of one process in KiB; 0 for a process that is gone.
inline std::pair<long, long> memoryOf(int pid)
{
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    long rss = 0, pss = 0;
    std::string line;
    while (std::getline(rollup, line)) {
        std::istringstream fields(line);
        std::string key;
        long kib = 0;
        fields >> key >> kib;
        if (key == "Rss:")
            rss = kib;
        else if (key == "Pss:")
            pss = kib;
    }
    return {rss, pss};
}

// The heap this process has in use, in MiB, once the allocator has given
// back what it could.
inline double heapInUseMiB()
{
    ::malloc_trim(0);
    return static_cast<double>(::mallinfo2().uordblks) / (1024.0 * 1024.0);
}

} // namespace mofan::bench
