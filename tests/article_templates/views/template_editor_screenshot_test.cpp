// Renders the template editor with sections and key points, the icon grid,
// the key-point dialog, the extraction dialog and the progress overlay over
// it to PNG files in light and dark mode for a person to look at
// (MOFAN_SCREENSHOT_DIR, default "screenshots" under the working folder).
#include "article_templates/views/template_editor_view_env.h"

#include "article_templates/services/template_extraction_service.h"
#include "article_templates/views/key_point_edit_dialog.h"
#include "article_templates/views/template_extraction_dialog.h"
#include "article_templates/views/template_icon_picker.h"
#include "article_templates/views/template_section_editor.h"

#include "kit/buttons/general_button.h"
#include "kit/feedback/generation_progress_overlay.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/built_in_theme.h"

#include <QDir>
#include <QScrollArea>

using namespace mofan;
using namespace mofan::test;

namespace {

// A template of three sections, the first with key points that carry keywords.
Ref<ArticleTemplate> screenshotTemplate()
{
    // Starts from the shared fixture and overwrites only what the pictures should show.
    Json t = templateJson("t1", "深度评测");
    t["description"] = "适合数码产品的深度评测文章，从外观到体验层层展开";
    t["icon"] = "🔍";
    Json sections = Json::array();
    const std::vector<std::tuple<std::string, std::string, std::string>> rows{
        {"引言", "用一个真实的使用场景引出产品", "上周出差，我带上了这台新笔记本……"},
        {"外观与做工", "描述材质、重量与细节", ""},
        {"总结", "给出购买建议和适合人群", ""}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& [title, description, example] = rows[i];
        Json points = Json::array();
        if (i == 0) {
            // keywords is a string that itself contains a JSON array, hence the escaped quotes.
            // The second point carries an empty array, so the picture shows chips with and without
            // keywords.
            points.push_back(Json{{"id", "p1"},
                                  {"title", "场景代入"},
                                  {"description", "从读者熟悉的场景写起"},
                                  {"keywords", "[\"出差\",\"通勤\"]"}});
            points.push_back(Json{{"id", "p2"}, {"title", "提出问题"}, {"description", "点明读者的痛点"},
                                  {"keywords", "[]"}});
        }
        if (i == 1)
            points.push_back(Json{{"id", "p3"}, {"title", "材质"}, {"description", "金属还是塑料"},
                                  {"keywords", "[\"铝合金\"]"}});
        Json section{{"id", "s" + std::to_string(i)}, {"title", title}, {"description", description},
                     {"points", points}, {"sort_order", i}};
        // A section without example text leaves the key out, so its example is absent rather than
        // an empty string.
        if (!example.empty())
            section["example"] = example;
        sections.push_back(section);
    }
    t["sections"] = sections;
    return makeRef<ArticleTemplate>(articleTemplateFromJson(t));
}

class TemplateEditorScreenshots : public TemplateEditorViewEnv, public testing::WithParamInterface<Brightness> {
protected:
    void SetUp() override
    {
        // The base SetUp() creates the window, so the theme can only be set after it; it is set
        // before a test opens a dialog, so the dialogs are built under it.
        TemplateEditorViewEnv::SetUp();
        window_->setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), GetParam()));
        processPendingEvents();
    }
    // Moves the fake clock by 400 ms in four steps, running pending events after each, so that
    // work started in one step can go on in the next.
    void settle()
    {
        for (int i = 0; i < 4; ++i)
            advance(100);
    }
    void save(const QString& name)
    {
        settle();
        const QString mode = GetParam() == Brightness::dark ? "dark" : "light";
        // Grabs the whole window, not just the dialog. In dark mode the name template-editor
        // becomes template-editor-dark.png; a file that cannot be written fails the test.
        EXPECT_TRUE(window_->grab().save(QDir(screenshotDir()).filePath(name + "-" + mode + ".png")));
    }
};

} // namespace

TEST_P(TemplateEditorScreenshots, EditorIconGridAndKeyPointDialog)
{
    open(screenshotTemplate());
    save("template-editor");
    // Further down: the key points of the first section and the next sections.
    auto* scroll = editor_->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    // With margins of zero the area scrolls only as far as the second card needs.
    scroll->ensureWidgetVisible(editor_->sectionEditors().at(1), 0, 0);
    save("template-editor-sections");
    click(editor_->iconBox());
    save("template-icon-grid");
}

TEST_P(TemplateEditorScreenshots, KeyPointDialog)
{
    open(screenshotTemplate());
    const QList<TemplateSectionEditor*> cards = editor_->sectionEditors();
    ASSERT_FALSE(cards.isEmpty());
    // The first chip belongs to a point with two keywords, so the dialog is pictured with its
    // keyword chips filled.
    click(cards.first()->keyPointChips().first());
    ASSERT_NE(dialog<KeyPointEditDialog>(), nullptr);
    save("template-key-point");
}

TEST_P(TemplateEditorScreenshots, NewEditorExtractionAndOverlay)
{
    // Opened without a template, because only a new one has the extraction button.
    open();
    save("template-editor-new");
    click(editor_->extractButton());
    auto* extraction = dialog<TemplateExtractionDialog>();
    ASSERT_NE(extraction, nullptr);
    type(extraction->input(), "如何写好一篇数码产品评测？首先，用一个真实的使用场景引出产品；其次，从外观、性能、续航"
                              "三个方面展开；最后给出购买建议。");
    save("template-extraction");
    // The stream must be in place before the click that sends the request. It stays open without
    // an answer, which keeps the overlay up for the picture.
    const auto reply = server_.openStream("POST", TemplateExtractionService::kGeneratePath, "application/json");
    click(extraction->generateButton());
    // Together with the 400 ms that save() adds, the overlay is pictured 15.4 seconds into the
    // wait on the fake clock.
    advance(15'000);
    save("template-extraction-overlay");
    // A refusal ends the extraction; the test then waits for it to finish, so that no request is
    // still running when TearDown() destroys the window.
    reply->push(ApiEnv::refused("稍后再试").dump());
    reply->close();
    ASSERT_TRUE(pumpUntil([&] { return !editor_->isExtracting(); }));
}

// Each of the three tests runs once per mode. Their seven pictures, taken in light and dark, make
// 14 files.
INSTANTIATE_TEST_SUITE_P(Modes, TemplateEditorScreenshots, ::testing::Values(Brightness::light, Brightness::dark));
