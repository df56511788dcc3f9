// Renders the template picker expanded with both strips and collapsed with a
// choice, a template's details and the copy and delete dialogs to PNG files
// in light and dark mode for a person to look at (MOFAN_SCREENSHOT_DIR,
// default "screenshots" under the working folder).
#include "article_templates/views/template_picker_view_env.h"

#include "article_templates/views/copy_template_dialog.h"
#include "article_templates/views/template_details_dialog.h"

#include "kit/buttons/general_button.h"
#include "kit/dialogs/decision_dialog.h"
#include "kit/hover/tap_area.h"
#include "kit/menu/tooltip_icon_button.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/built_in_theme.h"
#include "support/screenshots.h"

#include <QDir>

using namespace mofan;
using namespace mofan::test;

namespace {

using Strip = TemplatePickerPanel::Strip;

// Builds one template as the server would send it, on top of the shared JSON helpers. `own` picks
// the user's or the system variant, and `sections` says how many sections the details dialog gets
// to show.
Json pickerShotTemplate(const std::string& id, const std::string& name, const std::string& icon,
                        const std::string& description, bool own, int sections)
{
    Json t = own ? templateJson(id, name) : systemTemplateJson(id, name);
    t["icon"] = icon;
    t["description"] = description;
    // Only the user's templates get a use count. The system helper has already set theirs to 0,
    // and that stays.
    if (own)
        t["creation_count"] = 12;
    Json list = Json::array();
    // Titles are taken modulo five, so a larger `sections` repeats them instead of reading past
    // the end of the list.
    const std::vector<std::string> titles{"引言", "外观与做工", "核心体验", "不足之处", "总结"};
    for (int i = 0; i < sections; ++i) {
        // With id "u1" the first section becomes "u1-s0" with sort_order 1. Index 3 alone is
        // optional, so a template needs at least four sections to show an optional one: "u1" with
        // five has it, "u2" with three does not.
        Json section{{"id", id + "-s" + std::to_string(i)}, {"title", titles[std::size_t(i) % titles.size()]},
                     {"description", i == 0 ? "用一个真实的使用场景引出产品" : ""}, {"is_required", i != 3},
                     {"points", Json::array()}, {"sort_order", i + 1}};
        if (i == 0)
            section["example"] = "上周出差，我带上了这台新笔记本……";
        // The third section carries the points, so both kinds are pictured: one with a
        // description, one with an example that is marked optional. The keywords are a string
        // holding a JSON array, not an array themselves.
        if (i == 2)
            section["points"] = Json::array(
                {Json{{"id", "p1"}, {"title", "续航"}, {"description", "一天的真实使用"},
                      {"keywords", "[\"电池\",\"快充\",\"待机\"]"}},
                 Json{{"id", "p2"}, {"title", "屏幕"}, {"description", ""}, {"example", "夜里看书不刺眼"},
                      {"keywords", "[\"亮度\"]"}, {"is_required", false}}});
        list.push_back(section);
    }
    t["sections"] = list;
    return t;
}

// Runs the picker test once per brightness. The window, the panel and the loopback server come
// from the base environment; the parameter decides the theme and the file name suffix.
class TemplatePickerScreenshots : public TemplatePickerViewEnv, public testing::WithParamInterface<Brightness> {
protected:
    void SetUp() override
    {
        // Has to come first, because the base creates the window that the next lines theme and
        // resize.
        TemplatePickerViewEnv::SetUp();
        window_->setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), GetParam()));
        window_->resize(1200, 820);
        // Both list replies must be registered before place(), which builds the panel and then
        // waits until neither list is loading. The totals given to templatePage equal the number
        // of rows sent, 2 here and 5 below.
        server_.replyJson("GET", kUserTemplatesPath,
                          ok(templatePage(Json::array({pickerShotTemplate("u1", "深度评测", "🔍",
                                                                          "适合数码产品的深度评测文章，从外观到体验层层展开",
                                                                          true, 5),
                                                       pickerShotTemplate("u2", "周末探店", "🍜", "一家店、一道菜、一段故事",
                                                                          true, 3)}),
                                          2)));
        Json system = Json::array();
        const std::vector<std::tuple<std::string, std::string, std::string>> rows{
            {"热点解读", "📰", "把一条热点讲清楚：来龙去脉、各方观点与影响"},
            {"干货清单", "📋", "十条实用建议，条条可执行"},
            {"人物故事", "🧑", "一个人的经历，折射一个时代"},
            {"产品对比", "⚖️", "两款产品逐项对比，给出购买建议"},
            {"教程攻略", "🧭", "一步一步带读者做成一件事"}};
        // The ids run from "s1" to "s5". Four sections each means that system templates include
        // the optional one too.
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const auto& [name, icon, description] = rows[i];
            system.push_back(pickerShotTemplate("s" + std::to_string(i + 1), name, icon, description, false, 4));
        }
        server_.replyJson("GET", kSystemTemplatesPath, ok(templatePage(system, 5)));
        place();
    }
    // Moves the fake clock on by 400 ms in four steps, handling pending events after each, so that
    // transitions driven by that clock can move on before the window is grabbed. In dark mode
    // "template-details" becomes "template-details-dark.png". A picture that can't be written
    // fails the test but does not stop the later ones.
    void save(const QString& name)
    {
        for (int i = 0; i < 4; ++i)
            advance(100);
        layOut();
        const QString mode = GetParam() == Brightness::dark ? "dark" : "light";
        EXPECT_TRUE(window_->grab().save(QDir(screenshotDir()).filePath(name + "-" + mode + ".png")));
    }
};

} // namespace

TEST_P(TemplatePickerScreenshots, PickerDetailsCopyAndDelete)
{
    // SetUp has already waited for the lists, so index 0 exists. Nothing is chosen yet, so this
    // selects the template; a second call with the same one would clear the choice.
    choose(userTemplate(0));
    layOut();
    save("template-picker-expanded");
    // One card on: both arrows over the system strip, beside the cards' icons and buttons.
    panel_->scrollTemplateList(Strip::system, true);
    save("template-picker-scrolled");

    TemplateDetailsDialog* details = nullptr;
    click(card(Strip::user, "u1")->detailsButton()->button());
    // dialog() finds only a visible dialog. The assertion has to stand here in the test body,
    // since one that fails inside a helper such as click() ends that helper alone.
    details = dialog<TemplateDetailsDialog>();
    ASSERT_NE(details, nullptr);
    save("template-details");
    click(details->deleteButton()->button());
    save("template-delete");
    ASSERT_NE(dialog<DecisionDialog>(), nullptr);
    // Cancelling keeps the template and should leave the details dialog showing, which is why it
    // is looked up again below for its copy button.
    click(dialog<DecisionDialog>()->cancelButton());

    details = dialog<TemplateDetailsDialog>();
    ASSERT_NE(details, nullptr);
    click(details->copyButton()->button());
    ASSERT_NE(dialog<CopyTemplateDialog>(), nullptr);
    save("template-copy");
    click(dialog<CopyTemplateDialog>()->cancelButton());

    // The template chosen at the start is still selected, so the collapsed picker is pictured with
    // a choice.
    click(panel_->findChild<TapArea*>("templatesToggle"));
    save("template-picker-collapsed");
}

INSTANTIATE_TEST_SUITE_P(Modes, TemplatePickerScreenshots, testing::Values(Brightness::light, Brightness::dark),
                         [](const testing::TestParamInfo<Brightness>& info) {
                             // The suffix matches the mode in the file names, so a failing run
                             // points to its pictures.
                             return info.param == Brightness::dark ? "dark" : "light";
                         });
