// The picker's values: printed forms, equality and hash of the configuration,
// the category icons.
#include "editor/emoji/emoji_models.h"
#include "records/json.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace mofan {
namespace {

// The JSON is compared as dumped text, so the order of the keys counts, as does the emoji being
// written as itself and not as an escape.
TEST(EmojiModels, EntryAndUsageForms)
{
    const EmojiEntry entry{QStringLiteral("Grinning Face"), QStringLiteral("😀")};
    EXPECT_EQ(toString(entry), QStringLiteral("Name: Grinning Face, Emoji: 😀"));
    EXPECT_EQ(entry.toJson().dump(), R"({"name":"Grinning Face","emoji":"😀"})");
    const EmojiUsage usage{entry, 2};
    EXPECT_EQ(usage.toJson().dump(), R"({"emoji":{"name":"Grinning Face","emoji":"😀"},"counter":2})");
    // Reading back what was written has to give an equal value, including the nested entry and the
    // counter.
    EXPECT_EQ(EmojiUsage::fromJson(usage.toJson()), usage);
    EXPECT_EQ(toString(EmojiCategory::RECENT), QStringLiteral("EmojiCategory.RECENT"));
    EXPECT_EQ(toString(ButtonMode::MATERIAL), QStringLiteral("ButtonMode.MATERIAL"));
}

// Field names are matched letter for letter, including the spelling "serach", so renaming one in
// the printed form breaks this test.
TEST(EmojiModels, TheConfigurationPrintsEveryFieldInOrder)
{
    const QString printed = toString(EmojiPickerConfig{});
    EXPECT_TRUE(printed.startsWith(QStringLiteral("EmojiPickerConfig(emojiNumberPerRow: 7, emojiSizeMax: 32.0, ")))
        << printed.toStdString();
    // An entry with a colon also pins the printed value; a bare name pins only that the field is
    // there and in its place. The last entry includes the closing bracket.
    const char* fields[] = {"emojiNumberPerRow",
                            "emojiSizeMax",
                            "verticalSpacing",
                            "horizontalSpacing",
                            "initCategory: EmojiCategory.RECENT",
                            "bgColor",
                            "categoryIconColor",
                            "selectedCategoryIconColor",
                            "selectedCategoryIconBackgroundColor",
                            "progressIndicatorColor",
                            "backspaceColor",
                            "showRecentsTab: true",
                            "recentsLimit: 28",
                            "searchHintText",
                            "serachHintTextStyle",
                            "serachBarEnableBorder",
                            "serachBarFocusedBorder",
                            "noRecentsText",
                            "noRecentsStyle",
                            "noEmojiFoundText",
                            "scrollBarHandleColor",
                            "tabIndicatorAnimDuration",
                            "emojiCategoryIcons",
                            "buttonMode: ButtonMode.MATERIAL)"};
    qsizetype at = 0;
    for (const char* field : fields) {
        // Bare names get a colon added, so that they match a field's label. The search starts at
        // the previous match, which is what makes the order count.
        const qsizetype found = printed.indexOf(QString::fromLatin1(field) + (QByteArray(field).contains(':') ? "" : ":"), at);
        // A field that is missing or comes too early gives -1, which is below any position.
        EXPECT_GE(found, at) << field;
        // After a miss the position stays where it was, so the remaining fields are still checked
        // in order.
        at = std::max(at, found);
    }
    EXPECT_TRUE(printed.endsWith(QStringLiteral("buttonMode: ButtonMode.MATERIAL)")));
}

TEST(EmojiModels, EqualityAndHashCoverEveryField)
{
    // Equal values must have equal hashes, or a hashed container would not find a configuration
    // again.
    const EmojiPickerConfig base;
    EXPECT_EQ(base, EmojiPickerConfig{});
    EXPECT_EQ(std::hash<EmojiPickerConfig>()(base), std::hash<EmojiPickerConfig>()(EmojiPickerConfig{}));
    // Each change touches one field, or one member of a nested style, border or icon set, and must
    // pick a value that differs from the default, or the comparison below fails. A field added to
    // the configuration needs its own line here to be covered.
    const std::vector<std::function<void(EmojiPickerConfig&)>> changes = {
        [](EmojiPickerConfig& c) { c.emojiNumberPerRow = 8; },
        [](EmojiPickerConfig& c) { c.emojiSizeMax = 30; },
        [](EmojiPickerConfig& c) { c.verticalSpacing = 1; },
        [](EmojiPickerConfig& c) { c.horizontalSpacing = 1; },
        [](EmojiPickerConfig& c) { c.initCategory = EmojiCategory::FLAGS; },
        [](EmojiPickerConfig& c) { c.bgColor = Qt::red; },
        [](EmojiPickerConfig& c) { c.categoryIconColor = Qt::red; },
        [](EmojiPickerConfig& c) { c.selectedCategoryIconColor = Qt::red; },
        [](EmojiPickerConfig& c) { c.selectedCategoryIconBackgroundColor = Qt::red; },
        [](EmojiPickerConfig& c) { c.progressIndicatorColor = Qt::red; },
        [](EmojiPickerConfig& c) { c.backspaceColor = Qt::red; },
        [](EmojiPickerConfig& c) { c.showRecentsTab = false; },
        [](EmojiPickerConfig& c) { c.recentsLimit = 10; },
        [](EmojiPickerConfig& c) { c.searchHintText = QStringLiteral("x"); },
        [](EmojiPickerConfig& c) { c.serachHintTextStyle.fontSize = 20; },
        [](EmojiPickerConfig& c) { c.serachBarEnableBorder.width = 2; },
        [](EmojiPickerConfig& c) { c.serachBarFocusedBorder.color = Qt::red; },
        [](EmojiPickerConfig& c) { c.noRecentsText = QStringLiteral("x"); },
        [](EmojiPickerConfig& c) { c.noRecentsStyle.fontWeight = 700; },
        [](EmojiPickerConfig& c) { c.noEmojiFoundText = QStringLiteral("x"); },
        [](EmojiPickerConfig& c) { c.scrollBarHandleColor = Qt::red; },
        [](EmojiPickerConfig& c) { c.tabIndicatorAnimDuration = std::chrono::milliseconds(200); },
        [](EmojiPickerConfig& c) { c.emojiCategoryIcons.flagIcon = 1; },
    };
    // Every round starts from a fresh default, so exactly one change separates the two values. The
    // lambdas have no names, hence the index in the message.
    for (std::size_t i = 0; i < changes.size(); ++i) {
        EmojiPickerConfig changed;
        changes[i](changed);
        EXPECT_NE(changed, base) << i;
        // A hash may collide in general, so this asks more than a hash must give: a failure means
        // that the field is left out of the hash or that the chosen value happens to collide.
        EXPECT_NE(std::hash<EmojiPickerConfig>()(changed), std::hash<EmojiPickerConfig>()(base)) << i;
    }
}

TEST(EmojiModels, SizeInThePopupAndCategoryIcons)
{
    const EmojiPickerConfig config;
    EXPECT_EQ(config.emojiNumberPerRow, 7);
    // A width of 300 over 7 columns gives about 42.9, so the maximum of 32 applies; 140 over 7
    // gives 20, which is below it and is used as it is.
    EXPECT_DOUBLE_EQ(config.emojiSizeFor(300), 32.0);
    EXPECT_DOUBLE_EQ(config.emojiSizeFor(140), 20.0);
    EXPECT_EQ(categoryIcon(config.emojiCategoryIcons, EmojiCategory::SEARCH), 0xE567);
    EXPECT_EQ(categoryIcon(config.emojiCategoryIcons, EmojiCategory::RECENT), 0xE03A);
    EXPECT_EQ(categoryIcon(config.emojiCategoryIcons, EmojiCategory::FLAGS), 0xE28E);
    // The value 42 stands for a category outside the known ones, which must throw and not return
    // some default icon.
    try {
        categoryIcon(config.emojiCategoryIcons, static_cast<EmojiCategory>(42));
        // Reached only when nothing was thrown; without it the test would pass silently in that
        // case.
        FAIL() << "no failure";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "Unsupported EmojiCategory");
    }
}

} // namespace
} // namespace mofan
