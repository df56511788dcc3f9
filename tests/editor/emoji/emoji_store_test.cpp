// The picker's data in the key-value store: the eight tables copied once and
// read from the store afterwards, the usage list and its counting, search.
#include "support/async.h"

#include "core/storage/preferences_key_value_store.h"
#include "editor/emoji/emoji_store.h"
#include "editor/emoji/emoji_tables.h"
#include "records/json.h"
#include "records/json_parse.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace mofan {
namespace {

// Each test has a preferences file of its own in a temporary directory. There are no widgets here:
// runTask() carries every store operation to its end, so the result can be read on the next line.
class EmojiStoreTest : public testing::Test {
protected:
    // A failed read gives a null string, equal to an empty one in comparisons.
    QString stored(const QString& key) const
    {
        const Result<QString> text = test::runTask(store->read(key));
        return text.isRight() ? text.value() : QString();
    }
    // Parses what is in the store now. Tests that walk the result rely on the object keeping the
    // order of its keys.
    Json storedJson(const QString& key) const { return parseJsonText(stored(key).toUtf8()); }

    QTemporaryDir dir;
    std::shared_ptr<KeyValueStore> store = std::make_shared<PreferencesKeyValueStore>(dir.filePath("prefs.json"));
};

// The literals are UTF-8, and an emoji takes several bytes, so both parts are decoded as UTF-8.
EmojiEntry emojiEntry(const char* name, const char* emoji)
{
    return EmojiEntry{QString::fromUtf8(name), QString::fromUtf8(emoji)};
}

// The first load fills an empty store from the built-in tables. The test compares the groups
// handed back with the stored JSON, row by row.
TEST_F(EmojiStoreTest, AFreshStoreGetsTheEightTablesInTableOrder)
{
    const EmojiPickerContent content = test::runTask(loadEmojiGroups(store));
    struct Table {
        const char* key;
        EmojiCategory category;
        int rows;
    };
    // Listed in the order the groups must come back; the key is the one each table is stored
    // under.
    const Table tables[] = {{"smileys", EmojiCategory::SMILEYS, 360}, {"animals", EmojiCategory::ANIMALS, 181},
                            {"foods", EmojiCategory::FOODS, 105},     {"activities", EmojiCategory::ACTIVITIES, 92},
                            {"travel", EmojiCategory::TRAVEL, 125},   {"objects", EmojiCategory::OBJECTS, 198},
                            {"symbols", EmojiCategory::SYMBOLS, 259}, {"flags", EmojiCategory::FLAGS, 265}};
    // The RECENT group is there even when nothing has been picked, followed by the eight
    // categories.
    ASSERT_EQ(content.groups.size(), 9);
    EXPECT_EQ(content.groups.front().category, EmojiCategory::RECENT);
    EXPECT_TRUE(content.groups.front().emoji.isEmpty());
    EXPECT_TRUE(content.usage.isEmpty());
    int total = 0;
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(tables[i].key);
        const Json json = storedJson(QString::fromLatin1(tables[i].key));
        // The size and the walk below make sense only for an object, so anything else ends the
        // test here.
        ASSERT_TRUE(json.is_object());
        // Object keys are unique, so the size equals the row count only if no name is repeated
        // within the table.
        EXPECT_EQ(static_cast<int>(json.size()), tables[i].rows);
        // Shifted by one because group 0 is RECENT: smileys are group 1 and flags group 8.
        const EmojiGroup& group = content.groups.at(i + 1);
        EXPECT_EQ(group.category, tables[i].category);
        ASSERT_EQ(group.emoji.size(), tables[i].rows);
        // The stored object keeps the table's order, name to emoji.
        int row = 0;
        for (const auto& [name, emoji] : json.items()) {
            EXPECT_EQ(QString::fromStdString(name), group.emoji.at(row).name);
            EXPECT_EQ(QString::fromStdString(emoji.get<std::string>()), group.emoji.at(row).emoji);
            ++row;
        }
        total += tables[i].rows;
    }
    // The sum of the expected counts above: 360 + 181 + 105 + 92 + 125 + 198 + 259 + 265. A
    // changed count in that list has to be carried over here as well.
    EXPECT_EQ(total, 1585);
    EXPECT_EQ(content.groups.at(1).emoji.front(), emojiEntry("Grinning Face", "😀"));
    EXPECT_EQ(content.groups.at(8).emoji.back(), emojiEntry("Flag: Zimbabwe", "🇿🇼"));
}

