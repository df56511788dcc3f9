// One-click studio generation against the loopback server on a fake clock:
// the templates, the form's counters and checks, the capability hints, the
// request, the 120-second run with its countdown, its time-out, refusal and
// success, and what the studio list shows after each.
#include "studio/views/generation/auto_generate_studio_dialog.h"
#include "studio/views/generation/studio_generation_entry_card.h"
#include "studio/views/generation/studio_generation_result_dialog.h"

#include "studio/views/guide_navigation_buttons.h"

#include "studio/models/studio_presets.h"
#include "studio/state/ai_studio_cubit.h"
#include "studio/studio_services.h"

#include "studio/studio_test_env.h"

#include "core/state/run_detached.h"
#include "kit/animation/clock_animation.h"
#include "kit/buttons/general_button.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "kit/forms/toggle_switch.h"
#include "kit/inputs/app_text_field.h"
#include "kit/inputs/text_controller.h"
#include "kit/theme/themed_frame.h"
#include "support/kit_test_util.h"
#include "support/reply_gate.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace mofan;
using namespace mofan::test;

namespace {

// The tests take the generation dialog through a whole run: open it as the studio list does, fill
// in the form, start, and then meet a refusal, a time-out or a success. The server holds or gives
// the reply, while the fake clock moves the countdown, so 120 seconds pass without waiting. The
// dialog and the result dialog are looked up in the fixture's window, a shared flag tells when the
// opener has finished, and counting requests to the list path shows whether the list was
// refreshed. The presets and the text helpers are tested by themselves first.
const std::string kGeneratePath = kStudiosPath + "/auto-generate";
const std::string kBuiltInPath = "/api/v1/ai/capabilities/system/built-in";

// The ids differ from the names on purpose for the hints: the chips and the request work with
// names such as web_search, not with c1.
Json catalogueJson()
{
    return Json{{"capabilities",
                 Json::array({Json{{"id", "c1"}, {"name", "web_search"}, {"display_name", "联网搜索"}, {"type", "web_search"}},
                              Json{{"id", "c2"}, {"name", "web_crawl"}, {"display_name", "网页抓取"}, {"type", "web_crawl"}}})}};
}

TEST(StudioPresetsTest, AHundredEntriesInFourPartsWithinTheirLengths)
{
    const QList<QString> entries = studioPresetEntries();
    ASSERT_EQ(entries.size(), 100);
    const QList<StudioPreset> presets = parseStudioPresets(entries);
    QStringList names;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        // The parts are name, description, goal and audience, divided by a vertical bar, so no
        // part may contain one.
        EXPECT_EQ(entries[i].split('|').size(), 4) << i;
        const StudioPreset& preset = presets[i];
        EXPECT_FALSE(preset.description.isEmpty());
        // QString's size counts UTF-16 units, so each Chinese character in these texts counts as
        // one.
        EXPECT_LE(preset.description.size(), 55) << preset.name.toStdString();
        EXPECT_LE(preset.goal.size(), 33) << preset.name.toStdString();
        EXPECT_LE(preset.audience.size(), 25) << preset.name.toStdString();
        names << preset.name;
    }
    EXPECT_EQ(names.first(), "新人写作陪跑工作室");
    EXPECT_EQ(names[9], "二次元文化共创工坊");
    EXPECT_EQ(names[13], "SaaS 产品写作社");
    EXPECT_EQ(names.last(), "城市更新观察团");
    EXPECT_EQ(presets[1].goal, "构建 100 条可复用的爆款脚本模板并支持日更需求。");
    // The set drops duplicates, so a size of 100 means that no two templates share a name.
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), 100);

    // The number of parts has to be exactly four: three fail here and five fail below, and the
    // message quotes the whole entry.
    const QString broken = QStringLiteral("名字|描述|目标");
    try {
        parseStudioPreset(broken);
        ADD_FAILURE() << "a three-part entry parsed";
    } catch (const InvalidPresetEntry& e) {
        EXPECT_EQ(e.message(), "Invalid preset entry: " + broken);
    }
    EXPECT_THROW(parseStudioPreset(QStringLiteral("a|b|c|d|e")), InvalidPresetEntry);
    // Ten templates make a batch and a started batch counts as one: 100 give 10 and 101 give 11.
    // An empty list still gives 1, so a label such as 1/1 remains possible.
    EXPECT_EQ(studioPresetBatchCount(100), 10);
    EXPECT_EQ(studioPresetBatchCount(101), 11);
    EXPECT_EQ(studioPresetBatchCount(0), 1);
}

