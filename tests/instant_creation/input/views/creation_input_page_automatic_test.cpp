// A planned task's unattended run of the input page: the task's presets in
// place of the remembered settings (nothing stored read but the list state,
// nothing written, no configuration asked for), its persona, taxonomy and
// template found by id, the wait for the template lists, and the submit of
// the task's title 2 seconds later, each step in the log.
#include "instant_creation/input/views/creation_input_page_env.h"

#include "instant_creation/input/views/creation_options_panel.h"

#include <gtest/gtest.h>

using namespace mofan;

namespace {

// Runs the page in automatic mode and follows it through its log. The fixture packs a title,
// presets and a persona id into page parameters, opens the page, pumps until a given log line
// appears and then moves time past the submit delay; the resulting requests collect in submitted_.
// The tests compare those requests with the log, the store's recorded reads and writes and the
// server's request counts. A test that opens several pages clears logs_ and submitted_ and resets
// humans_ before each further run, so that one run's results are not taken for the next one's.
class CreationInputPageAutomaticTest : public test::CreationInputPageEnv {
protected:
    // Without a virtualHumanId the task names no persona, and the run then falls back to the first
    // one.
    CreationInputPage::Params automaticParams(const QString& topic, PlannedTaskPresets presets,
                                              const QString& virtualHumanId = {})
    {
        CreationInputPage::Params params = pageParams(virtualHumanId, topic);
        params.isAutomaticMode = true;
        params.presets = std::move(presets);
        return params;
    }

    // Opens the page and lets its run go until the log says `line` ended it.
    void runUntilLogged(CreationInputPage::Params params, const QString& line)
    {
        openPage(std::move(params));
        // A failed ASSERT returns from this helper alone and the calling test goes on. That is why
        // callers check the size of submitted_ with their own ASSERT before reading its front.
        ASSERT_TRUE(test::pumpUntil([&] {
            settle();
            return pageLines().join(QLatin1Char('\n')).contains(line);
        })) << pageLines().join("\n").toStdString();
    }

    // Until the run waits out its 2 seconds, then past them.
    void runToSubmit(CreationInputPage::Params params)
    {
        // The line has to be in the log before time moves on, since it marks the start of the
        // delay that the next call runs out.
        runUntilLogged(std::move(params), QStringLiteral(" 延迟2秒后提交"));
        advance(CreationInputChoices::kPlannedSubmitDelayMs);
    }

    // Matches any part of a line and keeps the log's order, so the result serves both to prove
    // that a message is absent and to check a sequence.
    QStringList linesWith(const QString& part)
    {
        QStringList found;
        for (const QString& line : pageLines())
            if (line.contains(part))
                found << line;
        return found;
    }

    // An empty id means the task does not set that level. The options are an explicit empty
    // object, while web search and the image presets stay as PlannedTaskPresets starts them.
    static PlannedTaskPresets taxonomy(const QString& domain, const QString& subDomain = {},
                                       const QString& track = {}, const QString& templateId = {})
    {
        PlannedTaskPresets presets;
        presets.options = Json::object();
        presets.domainId = domain;
        presets.subDomainId = subDomain;
        presets.trackId = track;
        presets.templateId = templateId;
        return presets;
    }
};

} // namespace