TEST_F(EmojiStoreTest, TheTablesFollowTheirRules)
{
    // The two first and the two last rows of a table, each as a pair of name and emoji. Pinning
    // both ends catches rows added, lost or moved there without repeating the whole table.
    struct Ends {
        EmojiCategory category;
        const char* first[2][2];
        const char* last[2][2];
    };
    const Ends ends[] = {
        {EmojiCategory::SMILEYS, {{"Grinning Face", "😀"}, {"Grinning Face With Big Eyes", "😃"}}, {{"Ring", "💍"}, {"Briefcase", "💼"}}},
        {EmojiCategory::ANIMALS, {{"Dog Face", "🐶"}, {"Cat Face", "🐱"}}, {{"Tanabata Tree", "🎋"}, {"Pine Decoration", "🎍"}}},
        {EmojiCategory::FOODS, {{"Grapes", "🍇"}, {"Melon", "🍈"}}, {{"Fork and Knife", "🍴"}, {"Spoon", "🥄"}}},
        {EmojiCategory::TRAVEL, {{"Person Rowing Boat", "🚣"}, {"Map of Japan", "🗾"}}, {{"Baggage Claim", "🛄"}, {"Left Luggage", "🛅"}}},
        {EmojiCategory::OBJECTS, {{"Love Letter", "💌"}, {"Hole", "🕳️"}}, {{"Moai", "🗿"}, {"Potable Water", "🚰"}}},
        {EmojiCategory::SYMBOLS, {{"Heart With Arrow", "💘"}, {"Heart With Ribbon", "💝"}}, {{"White Square Button", "🔳"}, {"Black Square Button", "🔲"}}},
        {EmojiCategory::FLAGS, {{"Chequered Flag", "🏁"}, {"Triangular Flag", "🚩"}}, {{"Flag: Zambia", "🇿🇲"}, {"Flag: Zimbabwe", "🇿🇼"}}},
    };
    for (const Ends& end : ends) {
        const auto table = builtInEmojiTable(end.category);
        SCOPED_TRACE(toString(end.category).toStdString());
        // With at least four rows the two ends do not overlap, and the unsigned size() - 2 below
        // cannot wrap around.
        ASSERT_GE(table.size(), 4u);
        for (int i = 0; i < 2; ++i) {
            EXPECT_STREQ(table[i].name, end.first[i][0]);
            EXPECT_STREQ(table[i].emoji, end.first[i][1]);
            // For 265 flags, i = 0 looks at row 263 and i = 1 at row 264, the last.
            EXPECT_STREQ(table[table.size() - 2 + i].name, end.last[i][0]);
            EXPECT_STREQ(table[table.size() - 2 + i].emoji, end.last[i][1]);
        }
    }
    // Not part of the list above; for this table only names are compared.
    const auto activities = builtInEmojiTable(EmojiCategory::ACTIVITIES);
    EXPECT_STREQ(activities[0].name, "Man in Suit Levitating");
    EXPECT_STREQ(activities[1].name, "Man Climbing");
    EXPECT_STREQ(activities[activities.size() - 1].name, "Bow and Arrow");

    for (const EmojiCategory category : kBuiltInEmojiCategories) {
        // A new set for each category, since a name has to be unique only within its own table.
        // The table is stored as an object keyed by name, so a repeated name would lose a row.
        QSet<QString> names;
        for (const EmojiTableRow& row : builtInEmojiTable(category)) {
            // Looked at as whole code points: the skin tones lie above U+FFFF, so a QString holds
            // each of them as two units and neither unit falls in the range.
            const QString emoji = QString::fromUtf8(row.emoji);
            // No skin tones (U+1F3FB to U+1F3FF).
            for (const char32_t c : emoji.toUcs4())
                EXPECT_FALSE(c >= 0x1F3FB && c <= 0x1F3FF) << row.name;
            EXPECT_FALSE(names.contains(QString::fromUtf8(row.name))) << row.name;
            names.insert(QString::fromUtf8(row.name));
        }
    }
    // These two are filled from the usage list and from a search, so they have no rows of their
    // own.
    EXPECT_TRUE(builtInEmojiTable(EmojiCategory::RECENT).empty());
    EXPECT_TRUE(builtInEmojiTable(EmojiCategory::SEARCH).empty());
}

