// Renders the taxonomy picker and the creation options form, expanded and
// collapsed, to PNG files in light and dark mode for a person to look at
// (MOFAN_SCREENSHOT_DIR, default "screenshots" under the working folder).
#include "instant_creation/input/views/creation_options_panel.h"
#include "instant_creation/input/views/creation_panels_view_env.h"
#include "instant_creation/input/views/taxonomy_picker.h"

#include "kit/theme/app_theme.h"
#include "kit/theme/built_in_theme.h"
#include "support/fake_app_clock.h"
#include "support/screenshots.h"

#include <QDir>

using namespace mofan;
using namespace mofan::test;

namespace {

// Runs each test once per brightness. The view environment already derives from testing::Test, so
// only WithParamInterface is added; TestWithParam would bring in a second Test base.
class CreationPanelsScreenshots : public FakeAppClock, public CreationPanelsViewEnv, public testing::WithParamInterface<Brightness> {
protected:
    void SetUp() override
    {
        // The base creates window_, so it has to run before the theme and size are set. The height
        // grows from 720 to 1000 because two panels are stacked here.
        CreationPanelsViewEnv::SetUp();
        window_->setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), GetParam()));
        window_->resize(560, 1000);
        settle();
    }

    void build(bool expanded)
    {
        // Both flags are set before the panels are created, so they are built in the wanted state.
        // The base's TearDown puts the shared flags back.
        CreationPanelExpansion::instance().taxonomyExpanded = expanded;
        CreationPanelExpansion::instance().configExpanded = expanded;
        const VirtualHuman human = creationPanelsHuman();
        TaxonomyPicker::Params picker;
        picker.virtualHuman = human;
        // Index 0 throughout selects 科技, 数码 and 评测, a path that exists in the sample taxonomy.
        picker.initialDomain = human.domains[0];
        picker.initialSubDomain = human.domains[0].subDomains[0];
        picker.initialTrack = human.domains[0].subDomains[0].tracks[0];
        place(new TaxonomyPicker(picker));

        CreationOptionsPanel::Params form;
        // One field for each of dropdown, slider, tag, multi_tag and switch, so a picture shows
        // these five controls together.
        form.fields = {
            creationConfigFieldFromJson(Json{{"title", "模型"}, {"key", "model"}, {"type", "dropdown"},
                                             {"options", R"(["DeepSeek-V3","DeepSeek-R1"])"}}),
            creationConfigFieldFromJson(Json{{"title", "文章字数"}, {"key", "content_length"}, {"type", "slider"},
                                             {"min", 300}, {"max", 3000}, {"divisions", 27}}),
            creationConfigFieldFromJson(Json{{"title", "文章风格"}, {"key", "style"}, {"type", "tag"},
                                             {"options", R"(["严谨","活泼","幽默"])"}}),
            creationConfigFieldFromJson(Json{{"title", "发布平台"}, {"key", "platform"}, {"type", "multi_tag"},
                                             {"multi_options", R"({"资讯":["头条","百家号"],"社区":["知乎","豆瓣"]})"}}),
            creationConfigFieldFromJson(Json{{"title", "引用数据来源"}, {"key", "cite"}, {"type", "switch"}}),
        };
        form.selectedOptions = Json{{"model", "DeepSeek-V3"}, {"content_length", 1200}, {"style", "活泼"},
                                    {"platform", "知乎"}, {"cite", true}};
        // 知乎 belongs to 社区. The category has to match, since the form lists only the choices of
        // the current category and 资讯 would leave the stored platform without a highlighted chip.
        form.selectedCategories.insert("platform", "社区");
        place(new CreationOptionsPanel(form));
        // The stretch takes up the height left below the two panels.
        host_->addStretch(1);
        settle();
    }

    void save(const QString& name)
    {
        settle();
        const QString mode = GetParam() == Brightness::dark ? "dark" : "light";
        // Only the writing of the file is checked; no pixels are compared. For example, Expanded
        // in dark mode writes creation-panels-expanded-dark.png.
        EXPECT_TRUE(window_->grab().save(QDir(screenshotDir()).filePath(name + "-" + mode + ".png")));
    }
};

} // namespace

TEST_P(CreationPanelsScreenshots, Expanded)
{
    build(true);
    save("creation-panels-expanded");
}

TEST_P(CreationPanelsScreenshots, Collapsed)
{
    build(false);
    save("creation-panels-collapsed");
}

// Two tests in two modes give four pictures. The lambda names the instances light and dark in
// place of 0 and 1.
INSTANTIATE_TEST_SUITE_P(Modes, CreationPanelsScreenshots, testing::Values(Brightness::light, Brightness::dark),
                         [](const auto& info) { return info.param == Brightness::dark ? "dark" : "light"; });
