// What the input page hands the creation when the user sends: the trimmed
// topic, the mode of the web-search switch, the image flag and settings
// merged into the options, the persona, the taxonomy path and ids, the
// template, the memory passages, and the log lines of every step; an empty
// topic and a submit after the page closed hand nothing.
#include "instant_creation/input/views/creation_input_page_env.h"

#include "ai_editing/image/image_generation_settings_dialog.h"
#include "instant_creation/input/views/creation_feature_chip.h"

#include <gtest/gtest.h>

using namespace mofan;

namespace {

// Drives the page from its stored values to a finished request, then compares what arrives in
// submitted_ with the lines gathered in logs_. Choices to be restored go in through store() before
// the page opens, since they are picked up while it starts. Each test clears logs_ before its
// first submit, so submitLines() holds nothing from the opening. Sends normally go through the
// topic field and the card; submitCreation() is called directly where the card is bypassed, not
// built yet or already gone.
class CreationInputPageSubmitTest : public test::CreationInputPageEnv {
protected:
    // Types the topic into the page's field and presses send.
    void send(const QString& topic)
    {
        // The settle between typing and sending lets the page pass the new text on to the card
        // before submit() runs.
        page_->topicTextController()->setText(topic);
        settle();
        page_->inputPanel()->submit();
        settle();
    }

    // The lines of the submits, without those of the start.
    QStringList submitLines()
    {
        // Lines keep their logged order, so comparing the whole list checks order and count as
        // well as wording.
        QStringList lines;
        for (const QString& line : pageLines())
            for (const char* mark : {"提交", "已合并图片设置", "领域路径", "组件已卸载"})
                if (line.contains(QString::fromUtf8(mark))) {
                    lines << line;
                    // One match is enough: the line of a closed page holds both 组件已卸载 and 提交 and
                    // would otherwise be listed twice.
                    break;
                }
        return lines;
    }
};

} // namespace

TEST_F(CreationInputPageSubmitTest, AnEmptyTopicSendsNothing)
{
    openStartedPage();
    logs_.clear();
    // Each blank topic is sent through the card, followed by a null string handed straight to
    // submitCreation(), so a check in the card alone would not pass this test.
    for (const QString& topic : {QString(), QStringLiteral("   "), QStringLiteral("\n\t ")}) {
        send(topic);
        page_->submitCreation(QString());
    }
    EXPECT_TRUE(submitted_.empty());
    // Even the line that announces the start of a submit is absent, so the topic has to be
    // rejected before anything is logged.
    EXPECT_TRUE(submitLines().isEmpty()) << submitLines().join("\n").toStdString();
}

TEST_F(CreationInputPageSubmitTest, TheTopicGoesTrimmedWithItsLengthLoggedAndEveryStepSaid)
{
    openStartedPage();
    logs_.clear();
    send(QStringLiteral("  x  "));
    // Stops the test here if nothing arrived, because front() on an empty container is undefined.
    ASSERT_EQ(submitted_.size(), 1u);
    const CreationRequest& request = submitted_.front();
    EXPECT_EQ(request.topic, "x");
    EXPECT_EQ(request.creationMode, "normal");
    EXPECT_FALSE(request.enableImageGeneration);
    EXPECT_EQ(request.roleId, Nullable<QString>(QStringLiteral("vh-1")));
    EXPECT_FALSE(request.templateId);
    EXPECT_FALSE(request.domainAndSubDomainAndTrack);
    EXPECT_FALSE(request.domainId);
    // The configuration's defaults, as loaded and saved.
    EXPECT_EQ(request.options, (Json{{"model", "DeepSeek-V3"}, {"content_length", 1200.0}, {"style", "活泼"}}));
    // The five typed characters are logged as 1字, so the length is counted after trimming. With no
    // domain and no image settings, the lines for the path and the merge must be missing too.
    EXPECT_EQ(submitLines(), (QStringList{"【计划任务创作:vh-1】 提交创作开始: 1字",
                                          "【计划任务创作:vh-1】 正常提交(normal): 模板=无, 图片=false",
                                          "【计划任务创作:vh-1】 提交完成"}));
}