TEST_F(CreationInputPageAutomaticTest, ThePresetsReplaceTheRememberedSettingsWithoutTheStoreOrTheConfiguration)
{
    // What the user left behind plays no part.
    store(CreationInputSettings::kWebSearchKey, QStringLiteral("false"));
    // Each remembered value differs from what the run should use: image generation on against off,
    // custom_count against per_paragraph, DeepSeek-R1 against DeepSeek-V3, vh-2 against vh-1. A
    // value that leaked in would show in the request.
    store(CreationInputSettings::kImageGenerationKey, QStringLiteral("true"));
    store(CreationInputSettings::kImageSettingsKey, QStringLiteral(R"({"image_generation_mode":"custom_count"})"));
    store(CreationInputSettings::kSelectedOptionsKey, QStringLiteral(R"({"model":"DeepSeek-R1"})"));
    store(QString::fromLatin1(kLastChooseVirtualHumanKey), QStringLiteral("vh-2"));
    // Starts both records afresh, so the seeding above is not counted when the run's own reads and
    // writes are checked.
    store_->changes.clear();
    store_->reads.clear();

    PlannedTaskPresets presets;
    // This mode conflicts on purpose with the one in imageSettings. The submitted options below
    // carry per_paragraph, so the image settings override the option map.
    presets.options = Json{{"model", "DeepSeek-V3"}, {"image_generation_mode", "main_image"}};
    presets.webSearch = true;
    presets.imageGeneration = false;
    presets.imageSettings = Json{{"image_generation_mode", "per_paragraph"}, {"image_generation_count", 2}};
    runToSubmit(automaticParams(QStringLiteral("秋天的第一杯奶茶"), presets));

    const QStringList lines = pageLines();
    ASSERT_GE(lines.size(), 5);
    // The presets are applied before a persona is chosen, which is why these lines say 未初始化 where
    // later ones carry the persona's id.
    EXPECT_EQ(lines.mid(0, 5), (QStringList{"【计划任务创作:未初始化】应用预设配置",
                                             "【计划任务创作:未初始化】网络搜索状态: true",
                                             "【计划任务创作:未初始化】图片生成状态: false",
                                             "【计划任务创作:未初始化】应用图片生成设置",
                                             "【计划任务创作:未初始化】初始化预设值完成"}));
    EXPECT_EQ(server_.requestCount(test::kInputPageConfigPath), 0u);
    EXPECT_EQ(store_->reads, QStringList{CreationInputSettings::kListCollapsedKey});
    EXPECT_TRUE(store_->changes.isEmpty()) << store_->changes.join("\n").toStdString();
    // The fields come with the configuration, which this run does not request, so the list stays
    // empty and the points stay at 0.
    EXPECT_TRUE(page_->settings()->state().fields.isEmpty());
    EXPECT_EQ(page_->settings()->state().estimatedPoints, 0);

    ASSERT_EQ(submitted_.size(), 1u);
    const CreationRequest& request = submitted_.front();
    EXPECT_EQ(request.topic, "秋天的第一杯奶茶");
    // The mode follows from the web search preset: true gives pro, and false gives normal in the
    // next test.
    EXPECT_EQ(request.creationMode, "pro");
    EXPECT_FALSE(request.enableImageGeneration);
    EXPECT_EQ(request.roleId, Nullable<QString>(QStringLiteral("vh-1"))) << "the first, not the remembered one";
    // The image mode and count are merged into the options even though image generation itself is
    // off.
    EXPECT_EQ(request.options, (Json{{"model", "DeepSeek-V3"},
                                     {"image_generation_mode", "per_paragraph"},
                                     {"image_generation_count", 2}}));
    // The presets must reach the visible controls as well as the request.
    EXPECT_TRUE(page_->inputPanel()->isWebSearchOn());
    EXPECT_EQ(page_->inputPanel()->imageSettings().mode, Option<QString>(QStringLiteral("per_paragraph")));
    // Called on a list, contains compares whole lines, so the mode, the template and the image
    // flag all have to match exactly.
    EXPECT_TRUE(linesWith(QStringLiteral("自动执行提交"))
                    .contains("【计划任务创作:vh-1】 自动执行提交(pro): 模板=无, 图片=false"));
}

TEST_F(CreationInputPageAutomaticTest, AnEmptyOptionMapSubmitsNoneThoughTheConfigurationHasDefaults)
{
    PlannedTaskPresets presets;
    // An empty object is a choice of its own: no default may be filled in for it.
    presets.options = Json::object();
    presets.webSearch = false;
    presets.imageGeneration = false;
    runToSubmit(automaticParams(QStringLiteral("主题"), presets));
    ASSERT_EQ(submitted_.size(), 1u);
    EXPECT_EQ(submitted_.front().options, Json::object());
    EXPECT_EQ(submitted_.front().creationMode, "normal");
    EXPECT_TRUE(page_->optionsPanel()->params().fields.isEmpty());
    // No image settings were preset, so the state holds none, and the matching log line is missing
    // too.
    EXPECT_TRUE(page_->settings()->state().imageGenerationSettings.isNull());
    EXPECT_TRUE(linesWith(QStringLiteral("应用图片生成设置")).isEmpty());
}