TEST(StudioGenerationTextsTest, TheCountdownAndTheDescriptionCheck)
{
    EXPECT_EQ(generationCountdownText(120), "02:00");
    EXPECT_EQ(generationCountdownText(59), "00:59");
    EXPECT_EQ(generationCountdownText(0), "00:00");
    // Seconds below zero are shown as zero and not as a negative time.
    EXPECT_EQ(generationCountdownText(-3), "00:00");
    EXPECT_EQ(validateStudioDescription("   "), QStringLiteral("请输入目标描述"));
    // Nine characters between two spaces: 11 as typed, but 9 after trimming, which is one too few.
    EXPECT_EQ(validateStudioDescription(" 一二三四五六七八九 "), QStringLiteral("描述至少需要10个字符"));
    // One above the upper limit; the next line takes exactly 10, the lower limit, and nullopt
    // means there is no complaint.
    EXPECT_EQ(validateStudioDescription(QString(1001, QChar(u'字'))), QStringLiteral("描述不能超过1000个字符"));
    EXPECT_EQ(validateStudioDescription(QString(10, QChar(u'字'))), std::nullopt);
}

// Owns the window that the dialogs open over and the cubit whose list they refresh. Most tests
// start with openFromList(), then act on the returned dialog and wait for listDone_ when the
// closing itself matters.
class AutoGenerateStudioDialogTest : public StudioTestEnv {
protected:
    void SetUp() override
    {
        StudioTestEnv::SetUp();
        // The dialog reads the catalogue as soon as it opens, so the reply is set here; a test
        // that wants a failure replaces it before opening.
        server_.replyJson("GET", kBuiltInPath, ok(catalogueJson()));
        server_.replyJson("GET", kStudiosPath, ok(Json{{"items", Json::array()}, {"total", 0}}));
        window_.resize(1280, 900);
        showActive(&window_);
    }
    void TearDown() override
    {
        // Tests may end with a dialog still open. It is closed while the window and the cubit
        // still exist, and the events that follow let the waiting opener finish.
        for (QWidget* shown : {static_cast<QWidget*>(dialog()), static_cast<QWidget*>(resultDialog())})
            if (shown)
                closeModalDialog(shown);
        processPendingEvents();
    }
    AutoGenerateStudioDialog* dialog() const { return window_.findChild<AutoGenerateStudioDialog*>(); }
    StudioGenerationResultDialog* resultDialog() const { return window_.findChild<StudioGenerationResultDialog*>(); }
    // Opened as the studio list opens it.
    AutoGenerateStudioDialog* openFromList()
    {
        // Everything is passed as a parameter because the lambda is a temporary: its captures
        // would be gone at the end of this statement, while parameters are kept in the coroutine
        // for as long as it waits. The flag is set only after the dialog flow has ended, so
        // listDone_ stands for the return to the list.
        runDetached([](QWidget* window, std::shared_ptr<AIStudioCubit> cubit, std::shared_ptr<bool> done) -> QCoro::Task<> {
            co_await openStudioGenerationDialog(window, cubit, newStudioMakers());
            *done = true;
        }(&window_, cubit_, listDone_));
        EXPECT_TRUE(pumpUntil([this] { return dialog() != nullptr; }));
        // Holds for a failed catalogue too, since loading ends either way.
        EXPECT_TRUE(pumpUntil([this] { return !dialog()->isLoadingCapabilities(); }));
        // The clock is fake, so whatever is timed stands still until it is moved on here.
        clock_->advance(400);
        processPendingEvents();
        return dialog();
    }
    void type(AppTextField* field, const QString& text) { field->controller()->setText(text); }
    void describe(AutoGenerateStudioDialog* shown)
    {
        type(shown->descriptionField(), QStringLiteral("一个专注科技评测与数码资讯的内容工作室"));
    }
    // Seconds of the countdown, each a real turn for the timers to land.
    void waitSeconds(int seconds)
    {
        for (int i = 0; i < seconds; ++i)
            clock_->advance(1000);
        processPendingEvents();
    }
    // Only the list's own path counts; the generation request goes to a longer path and is not
    // included.
    std::size_t studioListLoads() const { return server_.requestsTo(kStudiosPath).size(); }

