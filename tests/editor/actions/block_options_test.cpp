// What each block type's option menu offers, the texts of its entries, the
// colour ids stored in documents and the colours they stand for in each
// theme, the alignment a block reads as, and how far a block selection of a
// whole block reaches.
#include "support/editor_fixtures.h"

#include "editor/actions/block_options.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/built_in_theme.h"
#include "kit/theme/theme_color_set.h"
#include "platform/editor/state/editor_state.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace mofan {
namespace {

using BlockOptionEntryList = std::vector<OptionAction>;

// Checks the lookups behind the option menus, mostly by calling them directly and comparing with
// tables of expected values. This function builds the light and dark palettes once, on first use,
// and hands out references, so the colour tests compare against the same palette they pass in. The
// alignment and selection tests build a small document from JSON and read it through an editor
// state.
const AppThemeColors& blockOptionsColors(bool dark)
{
    static const AppThemeColors light = AppThemeColors::fromColorSet(BuiltInTheme::defaultTheme().lightColors);
    static const AppThemeColors night = AppThemeColors::fromColorSet(BuiltInTheme::defaultTheme().darkColors);
    return dark ? night : light;
}

TEST(BlockOptionEntries, EachBlockTypeOffersItsEntries)
{
    // The lists are compared as vectors, so the order of the entries counts as well as their
    // presence, and the separating line is an entry of its own.
    const BlockOptionEntryList textual{OptionAction::delete_, OptionAction::duplicate, OptionAction::divider,
                                       OptionAction::color};
    const BlockOptionEntryList image{OptionAction::delete_, OptionAction::duplicate, OptionAction::divider,
                                     OptionAction::align};
    const BlockOptionEntryList plain{OptionAction::delete_, OptionAction::duplicate};
    // The block type divider is unrelated to the entry OptionAction::divider: such a block offers
    // just delete and duplicate, with no line between them.
    const std::vector<std::pair<const char*, BlockOptionEntryList>> cases = {
        {"paragraph", textual},      {"heading", textual},     {"bulleted_list", textual}, {"numbered_list", textual},
        {"quote", textual},          {"todo_list", textual},   {"callout", textual},       {"image", image},
        {"code", plain},             {"table", plain},         {"table/cell", plain},      {"divider", plain},
        {"ai_assistant", plain},     {"ai_image_generator", plain},
    };
    for (const auto& [type, entries] : cases)
        EXPECT_EQ(blockOptionActions(QString::fromLatin1(type)), entries) << type;
    EXPECT_FALSE(blockTypeHasActions(QStringLiteral("page")));
    EXPECT_TRUE(blockTypeHasActions(QStringLiteral("paragraph")));
}

TEST(BlockOptionEntries, TheDividerHasNoLabel)
{
    try {
        // The line between entries has no text, so asking for its label must throw. Reaching FAIL
        // means that nothing was thrown.
        optionActionLabel(OptionAction::divider);
        FAIL() << "no error";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "Divider does not have description");
    }
    EXPECT_EQ(optionActionIcon(OptionAction::delete_), "assets/icons/16x/delete.svg");
    EXPECT_EQ(optionActionIcon(OptionAction::duplicate), "assets/icons/16x/copy.svg");
    EXPECT_EQ(optionActionIcon(OptionAction::color), "assets/icons/24x/color_format.svg");
    EXPECT_EQ(alignOptionIcon(OptionAlignType::right), "assets/icons/16x/align_right.svg");
    EXPECT_EQ(tableOptionIcon(TableOptionAction::clear), "assets/icons/16x/close.svg");
}

