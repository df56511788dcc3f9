// The creation preview beside the input: which sections show and what they
// say (the persona, the taxonomy chips, the chosen options under their
// fields' titles with the switched-on features, the template with its
// structure), and that the page keeps it up to date.
#include "instant_creation/input/views/creation_preview_panel.h"

#include "instant_creation/input/views/creation_choice_chip.h"
#include "instant_creation/input/views/creation_input_page_env.h"

#include "kit/layout/horizontal_divider.h"
#include "kit/theme/themed_frame.h"
#include "platform/lottie/lottie_view.h"
#include "support/kit_test_util.h"

#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace mofan;

namespace {

using Preview = CreationPreviewPanel;

QList<CreationConfigField> previewFields()
{
    QList<CreationConfigField> fields;
    for (const Json& field : test::inputPageFields())
        fields.append(creationConfigFieldFromJson(field));
    return fields;
}

// Takes the first of the input page's personas and replaces its title; an empty title stands for a
// persona without one.
VirtualHuman previewHuman(const QString& title = QStringLiteral("科技博主"))
{
    VirtualHuman human = virtualHumanFromJson(test::inputPagePersonas()[0]);
    human.title = title;
    return human;
}

Ref<ArticleTemplate> previewTemplate(const QString& icon)
{
    Json json = test::templateJson("u1", "测评模板");
    json["icon"] = icon.toStdString();
    // A copy of the first section, so the edits leave the original as it was. The empty
    // description and the single point make the second section differ in ways the structure test
    // can see.
    Json second = json["sections"][0];
    second["id"] = "u1-s2";
    second["title"] = "结尾";
    second["description"] = "";
    second["points"] = Json::array({Json{{"id", "p9"}, {"title", "总结"}, {"description", ""}}});
    json["sections"].push_back(second);
    return makeRef<ArticleTemplate>(articleTemplateFromJson(json));
}

// Hosts a bare preview in a window, without the input page. Tests hand it complete parameters
// through show() and read back sections and texts.
class CreationPreviewPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window_ = std::make_unique<ThemedFrame>();
        window_->resize(400, 900);
        auto* layout = new QVBoxLayout(window_.get());
        preview_ = new Preview;
        // Adding it to the layout gives the preview its parent, so window_ deletes it.
        layout->addWidget(preview_);
        test::showActive(window_.get());
    }
    void TearDown() override
    {
        window_.reset();
        test::processPendingEvents();
    }

    void show(Preview::Params params)
    {
        // Parameters are replaced as a whole, so a test that wants to keep earlier sections passes
        // the same Params object again with more filled in.
        preview_->setParams(std::move(params));
        test::processPendingEvents();
    }

    QStringList titles() const
    {
        QStringList shown;
        for (CreationPreviewSection* section : preview_->sections())
            shown << section->title();
        return shown;
    }
    QStringList texts(const QString& section) const { return Preview::textsOf(preview_->section(section)); }

    std::unique_ptr<ThemedFrame> window_;
    Preview* preview_ = nullptr;
};

} // namespace

TEST_F(CreationPreviewPanelTest, SectionsShowOnlyWithWhatTheyAreAboutInTheirOrder)
{
    // The window is 400 wide, yet the preview stays at 360.
    EXPECT_EQ(preview_->width(), 360);
    EXPECT_TRUE(titles().isEmpty());
    const VirtualHuman human = previewHuman();
    Preview::Params params;
    params.virtualHuman = human;
    show(params);
    EXPECT_EQ(titles(), QStringList{"虚拟人"});
    params.fields = previewFields();
    show(params);
    EXPECT_EQ(titles(), (QStringList{"虚拟人", "创作配置"}));
    // Domain and template are added in one step, and the domain section must land before the
    // existing 创作配置 section, not at the end: the order is fixed and does not follow the order of
    // arrival.
    params.domain = human.domains[0];
    params.articleTemplate = previewTemplate(QStringLiteral("🚀"));
    show(params);
    EXPECT_EQ(titles(), (QStringList{"虚拟人", "创作领域", "创作配置", "创作模板"}));
    // Emptied parameters must remove their sections again while the others stay.
    params.virtualHuman = {};
    params.fields = {};
    show(params);
    EXPECT_EQ(titles(), (QStringList{"创作领域", "创作模板"}));
}