    std::shared_ptr<AIStudioCubit> cubit_ = newStudioCubit();
    std::shared_ptr<bool> listDone_ = std::make_shared<bool>(false);
    ThemedFrame window_;
};

TEST_F(AutoGenerateStudioDialogTest, StartsOnTheFirstBatchWithTheFirstTemplateOpen)
{
    AutoGenerateStudioDialog* shown = openFromList();
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->presetCards().size(), 10);
    EXPECT_EQ(shown->presetCards()[0]->name(), "新人写作陪跑工作室");
    EXPECT_TRUE(shown->presetCards()[0]->isSelected());
    // Only the selected card is checked for this button; being open is what gives a card its way
    // to apply the template.
    EXPECT_NE(shown->presetCards()[0]->applyButton(), nullptr);
    EXPECT_EQ(shown->batchButtonText(), "换一批 (1/10)");
    EXPECT_EQ(shown->memberBadgeText(), "5 人");
    EXPECT_FALSE(shown->existingSwitch()->isOn());
    EXPECT_EQ(shown->existingLine(), "按需创建全新虚拟人");
    QTest::mouseClick(shown->existingSwitch(), Qt::LeftButton);
    EXPECT_EQ(shown->existingLine(), "将优先使用已创建的虚拟人");

    // Ten clicks go once around: the ninth reaches batch 9, shown as 10/10, and the tenth gives 10
    // % 10 = 0, shown as 1/10. The selection is an index into all hundred templates, so batch 3
    // selects number 30.
    for (int i = 1; i <= 10; ++i) {
        QTest::mouseClick(shown->batchButton(), Qt::LeftButton);
        const int batch = i % 10;
        EXPECT_EQ(shown->batchIndex(), batch);
        EXPECT_EQ(shown->batchButtonText(), "换一批 (" + QString::number(batch + 1) + "/10)");
        EXPECT_EQ(shown->selectedPreset(), batch * 10);
        ASSERT_FALSE(shown->presetCards().isEmpty());
        EXPECT_TRUE(shown->presetCards()[0]->isSelected());
        EXPECT_EQ(shown->presetCards()[0]->name(), shown->presets()[batch * 10].name);
    }
}