TEST_F(CreationInputPageSubmitTest, WebSearchOnSendsTheProModeAndStoresTheSwitch)
{
    openStartedPage();
    // 1200 / 500 is 2.4, which is rounded up to 3. The 1200 is the content_length among the
    // configuration's defaults.
    EXPECT_EQ(page_->inputPanel()->inputs().estimatedPoints, 3) << "1200 characters at 500 a point";
    click(page_->inputPanel()->webSearchChip());
    // The switch is saved asynchronously, so the test waits for the state before it reads the
    // stored keys.
    ASSERT_TRUE(test::pumpUntil([this] { return page_->settings()->state().proMode; }));
    settle();
    EXPECT_EQ(stored(CreationInputSettings::kWebSearchKey), "true");
    EXPECT_EQ(stored(CreationInputSettings::kCreationModeKey), "pro");
    EXPECT_EQ(page_->inputPanel()->inputs().estimatedPoints, 100) << "no rule prices the pro mode";
    logs_.clear();
    send(QStringLiteral("秋天的第一杯奶茶"));
    ASSERT_EQ(submitted_.size(), 1u);
    EXPECT_EQ(submitted_.front().creationMode, "pro");
    EXPECT_TRUE(submitLines().contains("【计划任务创作:vh-1】 正常提交(pro): 模板=无, 图片=false"));
    // Checks the body built from the request as well, since the struct's field does not show which
    // key the mode is sent under.
    EXPECT_EQ(creationRequestBody(submitted_.front()).value("creation_mode", Json()), "pro");
}

TEST_F(CreationInputPageSubmitTest, ImageSettingsWinOverTheOptionsOfTheSameName)
{
    // Stored before the page opens; the option set further down gives the same key another value,
    // main_image, to create the conflict.
    store(kImageGenerationSettingsKey, QStringLiteral(R"({"image_generation_mode":"per_paragraph"})"));
    openStartedPage();
    test::runTask(page_->settings()->setSelectedOptions(Json{{"image_generation_mode", "main_image"}, {"model", "DeepSeek-V3"}}));
    logs_.clear();
    send(QStringLiteral("主题"));
    ASSERT_EQ(submitted_.size(), 1u);
    // The stored per_paragraph replaces main_image, while model has no counterpart and stays. The
    // default content_length and style are gone because setSelectedOptions() replaced the whole
    // set.
    EXPECT_EQ(submitted_.front().options,
              (Json{{"image_generation_mode", "per_paragraph"}, {"model", "DeepSeek-V3"}}));
    EXPECT_TRUE(submitLines().contains("【计划任务创作:vh-1】 已合并图片设置"));
}

TEST_F(CreationInputPageSubmitTest, TheImageSwitchOfTheCardIsStoredAndSent)
{
    openStartedPage();
    click(page_->inputPanel()->imageChip());
    // The dialog's opening runs on the test clock, so its duration has to be advanced by hand.
    clock_->advance(ImageGenerationSettingsDialog::kOpeningMs);
    settle();
    ASSERT_NE(page_->inputPanel()->imageDialog(), nullptr);
    page_->inputPanel()->imageDialog()->setGenerationEnabled(true);
    ASSERT_TRUE(test::pumpUntil([this] { return page_->settings()->state().imageGenerationEnabled; }));
    settle();
    EXPECT_EQ(stored(kImageGenerationEnabledKey), "true");
    logs_.clear();
    send(QStringLiteral("主题"));
    ASSERT_EQ(submitted_.size(), 1u);
    EXPECT_TRUE(submitted_.front().enableImageGeneration);
    // The flag travels twice: as a field of the request and under its own key inside the options.
    EXPECT_EQ(submitted_.front().options.value("image_generation_enabled", Json()), true);
    EXPECT_TRUE(submitLines().contains("【计划任务创作:vh-1】 正常提交(normal): 模板=无, 图片=true"));
}