TEST_F(CreationInputPageAutomaticTest, ThePersonaIsTheTasksOrTheFirstAndNothingRunsWithoutPersonas)
{
    struct Case {
        QString presetId;
        QString expectedId;
        QString line;
    };
    // An id that is found, an id that is unknown and no id at all. The last two both end at the
    // first persona but log different reasons.
    const QList<Case> cases = {
        {"vh-2", "vh-2", "【计划任务创作:未初始化】找到匹配虚拟人: 小墨(vh-2)"},
        {"vh-gone", "vh-1", "【计划任务创作:未初始化】使用默认虚拟人: 小帆(vh-1)"},
        {"", "vh-1", "【计划任务创作:未初始化】未指定虚拟人，使用第一个: 小帆"},
    };
    for (const Case& c : cases) {
        // Leftovers would mislead this round: an old delay line could end the wait at once, and an
        // old request would make the count 2.
        logs_.clear();
        submitted_.clear();
        humans_.reset();
        runToSubmit(automaticParams(QStringLiteral("主题"), taxonomy({}), c.presetId));
        EXPECT_TRUE(pageLines().contains(c.line)) << pageLines().join("\n").toStdString();
        EXPECT_TRUE(pageLines().contains("【计划任务创作:" + c.expectedId + " 通过计划创作方式初始化"));
        ASSERT_EQ(submitted_.size(), 1u) << c.presetId.toStdString();
        EXPECT_EQ(submitted_.front().roleId, Nullable<QString>(c.expectedId));
    }
    // Choosing for the task remembers nothing.
    EXPECT_EQ(stored(QString::fromLatin1(kLastChooseVirtualHumanKey)), "<missing>");

    logs_.clear();
    submitted_.clear();
    humans_.reset();
    servePersonas(Json::array());
    openPage(automaticParams(QStringLiteral("主题"), taxonomy({})));
    // Makes sure the persona list was asked for before time moves, so that the missing submit is
    // not just a page that has not started.
    ASSERT_TRUE(server_.waitForRequestsTo(test::kInputPageHumansPath, 1));
    // One minute is far beyond the 5 second template wait and the 2 second submit delay, so a
    // submit that was merely late would have shown up.
    advance(60000);
    EXPECT_TRUE(submitted_.empty());
    EXPECT_NE(page_->spinner(), nullptr);
}

TEST_F(CreationInputPageAutomaticTest, TheTaxonomyIsFoundByIdAndEachMissingLevelIsLogged)
{
    runToSubmit(automaticParams(QStringLiteral("主题"), taxonomy("d1", "s1", "t2")));
    EXPECT_EQ(choices().selectedDomain->id, "d1");
    EXPECT_EQ(choices().selectedSubDomain->id, "s1");
    EXPECT_EQ(choices().selectedTrack->id, "t2");
    // The track also goes to the shared controller, not just to the page's own choices.
    EXPECT_EQ(controller_->trackId(), Nullable<QString>(QStringLiteral("t2")));
    // The search text ends with the closing bracket, so it finds just the lines with that exact
    // prefix. mid(1, 6) leaves out the first of them and takes the next six, the whole taxonomy
    // step in order.
    EXPECT_EQ(linesWith(QStringLiteral("【计划任务创作:vh-1】")).mid(1, 6),
              (QStringList{"【计划任务创作:vh-1】应用领域设置开始", "【计划任务创作:vh-1】设置领域: 科技",
                           "【计划任务创作:vh-1】设置子领域: 数码", "【计划任务创作:vh-1】设置赛道: 教程",
                           "【计划任务创作:vh-1】未提供模板ID", "【计划任务创作:vh-1】领域设置完成"}))
        << pageLines().join("\n").toStdString();
    ASSERT_EQ(submitted_.size(), 1u);
    // The names are joined with "-", from domain to track.
    EXPECT_EQ(submitted_.front().domainAndSubDomainAndTrack, Nullable<QString>(QStringLiteral("科技-数码-教程")));
    EXPECT_EQ(submitted_.front().trackId, Nullable<QString>(QStringLiteral("t2")));
    // The picker shows the task's choice, and no remembered key was written.
    ASSERT_NE(page_->taxonomyPicker(), nullptr);
    EXPECT_EQ(page_->taxonomyPicker()->selectedTrack()->id, "t2");
    EXPECT_TRUE(store_->changes.isEmpty()) << store_->changes.join("\n").toStdString();

    struct Case {
        PlannedTaskPresets presets;
        QString line;
        QString path;
    };
    // An unknown id leaves its place in the path empty but keeps both separators: a missing
    // sub-domain gives "科技--", a missing track "科技-数码-". The levels above it stay set and the
    // submit still happens.
    const QList<Case> cases = {
        {taxonomy("d1", "s9"), "【计划任务创作:vh-1】未找到子领域ID: s9", "科技--"},
        {taxonomy("d1", "s1", "t9"), "【计划任务创作:vh-1】未找到赛道ID: t9", "科技-数码-"},
    };
    for (const Case& c : cases) {
        logs_.clear();
        submitted_.clear();
        humans_.reset();
        runToSubmit(automaticParams(QStringLiteral("主题"), c.presets));
        EXPECT_TRUE(pageLines().contains(c.line)) << pageLines().join("\n").toStdString();
        ASSERT_EQ(submitted_.size(), 1u);
        EXPECT_EQ(submitted_.front().domainAndSubDomainAndTrack, Nullable<QString>(c.path));
    }
}

