// Renders code blocks for a person to look at, light and dark: python, JSON
// and a block without a language (detected as Go), and the language list
// open.
#include "editor/editor_page_fixture.h"

#include "editor/code/code_block_component.h"
#include "editor/code/code_language_menu.h"
#include "kit/menu/text_action_button.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/built_in_theme.h"
#include "support/screenshots.h"

#include <QDir>

namespace mofan {
namespace {

// Opens one page holding a heading and three code blocks, switches it to the brightness given as
// test parameter, and saves an image of the window. SetUp runs before each test body, which
// selects some code or opens the language list and then calls save(). The images are not compared
// with anything: a test fails if a step before the picture fails or the file cannot be written.
const char* const kCodeShotBlocks = R"(
{"type":"heading","data":{"level":2,"delta":[{"insert":"代码块"}]}},
{"type":"code","data":{"language":"python","delta":[{"insert":"@dataclass\nclass Point:\n    x: int = 0\n\ndef greet(name, times=2):\n    # 打招呼\n    for _ in range(times):\n        print(f\"你好, {name}!\")\n    return None\n"}]}},
{"type":"code","data":{"language":"json","delta":[{"insert":"{\n  \"name\": \"墨帆\",\n  \"version\": 3,\n  \"ok\": true,\n  \"tags\": [\"editor\", null]\n}"}]}},
{"type":"code","data":{"delta":[{"insert":"package main\n\nimport \"fmt\"\n\nfunc main() {\n\tcount := 42 // 自动识别\n\tfmt.Println(\"hello\", count)\n}"}]}}
)";

class CodeBlockScreenshots : public test::EditorPageTest, public testing::WithParamInterface<Brightness> {
protected:
    void SetUp() override
    {
        DocumentEditorPageOptions options;
        options.autoFocus = false;
        openPage(kCodeShotBlocks, std::move(options), {760, 900});
        frame->setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), GetParam()));
        // The theme change may post events to the widgets; they are delivered here, before a test
        // touches the page.
        QCoreApplication::sendPostedEvents();
    }
    QString mode() const { return GetParam() == Brightness::dark ? "dark" : "light"; }
    void save(const QString& name)
    {
        // Time is moved on first so that a popover or other timed change has settled in the
        // picture.
        advance(400);
        QCoreApplication::sendPostedEvents();
        // The mode is part of the file name, so the light and dark runs do not overwrite each
        // other.
        EXPECT_TRUE(frame->grab().toImage().save(QDir(test::screenshotDir()).filePath(name + "-" + mode() + ".png")));
    }
};

// "@dataclass" and its line feed take 11 characters and "class Point:" with its own 13, so 11 to
// 24 selects exactly the second line.
TEST_P(CodeBlockScreenshots, PythonJsonAndAutomatic)
{
    // A selection over part of the python block shows its colour.
    state->updateSelectionWithReason(Selection{Position{Path{1}, 11}, Position{Path{1}, 24}});
    save("code-blocks");
}

TEST_P(CodeBlockScreenshots, TheLanguageListOpen)
{
    // Path 2 is the JSON block: the heading is 0 and the python block 1.
    auto* code = qobject_cast<CodeBlockComponent*>(component({2}));
    ASSERT_TRUE(code);
    TextActionButton* button = code->languageSelector()->button();
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    ASSERT_FALSE(code->languageSelector()->rows().isEmpty());
    save("code-language-list");
}

INSTANTIATE_TEST_SUITE_P(Modes, CodeBlockScreenshots, testing::Values(Brightness::light, Brightness::dark));

} // namespace
} // namespace mofan