TEST_F(EmojiStoreTest, AStoredCategoryIsReadFromTheStore)
{
    // Two rows that differ from the built-in table, so the result shows which source was used.
    test::runTask(store->write("foods", QStringLiteral(R"({"Only Cake":"🍰","Tea":"🍵"})")));
    const QList<EmojiEntry> foods =
        test::runTask(loadCategoryEmojis(store, builtInEmojiTable(EmojiCategory::FOODS), QStringLiteral("foods")));
    EXPECT_EQ(foods, (QList<EmojiEntry>{emojiEntry("Only Cake", "🍰"), emojiEntry("Tea", "🍵")}));
    // Reading leaves a valid text as it was; it is neither extended nor written anew from the
    // table.
    EXPECT_EQ(stored("foods"), QStringLiteral(R"({"Only Cake":"🍰","Tea":"🍵"})"));
}

TEST_F(EmojiStoreTest, AnUnreadableCategoryIsReplacedByItsTable)
{
    // Three ways to be unreadable: no JSON at all, JSON that is not an object, and an object whose
    // value is not a string.
    for (const char* text : {"not json", "[1,2]", R"({"Tea":1})"}) {
        SCOPED_TRACE(text);
        // Written anew on each round, because the load before has already replaced the bad text
        // with the table.
        test::runTask(store->write("flags", QString::fromUtf8(text)));
        const QList<EmojiEntry> flags =
            test::runTask(loadCategoryEmojis(store, builtInEmojiTable(EmojiCategory::FLAGS), QStringLiteral("flags")));
        EXPECT_EQ(flags.size(), 265);
        // The table is not only returned but also written back, so the next load finds a valid
        // text.
        EXPECT_EQ(storedJson("flags").size(), 265u);
    }
}

TEST_F(EmojiStoreTest, AnUnreadableUsageListReadsAsEmpty)
{
    // In turn: cut-off JSON, an object instead of an array, an entry without its emoji text, and a
    // counter that is a string instead of a number.
    for (const char* text : {"{", R"({"a":1})", R"([{"emoji":{"name":"A"},"counter":1}])", R"([{"emoji":{"name":"A","emoji":"a"},"counter":"2"}])"}) {
        SCOPED_TRACE(text);
        test::runTask(store->write("recent", QString::fromUtf8(text)));
        EXPECT_TRUE(test::runTask(loadEmojiUsage(store)).isEmpty());
    }
}

TEST_F(EmojiStoreTest, PicksAreCountedAndStored)
{
    const EmojiEntry a = emojiEntry("Grinning Face", "😀");
    const EmojiEntry b = emojiEntry("Dog Face", "🐶");
    // Each call runs to its end before the next starts, so the second one reads the list the first
    // has stored.
    test::runTask(recordEmojiUse(store, a));
    test::runTask(recordEmojiUse(store, b));
    // Both counts are 1, so the emoji picked first stays in front.
    EXPECT_EQ(stored("recent"), QStringLiteral(R"([{"emoji":{"name":"Grinning Face","emoji":"😀"},"counter":1},)"
                                               R"({"emoji":{"name":"Dog Face","emoji":"🐶"},"counter":1}])"));
    test::runTask(recordEmojiUse(store, a));
    EXPECT_EQ(stored("recent"), QStringLiteral(R"([{"emoji":{"name":"Grinning Face","emoji":"😀"},"counter":2},)"
                                               R"({"emoji":{"name":"Dog Face","emoji":"🐶"},"counter":1}])"));
    // Reading the stored text gives back the same entries, counts and order.
    EXPECT_EQ(test::runTask(loadEmojiUsage(store)), (QList<EmojiUsage>{{a, 2}, {b, 1}}));
}