TEST(BlockColorIds, StoredIdsFollowTheTheme)
{
    const auto paragraph = Node::paragraph();
    const auto callout = Node::create(QStringLiteral("callout"));
    // An id is resolved against the palette passed in, so the same stored text must give each
    // theme's own colour.
    for (const bool dark : {false, true}) {
        const AppThemeColors& colors = blockOptionsColors(dark);
        EXPECT_EQ(resolveColorId(colors, *paragraph, QStringLiteral("them_color_tint3")), colors.tint3) << dark;
        EXPECT_EQ(resolveColorId(colors, *paragraph, QStringLiteral("them_color_tint9")), colors.tint9) << dark;
        // The default id depends on the block: a callout gets hoverBG3, while a paragraph gets
        // fully transparent black, which is a colour and not the same as no result.
        EXPECT_EQ(resolveColorId(colors, *callout, QStringLiteral("theme_default_color")), colors.hoverBG3) << dark;
        EXPECT_EQ(resolveColorId(colors, *paragraph, QStringLiteral("theme_default_color")), QColor(0, 0, 0, 0))
            << dark;
        EXPECT_EQ(resolveColorId(colors, *paragraph, QLatin1String(kTableCellDefaultColorId)), colors.surface)
            << dark;
        // Only the ids, exactly as stored.
        for (const char* other : {"theme_color_tint3", "them_color_tint10", "#ff0000", ""})
            EXPECT_EQ(resolveColorId(colors, *paragraph, QString::fromLatin1(other)), std::nullopt) << other;
    }
    // The two themes must differ in this tint, or the loop above couldn't notice a colour taken
    // from the wrong palette.
    EXPECT_NE(blockOptionsColors(false).tint3, blockOptionsColors(true).tint3);
    EXPECT_EQ(tintId(FlowyTint::tint3), "them_color_tint3");
}

TEST(BlockColorIds, AColourTextReadsAsItsColour)
{
    const auto paragraph = Node::paragraph();
    const AppThemeColors& colors = blockOptionsColors(false);
    // Unlike resolveColorId, this reader also takes colour texts. QColor::name() gives #rrggbb
    // without alpha, so the round trip holds for an opaque tint. Text that is neither an id nor a
    // colour gives no result.
    EXPECT_EQ(storedColorValue(colors, *paragraph, colors.tint1.name()), colors.tint1);
    EXPECT_EQ(storedColorValue(colors, *paragraph, QStringLiteral("them_color_tint2")), colors.tint2);
    EXPECT_EQ(storedColorValue(colors, *paragraph, QStringLiteral("no colour")), std::nullopt);
}

TEST(BlockAlignment, TheSelectedBlockReadsAsLeftCenterOrRight)
{
    // The first member is spliced into the block's data as further JSON. Center is also the answer
    // for a value other than the three, such as justify, and for a block without the key.
    const std::vector<std::pair<std::string, OptionAlignType>> cases = {
        {R"(,"align":"left")", OptionAlignType::left},     {R"(,"align":"right")", OptionAlignType::right},
        {R"(,"align":"center")", OptionAlignType::center}, {R"(,"align":"justify")", OptionAlignType::center},
        {"", OptionAlignType::center},
    };
    for (const auto& [more, expected] : cases) {
        auto state = test::editorWith(test::blockJson("paragraph", "", more), test::caretAt({0}, 0));
        EXPECT_EQ(currentBlockAlign(*state), expected) << more;
        // Without a selection there is no block to read, so even the block stored as left now
        // reads as center.
        state->setSelection(std::nullopt);
        EXPECT_EQ(currentBlockAlign(*state), OptionAlignType::center);
        EXPECT_EQ(selectedBlock(*state), nullptr);
    }
}

TEST(BlockSelection, AWholeBlockEndsAtTheEndOfItsDeepestLastChild)
{
    // Block {0} holds first and second, and second holds deepest. Following the last child down
    // gives {0,1}, then {0,1,0}, whose text has 7 characters, hence offset 7.
    auto state = test::editorWith(test::blockJson(
        "bulleted_list", test::insertJson("top"), "",
        test::paragraphJson("first") + ","
            + test::blockJson("bulleted_list", test::insertJson("second"), "", test::paragraphJson("deepest")))
                                  + "," + R"({"type":"divider"})");
    EXPECT_EQ(blockSelectionEnd(*state->getNodeAtPath({0})), (Position{{0, 1, 0}, 7}));
    // The divider has neither children nor text, so its selection ends on itself at offset 0.
    EXPECT_EQ(blockSelectionEnd(*state->getNodeAtPath({1})), (Position{{1}, 0}));
}

} // namespace
} // namespace mofan