TEST_F(CreationPreviewPanelTest, ThePersonaShowsItsAnimatedAvatarItsNameAndATitleWhenItHasOne)
{
    Preview::Params params;
    params.virtualHuman = previewHuman();
    show(params);
    EXPECT_EQ(texts("虚拟人"), (QStringList{"虚拟人", "小帆", "科技博主"}));
    // The avatar has to be running, not just present, as a still picture would also satisfy the
    // lookup.
    auto* avatar = preview_->section("虚拟人")->findChild<LottieView*>();
    ASSERT_NE(avatar, nullptr);
    EXPECT_TRUE(avatar->isPlaying());
    params.virtualHuman = previewHuman(QString());
    show(params);
    // An empty title leaves no blank line behind; the list ends with the name.
    EXPECT_EQ(texts("虚拟人"), (QStringList{"虚拟人", "小帆"}));
}

TEST_F(CreationPreviewPanelTest, TheDomainChipLeadsHighlightedThenTheSubDomainAndTrack)
{
    const VirtualHuman human = previewHuman();
    Preview::Params params;
    params.domain = human.domains[0];
    show(params);
    EXPECT_EQ(texts("创作领域"), (QStringList{"创作领域", "科技"}));
    params.subDomain = human.domains[0].subDomains[0];
    // The second track, 教程, is used, so a preview that just took the first one would fail.
    params.track = human.domains[0].subDomains[0].tracks[1];
    show(params);
    EXPECT_EQ(texts("创作领域"), (QStringList{"创作领域", "科技", "数码", "教程"}));
    // Only the leading domain chip is highlighted, although a subdomain and a track are chosen as
    // well.
    QList<bool> highlighted;
    for (CreationChoiceChip* chip : preview_->section("创作领域")->findChildren<CreationChoiceChip*>())
        highlighted << chip->isSelected();
    EXPECT_EQ(highlighted, (QList<bool>{true, false, false}));
}

TEST_F(CreationPreviewPanelTest, OptionsShowUnderTheirFieldsTitlesAndTheSwitchedOnFeaturesFollow)
{
    // Four entries but only two lines: no_such_field has no field to give it a title, and the null
    // style counts as no value.
    const Json options{{"model", "DeepSeek-R1"}, {"no_such_field", "x"}, {"content_length", 1200}, {"style", nullptr}};
    // The switch lines appear once memory or web search is on, and then image generation is listed
    // too if it is on; image generation alone adds nothing. The divider separates option values
    // from switch lines, so it needs both: the last case has two switch lines but no values and
    // hence no divider.
    const struct {
        const char* name;
        Json options;
        bool memory;
        bool webSearch;
        bool images;
        QStringList lines;
        bool divider;
    } cases[] = {
        {"no switch on", options, false, false, false, {"模型", "DeepSeek-R1", "文章字数", "1200"}, false},
        {"images alone say nothing", options, false, false, true, {"模型", "DeepSeek-R1", "文章字数", "1200"}, false},
        {"web search brings every switch that is on", options, false, true, true,
         {"模型", "DeepSeek-R1", "文章字数", "1200", "联网搜索已启用", "图片生成已启用"}, true},
        {"memory alone", options, true, false, false, {"模型", "DeepSeek-R1", "文章字数", "1200", "记忆已启用"}, true},
        {"memory and web search without images", options, true, true, false,
         {"模型", "DeepSeek-R1", "文章字数", "1200", "记忆已启用", "联网搜索已启用"}, true},
        {"no values: the switches without a divider", Json::object(), true, false, true, {"记忆已启用", "图片生成已启用"},
         false},
    };
    for (const auto& c : cases) {
        Preview::Params params;
        params.fields = previewFields();
        params.selectedOptions = c.options;
        params.memoryEnabled = c.memory;
        params.webSearchEnabled = c.webSearch;
        params.imageGenerationEnabled = c.images;
        show(params);
        EXPECT_EQ(texts("创作配置"), QStringList{"创作配置"} + c.lines) << c.name;
        // The comparison with nullptr gives a bool, which is matched against the expected divider.
        // The case name is printed on failure, since all cases share these lines.
        EXPECT_EQ(preview_->section("创作配置")->findChild<HorizontalDivider*>() != nullptr, c.divider) << c.name;
    }
    // Without fields the section does not show, switches or not.
    Preview::Params params;
    params.selectedOptions = options;
    // Both switches that could bring lines are on and options are given, so the missing section is
    // due to the empty field list alone.
    params.memoryEnabled = params.webSearchEnabled = true;
    show(params);
    EXPECT_EQ(preview_->section("创作配置"), nullptr);
}

