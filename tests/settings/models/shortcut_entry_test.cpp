// ShortcutEntry's value rule: equal when key and command are, hashed with the
// XOR of the two fields' hashes, so swapped twins collide without being equal.
#include "settings/models/shortcut_entry.h"
#include "settings/models/shortcuts_file.h"

#include <QSet>

#include <gtest/gtest.h>

#include <functional>
#include <unordered_set>
#include <vector>

using namespace mofan;

namespace {

TEST(ShortcutEntry, EqualOnlyWhenKeyAndCommandBothAre)
{
    const ShortcutEntry entry{"copy", "ctrl+c"};
    struct Case {
        const char* name;
        ShortcutEntry other;
        bool equal;
    };
    // The swapped row holds the same two strings in each other's fields, so a comparison resting
    // on the hash alone would call it equal.
    const std::vector<Case> cases = {
        {"same fields", {"copy", "ctrl+c"}, true},
        {"other key", {"paste", "ctrl+c"}, false},
        {"other command", {"copy", "ctrl+v"}, false},
        {"key and command swapped", {"ctrl+c", "copy"}, false},
        {"empty command", {"copy", ""}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(entry == c.other, c.equal) << c.name;
        EXPECT_EQ(valueEqual(entry, c.other), c.equal) << c.name;
        // A file with one entry has to follow that entry's equality, so comparing two files must
        // look into their lists and not only at their lengths.
        EXPECT_EQ(ShortcutsFile{{entry}} == ShortcutsFile{{c.other}}, c.equal) << c.name << ", inside a file";
    }
}

TEST(ShortcutEntry, SwappedTwinsHashAlikeYetStayApartInSets)
{
    const ShortcutEntry entry{"copy", "ctrl+c"};
    const ShortcutEntry twin{"ctrl+c", "copy"};
    // The same checks run on the free function, on the std::hash that std::unordered_set uses and
    // on the qHash that QSet finds.
    const std::vector<std::function<std::size_t(const ShortcutEntry&)>> hashes = {
        [](const ShortcutEntry& e) { return hashValue(e); },
        [](const ShortcutEntry& e) { return std::hash<ShortcutEntry>()(e); },
        [](const ShortcutEntry& e) { return static_cast<std::size_t>(qHash(e)); },
    };
    for (std::size_t i = 0; i < hashes.size(); ++i) {
        const auto& hash = hashes[i];
        EXPECT_EQ(hash(entry), hash(ShortcutEntry{"copy", "ctrl+c"})) << "hash " << i << ": equal entries";
        // XOR ignores order: hash(copy) ^ hash(ctrl+c) is the same number as hash(ctrl+c) ^
        // hash(copy).
        EXPECT_EQ(hash(entry), hash(twin)) << "hash " << i << ": swapped twins";
        // A value XORed with itself is 0, so "a" with "a" and "b" with "b" both end at the same
        // hash.
        EXPECT_EQ(hash(ShortcutEntry{"a", "a"}), hash(ShortcutEntry{"b", "b"}))
            << "hash " << i << ": equal fields cancel out";
        EXPECT_NE(hash(entry), hash(ShortcutEntry{"copy", "ctrl+v"})) << "hash " << i << ": another command";
    }

    // The twins share a hash, so operator== has to keep them apart, while the repeated entry is
    // dropped: three given, two kept.
    const std::unordered_set<ShortcutEntry> standard = {entry, twin, entry};
    EXPECT_EQ(standard.size(), 2u);
    const QSet<ShortcutEntry> qt = {entry, twin, twin};
    EXPECT_EQ(qt.size(), 2);
}

TEST(ShortcutEntry, PrintsItsFields)
{
    EXPECT_EQ(toString(ShortcutEntry{"copy", "ctrl+c"}), "ShortcutEntry(key: copy, command: ctrl+c)");
}

} // namespace
