// Renders callouts and the emoji picker for a person to look at, light and
// dark: callouts on the tints and aligned, the picker on its RECENT page and
// while searching.
#include "editor/editor_page_fixture.h"

#include "core/storage/preferences_key_value_store.h"
#include "editor/callout/callout_block_component.h"
#include "editor/callout/emoji_icon_button.h"
#include "editor/emoji/emoji_picker.h"
#include "editor/emoji/emoji_store.h"
#include "kit/menu/text_action_button.h"
#include "kit/popover/anchored_popover.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/built_in_theme.h"
#include "support/screenshots.h"

#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>

namespace mofan {
namespace {

// The heading takes path {0}, so the callouts sit at {1} to {5}. The picker tests below open {1}
// and {2} by number, and a block put in before them would shift those paths.
const char* const kCalloutShotBlocks = R"(
{"type":"heading","data":{"level":2,"delta":[{"insert":"提示块"}]}},
{"type":"callout","data":{"icon":"📌","delta":[{"insert":"发布前记得检查标题和封面。"}]}},
{"type":"callout","data":{"icon":"💡","bgColor":"them_color_tint3","delta":[{"insert":"小技巧：","attributes":{"bold":true}},{"insert":"用第三种底色突出重点。"}]}},
{"type":"callout","data":{"icon":"🔥","bgColor":"them_color_tint6","align":"center","delta":[{"insert":"居中的提示"}]}},
{"type":"callout","data":{"icon":"✅","bgColor":"them_color_tint8","align":"right","delta":[{"insert":"靠右的提示"}]}},
{"type":"callout","data":{"icon":"","bgColor":"#fde2e2","delta":[{"insert":"没有表情的提示块，文字很长的时候会换行，一直排到提示块的末尾，而图标仍然停在第一行的旁边。"}]}}
)";

class CalloutScreenshots : public test::EditorPageTest, public testing::WithParamInterface<Brightness> {
protected:
    void SetUp() override
    {
        DocumentEditorPageOptions options;
        options.autoFocus = false;
        // The page gets the fixture's own store, so usage that a test writes there is what its
        // picker has to show.
        options.emojiStore = store;
        openPage(kCalloutShotBlocks, std::move(options), {760, 560});
        frame->setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), GetParam()));
        QCoreApplication::sendPostedEvents();
    }
    QString mode() const { return GetParam() == Brightness::dark ? "dark" : "light"; }
    void save(const QString& name)
    {
        // Time is moved on and posted events are delivered first, so that the grab shows the
        // finished state rather than one on the way to it.
        advance(400);
        QCoreApplication::sendPostedEvents();
        EXPECT_TRUE(frame->grab().toImage().save(QDir(test::screenshotDir()).filePath(name + "-" + mode() + ".png")));
    }
    // Clicks the icon of the callout at the path and waits until the emoji are loaded. Gives
    // nullptr when the block is no callout, no menu turns up or loading doesn't finish, so callers
    // assert before they use it.
    EmojiPickerMenu* openPicker(const Path& path)
    {
        auto* callout = qobject_cast<CalloutBlockComponent*>(component(path));
        if (!callout)
            return nullptr;
        TextActionButton* button = callout->iconButton()->button();
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        QWidget* panel = callout->iconButton()->popover()->panel();
        auto* menu = panel ? panel->findChild<EmojiPickerMenu*>() : nullptr;
        if (!menu || !test::pumpUntil([&] { return menu->panel()->isLoaded(); }))
            return nullptr;
        return menu;
    }

    // Must stay above the store, whose initialiser asks it for a file path: members are built in
    // the order of their declaration.
    QTemporaryDir dir;
    std::shared_ptr<KeyValueStore> store = std::make_shared<PreferencesKeyValueStore>(dir.filePath("prefs.json"));
};

TEST_P(CalloutScreenshots, CalloutsOnTints)
{
    save("callouts");
}

TEST_P(CalloutScreenshots, ThePickerOnRecent)
{
    // A few emoji picked before.
    QList<EmojiUsage> usage;
    for (const char* emoji : {"😀", "🐶", "🍇", "🔥", "💡", "✅", "📌", "🎉", "❤️"})
        usage.append(EmojiUsage{EmojiEntry{QStringLiteral("Picked"), QString::fromUtf8(emoji)}, 1});
    // Runs to its end before the picker opens, so that the nine emoji are stored by the time
    // RECENT is shown.
    test::runTask(storeEmojiUsage(store, usage));
    EmojiPickerMenu* menu = openPicker({1});
    ASSERT_TRUE(menu);
    save("emoji-picker-recent");
}

TEST_P(CalloutScreenshots, ThePickerSearching)
{
    EmojiPickerMenu* menu = openPicker({2});
    ASSERT_TRUE(menu);
    menu->panel()->view()->searchField()->setText(QStringLiteral("cat"));
    save("emoji-picker-search");
}

// Each test runs twice. mode() puts the brightness into the file name, so the runs don't overwrite
// each other: callouts-light.png and callouts-dark.png.
INSTANTIATE_TEST_SUITE_P(Modes, CalloutScreenshots, testing::Values(Brightness::light, Brightness::dark));

} // namespace
} // namespace mofan