TEST_F(CreationPreviewPanelTest, TheTemplateShowsItsIconNameAndStructureWithNumberedSectionsAndPoints)
{
    Preview::Params params;
    params.articleTemplate = previewTemplate(QString());
    show(params);
    // The empty icon falls back to 📝. Section numbers are texts of their own, and the second
    // section goes straight from 结尾 to its point because its description is empty.
    EXPECT_EQ(texts("创作模板"), (QStringList{"创作模板", "📝", "测评模板", "用途", "文章结构", "1", "开头", "引出话题",
                                             "• 要点一", "• 要点二", "2", "结尾", "• 总结"}));
    params.articleTemplate = previewTemplate(QStringLiteral("🚀"));
    show(params);
    // Only the first three texts are compared, as the icon is all that changed.
    EXPECT_EQ(texts("创作模板").mid(0, 3), (QStringList{"创作模板", "🚀", "测评模板"}));
}

namespace {
// Adds nothing to the page environment but gives the page test a fixture name of its own.
class CreationPreviewOnThePageTest : public test::CreationInputPageEnv {};
} // namespace

TEST_F(CreationPreviewOnThePageTest, ThePageKeepsThePreviewToItsChoicesAndSwitches)
{
    // The remembered choices are stored before the page opens, so that it starts with them. No
    // track is stored, and the domain section accordingly ends at 数码.
    store(lastDomainKey(QStringLiteral("vh-1")), QStringLiteral("d1"));
    store(lastSubDomainKey(QStringLiteral("vh-1")), QStringLiteral("s1"));
    store(lastTemplateKey(QStringLiteral("vh-1")), QStringLiteral("u1"));
    openStartedPage();
    CreationPreviewPanel* preview = page_->previewPanel();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->width(), 360);
    // Reads the preview found at the start, not a new lookup, so the page has to update that same
    // widget in place.
    const auto titlesShown = [&] {
        QStringList shown;
        for (CreationPreviewSection* section : preview->sections())
            shown << section->title();
        return shown;
    };
    EXPECT_EQ(titlesShown(), (QStringList{"虚拟人", "创作领域", "创作配置", "创作模板"}));
    EXPECT_EQ(CreationPreviewPanel::textsOf(preview->section("创作领域")), (QStringList{"创作领域", "科技", "数码"}));
    EXPECT_EQ(CreationPreviewPanel::textsOf(preview->section("创作配置")),
              (QStringList{"创作配置", "模型", "DeepSeek-V3", "文章字数", "1200.0", "文章风格", "活泼"}));

    page_->choices()->setMemoryEnabled(true);
    settle();
    EXPECT_TRUE(CreationPreviewPanel::textsOf(preview->section("创作配置")).contains("记忆已启用"));
    click(page_->inputPanel()->webSearchChip());
    // The click does not have to take effect at once, so events are pumped until the preview's
    // parameters show web search as on; the texts are read only after that.
    ASSERT_TRUE(test::pumpUntil([this] {
        settle();
        return page_->previewPanel()->params().webSearchEnabled;
    }));
    EXPECT_TRUE(CreationPreviewPanel::textsOf(preview->section("创作配置")).contains("联网搜索已启用"));

    // An empty domain clears the choice. The template section goes with it, although the test
    // clears nothing but the domain, while persona and options stay.
    test::runTask(page_->chooseDomain({}));
    settle();
    EXPECT_EQ(titlesShown(), (QStringList{"虚拟人", "创作配置"}));
}