TEST_F(AutoGenerateStudioDialogTest, ATemplateIsSelectedThenAppliedLeavingTheRestAlone)
{
    AutoGenerateStudioDialog* shown = openFromList();
    // Set before the template is used, so the last checks can show that applying it leaves the
    // member count, the hints and the switch alone.
    shown->setMemberCount(8);
    shown->toggleHint("web_crawl");
    QTest::mouseClick(shown->presetCards()[6], Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(shown->selectedPreset(), 6);
    EXPECT_TRUE(shown->descriptionField()->text().isEmpty()) << "selecting fills nothing";
    // A second click on the card that is already selected applies it; the first one only selected
    // it.
    QTest::mouseClick(shown->presetCards()[6], Qt::LeftButton, {}, QPoint(20, 10));
    const StudioPreset& seventh = shown->presets()[6];
    EXPECT_EQ(shown->descriptionField()->text(), seventh.description);
    EXPECT_EQ(shown->goalField()->text(), seventh.goal);
    EXPECT_EQ(shown->audienceField()->text(), seventh.audience);
    EXPECT_TRUE(visibleToasts(&window_).contains("已填充推荐模板"));
    EXPECT_EQ(shown->memberCount(), 8);
    EXPECT_EQ(shown->capabilityHints(), QStringList{"web_crawl"});
    EXPECT_FALSE(shown->usesExistingVirtualHumans());
}

TEST_F(AutoGenerateStudioDialogTest, TheCounterCountsWhatIsTypedTheCheckTheTrimmedText)
{
    AutoGenerateStudioDialog* shown = openFromList();
    EXPECT_TRUE(shown->descriptionCounterInError()) << "the empty field";
    // The counter shows 11 and is content because it counts the spaces. The check on generating
    // trims to 9 and refuses.
    type(shown->descriptionField(), QStringLiteral(" 一二三四五六七八九 "));
    EXPECT_EQ(shown->descriptionCounter(), "11/1000");
    EXPECT_FALSE(shown->descriptionCounterInError());
    QTest::mouseClick(shown->generateButton(), Qt::LeftButton);
    processPendingEvents();
    EXPECT_EQ(shown->descriptionError(), "描述至少需要10个字符");
    EXPECT_FALSE(shown->isGenerating());
    type(shown->descriptionField(), QStringLiteral("    "));
    QTest::mouseClick(shown->generateButton(), Qt::LeftButton);
    processPendingEvents();
    EXPECT_EQ(shown->descriptionError(), "请输入目标描述");
    // If the refused click had started a countdown, three seconds would bring it down to 117.
    clock_->advance(3000);
    EXPECT_EQ(shown->remainingSeconds(), 120) << "no countdown runs";
    EXPECT_TRUE(server_.requestsTo(kGeneratePath).empty());

    // The goal takes no more than 200 characters.
    shown->goalField()->setFocus();
    // Typed as keys, so the text passes through the field's own input: 205 keys leave 200
    // characters.
    QTest::keyClicks(shown->goalField()->editorWidget(), QString(205, QChar(u'g')));
    EXPECT_EQ(shown->goalField()->text().size(), 200);
}

TEST_F(AutoGenerateStudioDialogTest, HintsFollowTheChipsInTheOrderChosen)
{
    AutoGenerateStudioDialog* shown = openFromList();
    ASSERT_EQ(shown->capabilityChips().size(), 2);
    EXPECT_FALSE(shown->showsNoCapabilities());
    QTest::mouseClick(shown->capabilityChips()[0], Qt::LeftButton);
    QTest::mouseClick(shown->capabilityChips()[1], Qt::LeftButton);
    EXPECT_EQ(shown->capabilityHints(), (QStringList{"web_search", "web_crawl"}));
    EXPECT_EQ(shown->hintBadgeText(), "2");
    // Taking a hint away closes the gap and keeps the order of the rest; choosing it again would
    // put it at the end.
    QTest::mouseClick(shown->capabilityChips()[0], Qt::LeftButton);
    EXPECT_EQ(shown->capabilityHints(), QStringList{"web_crawl"});
    EXPECT_EQ(shown->hintBadgeText(), "1");
}

TEST_F(AutoGenerateStudioDialogTest, AFailedCatalogueShowsThatNoneIsAvailable)
{
    // Replaces the fixture's catalogue before the dialog opens and asks for it.
    server_.replyJson("GET", kBuiltInPath, refused("不可用"));
    AutoGenerateStudioDialog* shown = openFromList();
    EXPECT_TRUE(shown->capabilityChips().isEmpty());
    EXPECT_TRUE(shown->showsNoCapabilities());
}

TEST_F(AutoGenerateStudioDialogTest, TheRequestCarriesTrimmedTextsAndOnlyWhatWasGiven)
{
    // A refusal brings the form back, so the same dialog can send a second request with more
    // fields filled.
    server_.replyJson("POST", kGeneratePath, refused("m"));
    AutoGenerateStudioDialog* shown = openFromList();
    type(shown->descriptionField(), QStringLiteral("  一个专注科技评测与数码资讯的内容工作室  "));
    type(shown->goalField(), QStringLiteral("  每周三篇  "));
    shown->setMemberCount(7);
    QTest::mouseClick(shown->generateButton(), Qt::LeftButton);
    ASSERT_TRUE(server_.waitForRequestsTo(kGeneratePath, 1));
    const Json sent = server_.requestsTo(kGeneratePath).front().json();
    EXPECT_EQ(sent["description"], "一个专注科技评测与数码资讯的内容工作室");
    EXPECT_EQ(sent["primary_goal"], "每周三篇");
    // Empty optional fields are left out altogether, not sent as empty text or an empty list.
    EXPECT_FALSE(sent.contains("target_audience"));
    EXPECT_FALSE(sent.contains("system_capability_hints"));
    EXPECT_EQ(sent["member_count"], 7);
    EXPECT_EQ(sent["use_existing_virtual_humans"], false);

    // The second click would come too early while the first run is still waiting for its refusal.
    ASSERT_TRUE(pumpUntil([&] { return !shown->isGenerating(); }));
    shown->toggleHint("web_search");
    type(shown->audienceField(), QStringLiteral(" 数码爱好者 "));
    QTest::mouseClick(shown->generateButton(), Qt::LeftButton);
    ASSERT_TRUE(server_.waitForRequestsTo(kGeneratePath, 2));
    const Json second = server_.requestsTo(kGeneratePath).back().json();
    EXPECT_EQ(second["target_audience"], "数码爱好者");
    EXPECT_EQ(second["system_capability_hints"], Json::array({"web_search"}));
}

TEST_F(AutoGenerateStudioDialogTest, ARefusalToastsAndKeepsTheFormForANewRun)
{
    server_.replyJson("POST", kGeneratePath, refused("m"));
    AutoGenerateStudioDialog* shown = openFromList();
    describe(shown);
    type(shown->goalField(), QStringLiteral("目标"));
    QTest::mouseClick(shown->generateButton(), Qt::LeftButton);
    // Both conditions are needed: not generating is also true before a run has begun, so the
    // recorded request proves that this one took place.
    ASSERT_TRUE(pumpUntil([&] { return !shown->isGenerating() && server_.requestsTo(kGeneratePath).size() == 1; }));
    // The server's m arrives wrapped twice, once by the call and once by the service's own
    // sentence, and the toast adds its beginning in front.
    EXPECT_TRUE(visibleToasts(&window_).contains("生成失败: Exception: 自动生成工作室失败: Exception: m"));
    EXPECT_TRUE(shown->formView()->isVisible());
    EXPECT_EQ(shown->goalField()->text(), "目标");
    EXPECT_FALSE(shown->descriptionField()->text().isEmpty());

    // The second reply is held so that the run can be looked at in its first moment: the countdown
    // starts at the full 120 again.
    auto gate = std::make_shared<ReplyGate>();
    server_.handle("POST", kGeneratePath, [gate](const RecordedRequest&) {
        gate->wait();
        return Reply::json(refused("m"));
    });
    QTest::mouseClick(shown->generateButton(), Qt::LeftButton);
    ASSERT_TRUE(server_.waitForRequestsTo(kGeneratePath, 2));
    EXPECT_EQ(shown->remainingSeconds(), 120);
    EXPECT_EQ(shown->waitingCountdownText(), "剩余时间: 02:00");
    // Releases the handler, which would otherwise still be blocked when the test ends.
    gate->open();
}

TEST_F(AutoGenerateStudioDialogTest, CancellingBeforeARunShowsNothing)
{
    AutoGenerateStudioDialog* shown = openFromList();
    QTest::mouseClick(shown->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([this] { return *listDone_; }));
    EXPECT_TRUE(visibleToasts(&window_).isEmpty());
    // A cancelled dialog created nothing, so the list is not read again.
    EXPECT_EQ(studioListLoads(), 0u);
}

TEST_F(AutoGenerateStudioDialogTest, NoReplyWithinTheLimitShowsTheTimeOutView)
{
    auto gate = std::make_shared<ReplyGate>();
    server_.handle("POST", kGeneratePath, [gate](const RecordedRequest&) {
        gate->wait();
        // The held answer would be a success. That makes the later check strict: even a finished
        // studio must not open the result once the limit has passed.
        return Reply::json(ok(Json{{"studio", studioJson("s9")}, {"plan", Json::object()}}));
    });
    AutoGenerateStudioDialog* shown = openFromList();
    describe(shown);
    QTest::mouseClick(shown->generateButton(), Qt::LeftButton);
    ASSERT_TRUE(server_.waitForRequestsTo(kGeneratePath, 1));
    EXPECT_TRUE(shown->waitingView()->isVisible());
    EXPECT_TRUE(shown->overlay()->isVisible());
    EXPECT_FALSE(shown->footer()->isVisible());
    EXPECT_EQ(shown->waitingCountdownText(), "剩余时间: 02:00");
    waitSeconds(1);
    EXPECT_EQ(shown->waitingCountdownText(), "剩余时间: 01:59");
    QTest::mouseClick(shown->closeButton(), Qt::LeftButton);
    processPendingEvents();
    EXPECT_EQ(dialog(), shown) << "the close button does nothing while waiting";

    // With the second already spent this makes 120, exactly the limit.
    waitSeconds(119);
    ASSERT_TRUE(pumpUntil([&] { return shown->isTimedOut() && !shown->isGenerating(); }));
    EXPECT_TRUE(shown->timeoutView()->isVisible());
    EXPECT_FALSE(shown->overlay()->isVisible());
    // This toast comes from the run itself. The one after closing lacks one character, 请, and
    // comes only from the close and refresh button, so the two must not be mixed up.
    EXPECT_TRUE(visibleToasts(&window_).contains("请求超时，请稍后在工作室列表中查看最新状态"));
    EXPECT_TRUE(shown->closeButton()->isEnabled());

    // The late reply changes nothing.
    gate->open();
    processPendingEvents();
    clock_->advance(1000);
    processPendingEvents();
    EXPECT_TRUE(shown->timeoutView()->isVisible());
    EXPECT_EQ(window_.findChild<StudioGenerationResultDialog*>(), nullptr);

    // The time-out alone does not refresh the list; the count before the click makes the later
    // request the button's.
    EXPECT_EQ(studioListLoads(), 0u);
    QTest::mouseClick(shown->closeAndRefreshButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([this] { return *listDone_; }));
    EXPECT_TRUE(visibleToasts(&window_).contains("请求超时，稍后在工作室列表中查看最新状态"));
    EXPECT_TRUE(server_.waitForRequestsTo(kStudiosPath, 1)) << "the button refreshes the list";
}

TEST_F(AutoGenerateStudioDialogTest, TheHeaderCloseOnTheTimeOutViewClosesWithoutAToast)
{
    auto gate = std::make_shared<ReplyGate>();
    server_.handle("POST", kGeneratePath, [gate](const RecordedRequest&) {
        gate->wait();
        return Reply::json(refused("late"));
    });
    AutoGenerateStudioDialog* shown = openFromList();
    describe(shown);
    QTest::mouseClick(shown->generateButton(), Qt::LeftButton);
    ASSERT_TRUE(server_.waitForRequestsTo(kGeneratePath, 1));
    waitSeconds(120);
    ASSERT_TRUE(pumpUntil([&] { return shown->timeoutView()->isVisible(); }));
    QTest::mouseClick(shown->closeButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([this] { return *listDone_; }));
    // Closing from the header gives neither the button's toast nor its refresh, although both
    // leave the same view.
    EXPECT_FALSE(visibleToasts(&window_).contains("请求超时，稍后在工作室列表中查看最新状态"));
    processPendingEvents();
    EXPECT_EQ(studioListLoads(), 0u);
    // Opened at the very end, so the held handler can return.
    gate->open();
}

TEST_F(AutoGenerateStudioDialogTest, ASuccessShowsTheResultThenRefreshesAndCongratulates)
{
    // The three members cover the ways to a name: m1 has none of its own and takes its virtual
    // human's, m2 has a nickname and a role, and m3 has neither name and is shown as 未命名成员.
    // Members without a role of their own are shown as AI 助手.
    Json member1 = memberJson("m1", "vh1");
    member1["virtual_human"] = Json{{"id", "vh1"}, {"name", "文案虚拟人"}};
    // Shown as 2 / 5 能力; the members without these numbers show 0 / 0 能力.
    member1["capability_stats"] = Json{{"mounted_capabilities", 2}, {"total_capabilities", 5}};
    Json member2 = memberJson("m2", "vh2");
    member2["nickname"] = "小编";
    member2["custom_role"] = "主编";
    Json member3 = memberJson("m3", "vh3");
    Json studio = studioJson("s9", "科技评测工作室");
    studio["members"] = Json::array({member1, member2, member3});
    const Json soft = Json::array({
        Json{{"id", "e1"}, {"soft_capability", Json{{"id", "sc1"}, {"name", "标题优化"}, {"description", "改写标题"}}}},
        Json{{"id", "e2"}, {"is_enabled", false}},
    });
    // The suggestions come from the plan and not from the studio, and are joined with the mark 、
    // into one text.
    const Json plan{{"studio", Json{{"name", "科技评测工作室"}, {"system_capabilities", Json::array({"联网搜索", "网页抓取"})}}}};
    server_.replyJson("POST", kGeneratePath, ok(Json{{"studio", studio}, {"soft_capabilities", soft}, {"plan", plan}}));

    AutoGenerateStudioDialog* shown = openFromList();
    describe(shown);
    QTest::mouseClick(shown->generateButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([this] { return resultDialog() != nullptr; }));
    EXPECT_EQ(dialog(), nullptr);
    // This first refresh belongs to the reply; the button at the end asks for a second one.
    ASSERT_TRUE(pumpUntil([this] { return studioListLoads() == 1; })) << "the list refreshes on success";
    StudioGenerationResultDialog* result = resultDialog();
    const QStringList texts = result->shownTexts();
    for (const char* text : {"工作室生成成功", "科技评测工作室", "成员数量", "3 人", "协作模式", "智能协作", "系统能力建议",
                             "联网搜索、网页抓取", "文案虚拟人", "AI 助手", "小编", "主编", "未命名成员", "2 / 5 能力",
                             "0 / 0 能力", "标题优化", "改写标题", "软能力"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text;
    EXPECT_LE(result->width(), StudioGenerationResultDialog::kMaxWidth);
    EXPECT_LE(result->height(), StudioGenerationResultDialog::kMaxHeight);
    // A window with room shows the body whole, or the dialog at its full height.
    processPendingEvents();
    auto* body = result->findChild<QScrollArea*>();
    ASSERT_NE(body, nullptr);
    // The scroll bar's maximum is the height that does not fit, so 0 means the whole body is
    // visible.
    const int hidden = body->verticalScrollBar()->maximum();
    EXPECT_TRUE(hidden == 0 || result->height() == StudioGenerationResultDialog::kMaxHeight)
        << result->height() << " px tall with " << hidden << " px scrolled out of sight";

    // A click outside does nothing.
    QTest::mouseClick(result->parentWidget(), Qt::LeftButton, {}, QPoint(3, 3));
    processPendingEvents();
    EXPECT_EQ(resultDialog(), result);
    // The congratulation waits for the done button; the click outside must not have set it off.
    EXPECT_FALSE(visibleToasts(&window_).contains("工作室生成成功"));

    // The click's refresh is asked even while the reply's still loads.
    QTest::mouseClick(result->doneButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([this] { return *listDone_; }));
    ASSERT_TRUE(pumpUntil([this] { return studioListLoads() == 2; }));
    EXPECT_TRUE(visibleToasts(&window_).contains("工作室生成成功"));
}

TEST_F(AutoGenerateStudioDialogTest, AnEmptyStudioShowsNoMembersAndNoSuggestions)
{
    // Built from a default result without any request, which gives the emptiest input the dialog
    // can get.
    StudioGenerationResultDialog empty(AutoGenerateStudioResult{}, {});
    EXPECT_TRUE(empty.shownTexts().contains("0 人"));
    EXPECT_EQ(empty.membersCard(), nullptr);
    EXPECT_EQ(empty.softCapabilitiesCard(), nullptr);
    EXPECT_FALSE(empty.shownTexts().contains("系统能力建议"));
    AIStudioMember bare;
    // The nickname is set but empty, which differs from having none: a member without one gets the
    // placeholder 未命名成员, this one does not.
    bare.nickname = QString();
    EXPECT_EQ(generatedMemberName(bare), "") << "an empty nickname is shown as it is";
}

TEST_F(AutoGenerateStudioDialogTest, TheEntryCardPulsesOnlyWhileShownAndTaps)
{
    int taps = 0;
    auto* card = new StudioGenerationEntryCard([&taps] { ++taps; }, &window_);
    card->resize(360, 220);
    EXPECT_FALSE(card->pulse().isAnimating());
    card->show();
    processPendingEvents();
    EXPECT_TRUE(card->pulse().isAnimating());
    // Midway through the pulse the badge stands at 0.75, halfway between half and full opacity.
    clock_->advance(750);
    EXPECT_NEAR(card->badgeOpacity(), 0.75, 0.03);
    // Now 1510 ms in, just past the end of the rise. A pulse that ran back down would still be
    // near full here; one that starts again is back near half.
    clock_->advance(760);
    EXPECT_LT(card->badgeOpacity(), 0.6) << "it starts again from half";
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(40, 40));
    EXPECT_EQ(taps, 1);
    card->hide();
    processPendingEvents();
    EXPECT_FALSE(card->pulse().isAnimating());
    // The callback refers to a local of this test, while the parent window outlives it, so the
    // card is deleted before the local goes.
    delete card;
}

} // namespace
