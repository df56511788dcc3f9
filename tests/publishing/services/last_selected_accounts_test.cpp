// The last confirmed account choice in the key-value store: its key by
// document type, its text in the map's order, and damaged texts read as
// nothing stored.
#include "publishing/services/last_selected_accounts.h"

#include "core/storage/preferences_key_value_store.h"
#include "support/async.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace mofan {
namespace {

// The match is exact and case-sensitive: "Article" and an empty type both fall back to the video
// key.
TEST(LastSelectedAccounts, AnArticleHasItsOwnKeyAndEveryOtherTypeTheVideos)
{
    EXPECT_EQ(lastSelectedAccountsKey("article"), "lastArticleSelectAccounts");
    for (const char* type : {"video", "", "Article", "note"})
        EXPECT_EQ(lastSelectedAccountsKey(QString::fromLatin1(type)), "lastVideoSelectAccounts") << type;
}

TEST(LastSelectedAccounts, TheTextKeepsThePlatformsInOrderAndOnlyAnObjectOfTextListsReadsBack)
{
    // The platforms are deliberately out of alphabetical order, so a map that sorts its keys would
    // change the text. A platform with no accounts is kept as an empty list.
    const SelectedAccounts chosen{{"zhihu", {"9", "2"}}, {"toutiao", {}}, {"baijiahao", {"5"}}};
    const QString text = selectedAccountsText(chosen);
    EXPECT_EQ(text, R"({"zhihu":["9","2"],"toutiao":[],"baijiahao":["5"]})");
    const std::optional<SelectedAccounts> read = selectedAccountsFromText(text);
    ASSERT_TRUE(read);
    EXPECT_EQ(selectedAccountsText(*read), text);
    // An empty object is a stored choice of nothing, which is different from std::nullopt, the
    // answer for unreadable text.
    EXPECT_EQ(selectedAccountsFromText("{}"), SelectedAccounts{});

    // One bad element rejects the whole text: in the last case the valid zhihu list is not
    // salvaged.
    for (const char* damaged : {"", "[]", "null", "\"zhihu\"", "{", R"({"zhihu":"1"})", R"({"zhihu":[1]})",
                                R"({"zhihu":["1"],"toutiao":[null]})"})
        EXPECT_EQ(selectedAccountsFromText(QString::fromUtf8(damaged)), std::nullopt) << damaged;
}

// Saving under "article" must leave the video choice unset, as the two keys are independent.
TEST(LastSelectedAccounts, SavedUnderTheTypesKeyAndLoadedFromIt)
{
    QTemporaryDir dir;
    auto store = std::make_shared<PreferencesKeyValueStore>(dir.filePath("prefs.json"));
    EXPECT_EQ(test::runTask(loadLastSelectedAccounts(store, "video")), std::nullopt) << "nothing stored yet";
    test::runTask(saveLastSelectedAccounts(store, "article", {{"zhihu", {"1"}}}));
    EXPECT_EQ(test::runTask(loadLastSelectedAccounts(store, "video")), std::nullopt);
    EXPECT_EQ(test::runTask(loadLastSelectedAccounts(store, "article")), (SelectedAccounts{{"zhihu", {"1"}}}));
    EXPECT_EQ(test::runTask(store->read("lastArticleSelectAccounts")).value(), R"({"zhihu":["1"]})");

    // Writes past the save function to plant damaged text. Loading it gives std::nullopt, as does
    // loading from a null store, so callers handle one "nothing stored" result.
    test::runTask(store->write("lastVideoSelectAccounts", "not json"));
    EXPECT_EQ(test::runTask(loadLastSelectedAccounts(store, "video")), std::nullopt);
    EXPECT_EQ(test::runTask(loadLastSelectedAccounts(nullptr, "video")), std::nullopt);
}

} // namespace
} // namespace mofan
