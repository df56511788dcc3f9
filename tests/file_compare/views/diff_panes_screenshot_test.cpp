// Renders the diff panes, light and dark, to PNG files for a person to look
// at (MOFAN_SCREENSHOT_DIR, default "screenshots"): additions and removals,
// a long wrapped line, both panes scrolled together, placeholder rows of the
// shorter file and of a file that begins with a line break, and the empty
// comparison.
#include "file_compare/views/diff_panes_env.h"

#include "support/fake_app_clock.h"

#include <QDir>
#include <QScrollBar>

namespace mofan {
namespace {

class DiffPanesScreenshots : public test::FakeAppClock, public test::DiffPanesEnv, public testing::WithParamInterface<Brightness> {
protected:
    void save(const QString& name)
    {
        QCoreApplication::processEvents();
        const QString mode = GetParam() == Brightness::dark ? "dark" : "light";
        EXPECT_TRUE(frame->grab().toImage().save(
            QDir(test::screenshotDir()).filePath("diff-panes-" + name + "-" + mode + ".png")));
    }
};

TEST_P(DiffPanesScreenshots, Comparisons)
{
    const QString left = QStringLiteral(
        "# 人工智能如何改变内容创作\n"
        "\n"
        "过去一年，越来越多的作者开始使用 AI 工具。\n"
        "它们可以帮助整理思路、润色文字。\n"
        "但原创的观点仍然来自作者本人。\n"
        "## 结语\n"
        "工具只是工具。\n");
    const QString right = QStringLiteral(
        "# 人工智能如何改变内容创作与发布\n"
        "\n"
        "过去两年，越来越多的作者开始使用 AI 写作工具。\n"
        "它们可以帮助整理思路、润色文字，甚至生成配图，让一篇文章从构思到发布的时间缩短一半以上；"
        "与此同时，读者也越来越在意内容背后是否有真实的经验与判断，这是一行很长的文字，用来看它如何折行。\n"
        "## 结语\n"
        "工具只是工具，判断仍属于作者。\n"
        "\n"
        "参考资料：墨帆写作指南\n"
        "附录：常见问题\n");
    makePanes(left, right, GetParam());
    save("changes");
    // Scrolled: the right pane follows, rows pass under the header's shadow.
    makePanes(left, right, GetParam(), QSize(1100, 400));
    view->leftRows()->verticalScrollBar()->setValue(130);
    save("scrolled");

    makePanes(QStringLiteral("\n第二行\n第三行\n"), QStringLiteral("第一行\n第二行\n第三行\n第四行\n第五行"),
              GetParam(), QSize(1100, 520));
    save("placeholders");

    makePanes(QString(), QString(), GetParam(), QSize(1100, 360));
    save("empty");
}

INSTANTIATE_TEST_SUITE_P(Modes, DiffPanesScreenshots, testing::Values(Brightness::light, Brightness::dark));

} // namespace
} // namespace mofan