TEST_F(EmojiStoreTest, CountingKeepsEqualCountsInOrderAndTheLimit)
{
    const EmojiEntry a = emojiEntry("A", "a");
    const EmojiEntry b = emojiEntry("B", "b");
    // Works on plain lists: it returns the new list and leaves storing to the caller, so the rules
    // can be checked here without a store.
    QList<EmojiUsage> usage = countEmojiUse({}, a);
    usage = countEmojiUse(usage, b);
    EXPECT_EQ(usage, (QList<EmojiUsage>{{a, 1}, {b, 1}}));
    usage = countEmojiUse(usage, b);
    // With 2 against 1, B moves ahead of A.
    EXPECT_EQ(usage, (QList<EmojiUsage>{{b, 2}, {a, 1}}));
    // The emoji text decides; the first stored name stays.
    usage = countEmojiUse(usage, emojiEntry("Other Name", "a"));
    // A catches up with B at 2 but does not pass it: a tie keeps the order from before, so only a
    // higher count moves an entry forward.
    EXPECT_EQ(usage, (QList<EmojiUsage>{{b, 2}, {a, 2}}));

    QList<EmojiUsage> full;
    // 28 entries with the same name but different emoji texts, "0" to "27". They count as
    // different because the text is the key.
    for (int i = 0; i < 28; ++i)
        full.append(EmojiUsage{emojiEntry("E", QString::number(i).toUtf8().constData()), 1});
    // At 28 entries the list is full: a new emoji is dropped and pushes no older one out, even
    // though all of them have a count of only 1.
    EXPECT_EQ(countEmojiUse(full, emojiEntry("New", "new")), full);
    test::runTask(storeEmojiUsage(store, full));
    const QString before = stored("recent");
    // The same limit holds on the way through the store.
    test::runTask(recordEmojiUse(store, emojiEntry("New", "new")));
    EXPECT_EQ(stored("recent"), before);
}

TEST_F(EmojiStoreTest, SearchMatchesNamesWithoutCase)
{
    // The store is fresh, so RECENT is empty and all hits come from the eight categories.
    const QList<EmojiGroup> groups = test::runTask(loadEmojiGroups(store)).groups;
    const QList<EmojiEntry> lower = searchEmojis(groups, QStringLiteral("face"));
    EXPECT_FALSE(lower.isEmpty());
    EXPECT_EQ(searchEmojis(groups, QStringLiteral("FACE")), lower);
    for (const EmojiEntry& entry : lower)
        EXPECT_TRUE(entry.name.contains(QStringLiteral("face"), Qt::CaseInsensitive)) << entry.name.toStdString();

    int withSpace = 0;
    for (const EmojiGroup& group : groups)
        withSpace += static_cast<int>(std::ranges::count_if(group.emoji, [](const EmojiEntry& e) { return e.name.contains(' '); }));
    // The space is searched as it stands, so the hits are exactly the names made of more than one
    // word.
    EXPECT_EQ(searchEmojis(groups, QStringLiteral(" ")).size(), withSpace);
    EXPECT_TRUE(searchEmojis(groups, QStringLiteral("😀")).isEmpty());
    // Every name contains the empty text, so this case needs its own answer: no query, no hits.
    EXPECT_TRUE(searchEmojis(groups, QString()).isEmpty());
    EXPECT_TRUE(searchEmojis(groups, QStringLiteral("zzzq")).isEmpty());

    // An emoji of the usage list is found there and again in its category.
    QList<EmojiGroup> withRecent = groups;
    // Only the copy is changed; the groups used above stay as loaded.
    withRecent.first().emoji = {emojiEntry("Dog Face", "🐶")};
    const QList<EmojiEntry> dogs = searchEmojis(withRecent, QStringLiteral("dog face"));
    // The hits follow the order of the groups, the one from RECENT first, and duplicates are kept.
    EXPECT_EQ(dogs, (QList<EmojiEntry>{emojiEntry("Dog Face", "🐶"), emojiEntry("Dog Face", "🐶")}));
}

} // namespace
} // namespace mofan
