// Renders the file compare page at the start, while comparing, after a
// failure, with the diff panes and with the rendered originals, light and
// dark, to PNG files for a person to look at (MOFAN_SCREENSHOT_DIR, default
// "screenshots").
#include "file_compare/views/diff_comparison_page_env.h"

#include "file_compare/views/comparison_status_views.h"
#include "file_compare/views/diff_panes_view.h"
#include "file_compare/views/original_text_view.h"

#include <QDir>

namespace mofan {
namespace {

using test::comparedFile;

// The brightness parameter goes both to the page's theme and to the file names, so the two runs
// write separate sets of five pictures.
class DiffComparisonPageScreenshots : public test::DiffComparisonPageEnv,
                                      public testing::WithParamInterface<Brightness> {
protected:
    // Pending events run first so that a view put in place just before is laid out when the frame
    // is grabbed. In light mode, "start" becomes "diff-comparison-start-light.png". A picture that
    // can't be written is reported, and the remaining states are still rendered.
    void save(const QString& name)
    {
        test::processPendingEvents();
        const QString mode = GetParam() == Brightness::dark ? "dark" : "light";
        EXPECT_TRUE(frame->grab().toImage().save(
            QDir(test::screenshotDir()).filePath("diff-comparison-" + name + "-" + mode + ".png")));
    }

    Ref<DiffFileInfo> first = comparedFile(
        QStringLiteral("第一版草稿.md"),
        QStringLiteral("# 人工智能如何改变内容创作\n\n内容创作正在经历一场**深刻的变革**。\n\n"
                       "## 三个变化\n\n- 选题更快\n- 初稿更快\n- 校对更快\n\n"
                       "> 工具只是工具，判断仍属于作者。\n\n| 环节 | 以前 | 现在 |\n|---|---|---|\n"
                       "| 选题 | 2 小时 | 20 分钟 |\n| 初稿 | 1 天 | 2 小时 |\n\n"
                       "```\nprint(\"你好\")\n```\n\n更多见[官网](https://example.com)。\n"));
    // Differs from the first draft in several ways the panes have to show: changed emphasis, a
    // changed heading, an added list item, one table cell (20 against 15 minutes), and a rule with
    // inline code in place of the code block and link.
    Ref<DiffFileInfo> second = comparedFile(
        QStringLiteral("第二版草稿.md"),
        QStringLiteral("# 人工智能如何改变内容创作\n\n内容创作正在经历一场*前所未有*的变革。\n\n"
                       "## 四个变化\n\n- 选题更快\n- 初稿更快\n- 配图更快\n- 校对更快\n\n"
                       "> 工具只是工具，判断仍属于作者。\n\n| 环节 | 以前 | 现在 |\n|---|---|---|\n"
                       "| 选题 | 2 小时 | 15 分钟 |\n| 初稿 | 1 天 | 2 小时 |\n\n---\n\n行内 `code` 示例。\n"));

    // With no diff function given, the page still reaches its diff panes, which the "panes" state
    // below relies on.
    DiffComparisonParams pair(DiffComparisonController::LineDiffFunction lineDiff = {}) const
    {
        DiffComparisonParams params;
        params.files = {first, second};
        params.initialLeftFile = first;
        params.initialRightFile = second;
        params.lineDiff = std::move(lineDiff);
        return params;
    }
};

TEST_P(DiffComparisonPageScreenshots, PageStates)
{
    DiffComparisonParams none;
    none.files = {first, second};
    openPage(none, GetParam());
    save("start");

    // The function handed to the page keeps a pointer to this object, so it has to stay alive
    // while that page can still ask for a diff.
    test::HeldLineDiffs held;
    openPage(pair(held.function()), GetParam());
    // The comparison starts after the first frame; once that has ended, the held diff keeps the
    // progress view in place for the picture.
    endFrame();
    ASSERT_TRUE(shown<ComparingView>());
    save("comparing");
    held.release(0);

    openPage(pair([](QString left, QString) {
                 // A message that isn't null makes the helper throw, and that is what brings up
                 // the failure view.
                 return test::failingLineDiff(left, QStringLiteral("比较超出了内存限制"));
             }),
             GetParam());
    ASSERT_TRUE(test::pumpUntil([this] { return shown<ComparisonFailedView>() != nullptr; }));
    save("failed");

    openPage(pair(), GetParam());
    ASSERT_TRUE(test::pumpUntil([this] { return shown<DiffPanesView>() != nullptr; }));
    save("panes");
    page->controller().toggleRenderedView();
    // The fade runs on the fake clock, so it has to be moved on by the full duration or the
    // picture would catch the views half faded.
    advance(DiffViewToggle::kFadeMs);
    ASSERT_TRUE(shown<OriginalTextView>());
    save("original-text");
}

INSTANTIATE_TEST_SUITE_P(Modes, DiffComparisonPageScreenshots, testing::Values(Brightness::light, Brightness::dark));

} // namespace
} // namespace mofan