TEST_F(CreationInputPageSubmitTest, TheTaxonomyGoesAsAPathWithEmptyPartsAndAsIds)
{
    // No track is stored, so the restored choice ends at the subdomain.
    store(lastDomainKey(QStringLiteral("vh-1")), QStringLiteral("d1"));
    store(lastSubDomainKey(QStringLiteral("vh-1")), QStringLiteral("s1"));
    store(lastTemplateKey(QStringLiteral("vh-1")), QStringLiteral("u2"));
    openStartedPage();
    ASSERT_TRUE(choices().selectedTemplate);
    logs_.clear();
    send(QStringLiteral("主题"));
    ASSERT_EQ(submitted_.size(), 1u);
    const CreationRequest& request = submitted_.front();
    // The missing track leaves an empty third part, which keeps the trailing dash, while trackId
    // below is absent rather than empty.
    EXPECT_EQ(request.domainAndSubDomainAndTrack, Nullable<QString>(QStringLiteral("科技-数码-")));
    EXPECT_EQ(request.domainId, Nullable<QString>(QStringLiteral("d1")));
    EXPECT_EQ(request.subDomainId, Nullable<QString>(QStringLiteral("s1")));
    EXPECT_FALSE(request.trackId);
    EXPECT_EQ(request.templateId, Nullable<QString>(QStringLiteral("u2")));
    EXPECT_TRUE(submitLines().contains("【计划任务创作:vh-1】 领域路径: 科技-数码-"));
    EXPECT_TRUE(submitLines().contains("【计划任务创作:vh-1】 正常提交(normal): 模板=u2, 图片=false"));

    // The second track fills the third part of the path and brings its id, t2. From here on the
    // test reads back(), as front() is still the first request.
    test::runTask(page_->chooseTrack(choices().selectedSubDomain->tracks[1]));
    send(QStringLiteral("主题"));
    EXPECT_EQ(submitted_.back().domainAndSubDomainAndTrack, Nullable<QString>(QStringLiteral("科技-数码-教程")));
    EXPECT_EQ(submitted_.back().trackId, Nullable<QString>(QStringLiteral("t2")));
}

TEST_F(CreationInputPageSubmitTest, MemoriesAreTheChosenPassagesOneALineAndAbsentWhenNoneWasEverReported)
{
    // Sent before any persona could be chosen: no memory reported, no persona.
    const auto gate = holdPersonas(test::inputPagePersonas());
    // While the personas are held back the page has no input card, so the topic goes straight to
    // submitCreation().
    openPage();
    logs_.clear();
    page_->submitCreation(QStringLiteral("早"));
    ASSERT_EQ(submitted_.size(), 1u);
    EXPECT_FALSE(submitted_.back().memories);
    EXPECT_FALSE(submitted_.back().roleId);
    EXPECT_TRUE(submitLines().contains("【计划任务创作:未初始化】 提交创作开始: 1字"));
    gate->open();
    ASSERT_TRUE(test::pumpUntil([this] {
        settle();
        return choices().selectedVirtualHuman.hasValue();
    }));

    // The card empties its selection for a new persona and says so.
    send(QStringLiteral("主题"));
    // A present but empty string, unlike the absent value above: a selection has now been
    // reported, and it holds no passages.
    EXPECT_EQ(submitted_.back().memories, Nullable<QString>(QString()));

    MemorySelection selection;
    selection.contents = {QStringLiteral("第一段"), QStringLiteral("第二段")};
    page_->choices()->setMemorySelection(selection);
    send(QStringLiteral("主题"));
    EXPECT_EQ(submitted_.back().memories, Nullable<QString>(QStringLiteral("第一段\n第二段")));
}

TEST_F(CreationInputPageSubmitTest, ASubmitAfterThePageClosedIsOnlyLogged)
{
    openStartedPage();
    // This shared pointer keeps the choices alive once the window and its page are destroyed.
    const std::shared_ptr<CreationInputChoices> choices = page_->choices();
    window_.reset();
    page_ = nullptr;
    // Lets whatever the teardown posted run before the closed state is checked.
    processPendingEvents();
    EXPECT_TRUE(choices->isClosed());
    logs_.clear();
    choices->submitCreation(QStringLiteral("稍后"));
    EXPECT_TRUE(submitted_.empty());
    // The start is logged before the closed check, so both lines appear. The prefix still names
    // vh-1, as closing does not clear the chosen persona.
    EXPECT_EQ(submitLines(), (QStringList{"【计划任务创作:vh-1】 提交创作开始: 2字",
                                          "【计划任务创作:vh-1】 组件已卸载，取消提交"}));
}