TEST_F(CreationInputPageAutomaticTest, AnUnknownDomainLoadsNoTemplateAndStillSubmits)
{
    runToSubmit(automaticParams(QStringLiteral("主题"), taxonomy("d-gone", {}, {}, "u2")));
    EXPECT_TRUE(pageLines().contains("【计划任务创作:vh-1】未找到领域ID: d-gone"));
    EXPECT_TRUE(linesWith(QStringLiteral("加载模板")).isEmpty());
    // The task does name template u2, but without a domain neither template list is requested.
    EXPECT_EQ(server_.requestCount(test::kUserTemplatesPath) + server_.requestCount(test::kSystemTemplatesPath), 0u);
    ASSERT_EQ(submitted_.size(), 1u);
    // The submit goes out with no domain at all, not with the unknown id.
    EXPECT_FALSE(submitted_.front().domainId);
    EXPECT_FALSE(submitted_.front().templateId);
}

TEST_F(CreationInputPageAutomaticTest, TheTemplateIsTheTasksOrTheFirstSystemOneOrTheFirstUserOne)
{
    runToSubmit(automaticParams(QStringLiteral("主题"), taxonomy("d1", "s1", {}, "u2")));
    ASSERT_EQ(submitted_.size(), 1u);
    EXPECT_EQ(submitted_.front().templateId, Nullable<QString>(QStringLiteral("u2")));
    // The count covers both lists together, the user's templates and the system's.
    EXPECT_TRUE(pageLines().contains("【计划任务创作:vh-1】获取到3个模板")) << pageLines().join("\n").toStdString();
    EXPECT_TRUE(pageLines().contains("【计划任务创作:vh-1】设置模板: 模版"));
    EXPECT_TRUE(pageLines().contains("【计划任务创作:vh-1】模板状态: 系统=完成, 用户=完成"));
    // The template step runs inside the taxonomy step, before the submit.
    const QStringList lines = pageLines();
    // indexOf gives -1 for a missing line, and -1 would pass as "earlier". Once this index is
    // known to be 0 or more, the chain of LT checks proves that each later line exists as well as
    // its order.
    const qsizetype asked = lines.indexOf("【计划任务创作:vh-1】加载模板: u2");
    const qsizetype loaded = lines.indexOf("【计划任务创作:vh-1】模板加载完成");
    ASSERT_GE(asked, 0);
    EXPECT_LT(asked, loaded);
    EXPECT_LT(loaded, lines.indexOf("【计划任务创作:vh-1】领域设置完成"));
    EXPECT_LT(lines.indexOf("【计划任务创作:vh-1】领域设置完成"), lines.indexOf("【计划任务创作:vh-1】 准备自动执行"));
    // The user's template requests went with the task's ids and a refresh.
    const test::RecordedRequest user = server_.requestsTo(test::kUserTemplatesPath).back();
    EXPECT_EQ(user.param("domain_id"), "d1");
    EXPECT_EQ(user.param("sub_domain_id"), "s1");
    EXPECT_TRUE(store_->changes.isEmpty()) << store_->changes.join("\n").toStdString();

    logs_.clear();
    submitted_.clear();
    humans_.reset();
    runToSubmit(automaticParams(QStringLiteral("主题"), taxonomy("d1", "s1", {}, "gone")));
    ASSERT_EQ(submitted_.size(), 1u);
    // This is the system template s1. The sub-domain in the presets has the same id, but the two
    // are unrelated.
    EXPECT_EQ(submitted_.front().templateId, Nullable<QString>(QStringLiteral("s1")));
    EXPECT_TRUE(pageLines().contains("【计划任务创作:vh-1】设置模板: 推荐模版(未找到指定模板，使用第一个)"));

    // Without system templates the first of the user's.
    server_.handle("GET", test::kSystemTemplatesPath, [](const test::RecordedRequest&) {
        return test::Reply::json(ok(test::templatePage(Json::array(), 0)));
    });
    logs_.clear();
    submitted_.clear();
    humans_.reset();
    runToSubmit(automaticParams(QStringLiteral("主题"), taxonomy("d1", "s1", {}, "gone")));
    ASSERT_EQ(submitted_.size(), 1u);
    EXPECT_EQ(submitted_.front().templateId, Nullable<QString>(QStringLiteral("u1")));

    // No template at all.
    logs_.clear();
    submitted_.clear();
    humans_.reset();
    runToSubmit(automaticParams(QStringLiteral("主题"), taxonomy("d2", {}, {}, "gone")));
    EXPECT_TRUE(pageLines().contains("【计划任务创作:vh-1】未找到任何模板"));
    ASSERT_EQ(submitted_.size(), 1u);
    // Finding no template does not stop the run; the request just leaves the id out.
    EXPECT_FALSE(submitted_.front().templateId);
}

