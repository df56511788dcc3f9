// Renders the slash menu for a person to look at, in light and dark mode
// (MOFAN_SCREENSHOT_DIR, default "screenshots" under the working folder):
// the whole menu (its start and its end), the menu filtered by "ai", and the
// emoji picker it opens.
#include "editor/slash_menu/slash_menu_fixture.h"
#include "support/screenshots.h"

#include <QDir>

namespace mofan {
namespace {

const std::string kSlashShotDocument = test::blockJson("heading", test::insertJson("斜杠菜单"), R"(,"level":1)")
    + "," + test::paragraphJson("输入“/”打开插入菜单，继续输入可以筛选。") + "," + test::kSlashEmptyParagraph;

class SlashMenuScreenshots : public test::SlashMenuPageTest, public testing::WithParamInterface<Brightness> {
protected:
    QString mode() const { return GetParam() == Brightness::dark ? "dark" : "light"; }
    void save(const QString& name) const
    {
        QCoreApplication::sendPostedEvents();
        QApplication::processEvents();
        EXPECT_TRUE(frame->grab().save(QDir(test::screenshotDir()).filePath(name + "-" + mode() + ".png")));
    }
};

TEST_P(SlashMenuScreenshots, TheMenuFilteredAndTheEmojiPicker)
{
    openSlash(kSlashShotDocument, test::caretAt({2}, 0), true, {720, 560});
    setTheme(GetParam());
    typeKeys("/");
    ASSERT_TRUE(menu());
    save("slash-menu");
    // Its end, the emoji item highlighted.
    press(Qt::Key_Up);
    save("slash-menu-end");
    press(Qt::Key_Down);

    typeKeys("ai");
    ASSERT_TRUE(menu());
    save("slash-menu-ai");

    openSlash(kSlashShotDocument, test::caretAt({2}, 0), true, {720, 560});
    setTheme(GetParam());
    choose("/emoji");
    EmojiPickerMenu* picker = loadedPicker();
    ASSERT_TRUE(picker);
    // The smileys rather than the empty page of recent ones.
    picker->panel()->view()->tapTab(1);
    advance(400);
    save("slash-menu-emoji");
}

INSTANTIATE_TEST_SUITE_P(Modes, SlashMenuScreenshots, testing::Values(Brightness::light, Brightness::dark),
                         [](const auto& info) { return info.param == Brightness::dark ? "dark" : "light"; });

} // namespace
} // namespace mofan