TEST_F(CreationInputPageAutomaticTest, TemplateListsStillLoadingAfterFiveSecondsAreNotWaitedFor)
{
    // Shared with the handler by value, so the gate stays alive for as long as a held request
    // needs it.
    auto gate = std::make_shared<test::ReplyGate>();
    server_.handle("GET", test::kSystemTemplatesPath, [gate](const test::RecordedRequest&) {
        gate->wait();
        return test::Reply::json(ok(test::templatePage(Json::array({test::templateJson("s1")}), 1)));
    });
    openPage(automaticParams(QStringLiteral("主题"), taxonomy("d1", "s1", {}, "u2")));
    // The wait has to be under way before time is advanced, and this line shows that the template
    // step was reached.
    ASSERT_TRUE(test::pumpUntil([this] {
        settle();
        return pageLines().contains("【计划任务创作:vh-1】模板ID: u2");
    }));
    // Stops 100 ms short of the limit, where neither the timeout nor the submit delay may have
    // been logged. The next 100 ms reach the limit exactly.
    advance(CreationInputChoices::kPlannedTemplateWaitMs - 100);
    EXPECT_TRUE(linesWith(QStringLiteral("超时")).isEmpty());
    EXPECT_TRUE(linesWith(QStringLiteral("延迟2秒后提交")).isEmpty());
    advance(100);
    ASSERT_TRUE(test::pumpUntil([this] {
        settle();
        return !linesWith(QStringLiteral("延迟2秒后提交")).isEmpty();
    }));
    EXPECT_TRUE(pageLines().contains("【计划任务创作:vh-1】模板加载超时，跳过等待")) << pageLines().join("\n").toStdString();
    advance(CreationInputChoices::kPlannedSubmitDelayMs);
    ASSERT_EQ(submitted_.size(), 1u);
    // After a timeout no fallback template is picked, and the u2 named by the task is not sent
    // either.
    EXPECT_FALSE(submitted_.front().templateId);
    // Releases the held handler, which would otherwise go on waiting after the test is done.
    gate->open();
}

TEST_F(CreationInputPageAutomaticTest, TheSubmitNeedsATitleLogsItShortAndSendsItAsTheTaskGaveIt)
{
    // An empty title ends the run at the condition check, so this waits for that line; the delay
    // line would not come.
    runUntilLogged(automaticParams(QString(), taxonomy({})), QStringLiteral("自动执行条件不满足"));
    EXPECT_TRUE(pageLines().contains("【计划任务创作:vh-1】 自动执行条件不满足: 文本=false, 虚拟人=true"));
    // Well past the submit delay, to show that no submit was scheduled.
    advance(10000);
    EXPECT_TRUE(submitted_.empty());

    struct Case {
        QString title;
        QString logged;
    };
    // The first title has 25 characters and is logged as its first 20 plus "...". The second has
    // exactly 20 and is logged whole, so shortening starts at 21. The submitted topic is the full
    // title in both cases.
    const QList<Case> cases = {
        {QStringLiteral("一二三四五六七八九十一二三四五六七八九十一二三四五"),
         QStringLiteral("一二三四五六七八九十一二三四五六七八九十...")},
        {QStringLiteral("一二三四五六七八九十一二三四五六七八九十"),
         QStringLiteral("一二三四五六七八九十一二三四五六七八九十")},
    };
    for (const Case& c : cases) {
        logs_.clear();
        submitted_.clear();
        humans_.reset();
        runUntilLogged(automaticParams(c.title, taxonomy({})), QStringLiteral(" 延迟2秒后提交"));
        // The user edits the field meanwhile: the task's title still goes.
        page_->topicTextController()->setText(QStringLiteral("改过的主题"));
        advance(CreationInputChoices::kPlannedSubmitDelayMs);
        EXPECT_TRUE(pageLines().contains("【计划任务创作:vh-1】 准备提交: " + c.logged));
        ASSERT_EQ(submitted_.size(), 1u);
        EXPECT_EQ(submitted_.front().topic, c.title);
    }
}

TEST_F(CreationInputPageAutomaticTest, ClosingThePageDuringTheDelayCancelsTheSubmit)
{
    runUntilLogged(automaticParams(QStringLiteral("主题"), taxonomy({})), QStringLiteral(" 延迟2秒后提交"));
    // page_ is cleared along with the window, so that no stale pointer is left, and pending events
    // are processed so the teardown is finished before the delay runs out.
    window_.reset();
    page_ = nullptr;
    test::processPendingEvents();
    advance(CreationInputChoices::kPlannedSubmitDelayMs);
    EXPECT_TRUE(submitted_.empty());
    // The cancelled run still reports its end in the log.
    EXPECT_TRUE(pageLines().contains("【计划任务创作:vh-1】 组件已卸载，取消提交"))
        << pageLines().join("\n").toStdString();
}

TEST_F(CreationInputPageAutomaticTest, TheNormalStartStillReadsTheRememberedSettingsBeforeTheConfiguration)
{
    // DeepSeek-R1 must survive because the model field exists, while "gone" belongs to no field
    // and must be pruned.
    store(CreationInputSettings::kSelectedOptionsKey, QStringLiteral(R"({"model":"DeepSeek-R1","gone":1})"));
    store(CreationInputSettings::kWebSearchKey, QStringLiteral("true"));
    store_->changes.clear();
    store_->reads.clear();
    openStartedPage();
    // These keys together are the remembered settings, of which the automatic run reads just the
    // first.
    for (const QString& key : {CreationInputSettings::kListCollapsedKey, CreationInputSettings::kWebSearchKey,
                               CreationInputSettings::kSelectedOptionsKey,
                               CreationInputSettings::kSelectedCategoriesKey, CreationInputSettings::kImageGenerationKey,
                               CreationInputSettings::kImageSettingsKey, QString::fromLatin1(kLastChooseVirtualHumanKey)})
        EXPECT_TRUE(store_->reads.contains(key)) << key.toStdString();
    EXPECT_EQ(server_.requestCount(test::kInputPageConfigPath), 1u);
    // Pruned to the configuration's fields, the defaults filled, saved back.
    EXPECT_EQ(page_->settings()->state().selectedOptions,
              (Json{{"model", "DeepSeek-R1"}, {"content_length", 1200.0}, {"style", "活泼"}}));
    // Writes are recorded as key=value. The slider default is stored as 1200.0, a real number.
    EXPECT_TRUE(store_->changes.contains(CreationInputSettings::kSelectedOptionsKey
                                         + R"(={"model":"DeepSeek-R1","content_length":1200.0,"style":"活泼"})"))
        << store_->changes.join("\n").toStdString();
    EXPECT_TRUE(page_->settings()->state().proMode);
    EXPECT_TRUE(pageLines().contains("【计划任务创作:未初始化】正常模式"));
    EXPECT_TRUE(linesWith(QStringLiteral("自动执行")).isEmpty());
    // Twice the planned delay, so an automatic submit started by mistake would have fired by now.
    advance(CreationInputChoices::kPlannedSubmitDelayMs * 2);
    EXPECT_TRUE(submitted_.empty()) << "the normal page waits for the user";
}

TEST_F(CreationInputPageAutomaticTest, AUserSendingDuringTheDelayIsTheOnlySubmit)
{
    // The task's own submit is already pending at this point, so the user's send has to cancel it.
    runUntilLogged(automaticParams(QStringLiteral("任务的题目"), taxonomy({})), QStringLiteral(" 延迟2秒后提交"));
    page_->topicTextController()->setText(QStringLiteral("自己写的题目"));
    settle();
    page_->inputPanel()->submit();
    settle();
    // The user's request goes out at once, without waiting for the delay.
    ASSERT_EQ(submitted_.size(), 1u);
    advance(CreationInputChoices::kPlannedSubmitDelayMs);
    ASSERT_EQ(submitted_.size(), 1u) << "the task would be created twice";
    // The one request carries the user's text. In the earlier test, an edit that was not sent left
    // the task's title in place.
    EXPECT_EQ(submitted_.front().topic, "自己写的题目");
    // The pending submit ends with the same line as when the page is closed.
    EXPECT_TRUE(pageLines().contains("【计划任务创作:vh-1】 组件已卸载，取消提交"));
}
