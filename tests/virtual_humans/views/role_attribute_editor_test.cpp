// The role-attribute editor inside the create and edit forms: its field
// kinds, list, key-event and extra-attribute editing with their dialogs,
// copies that share nothing, and the AI fill against the loopback server
// with its 120 s overlay on the fake clock.
#include "virtual_humans/views/role_attribute_editor.h"

#include "virtual_humans/manager_page_frame.h"
#include "virtual_humans/views/key_event_dialog.h"
#include "virtual_humans/views/extra_attribute_dialog.h"
#include "virtual_humans/views/list_value_dialog.h"
#include "virtual_humans/views/text_list_field.h"
#include "virtual_humans/views/virtual_human_create_form.h"
#include "virtual_humans/views/virtual_human_detail_view.h"
#include "virtual_humans/views/virtual_human_edit_form.h"

#include "kit/buttons/general_button.h"
#include "kit/feedback/generation_progress_overlay.h"
#include "kit/inputs/app_text_field.h"
#include "kit/inputs/text_controller.h"
#include "kit/text/general_text.h"
#include "support/reply_gate.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

using namespace mofan;
using namespace mofan::test;

namespace {

const std::string kPropertyPath = "/api/v1/ai/generate-virtual-human-property";

// A whole profile as the server writes one.
Json generatedProfile()
{
    // The hobbies differ from what the tests type beforehand, which shows that a fill replaces
    // rather than merges. The single future plan is overwritten with the asker's name in the test
    // with two fills, to tell the replies apart.
    return Json{{"basic_info", {{"name", "AI李"}, {"age", 31}}},
                {"appearance", {{"height_cm", 168.5}, {"hair_style", "短发"}}},
                {"lifestyle", {{"hobbies", Json::array({"摄影", "徒步"})}}},
                {"key_events", Json::array()},
                {"future_plans", Json::array({"开一家书店"})},
                {"extra_attributes", Json::object()}};
}

// Opens the editor inside a real form on the manager page. openCreate() or openEdit() comes first
// and sets form_ and editor_; the helpers then work on widgets found by object name, and the tests
// compare the editor's profile with the one the form was told of.
class RoleAttributeEditorTest : public ManagerPageFrameTest {
protected:
    void SetUp() override
    {
        ManagerPageFrameTest::SetUp();
        // The replies are in place before a test opens a page, because opening it is what loads
        // the domains and the personas.
        server_.replyJson("GET", kDomainsPath, ok(domains()));
        Json p = persona("7", "林小帆");
        // The extra attribute is stored as a plain string, not an array; the edit tests rely on
        // the editor showing it as a list of one.
        p["property"] = Json{{"extra_attributes", {{"口头禅", "慢慢来"}}}};
        server_.replyJson("GET", kVirtualHumansPath, personaList({p}));
    }

    // Waits for the domain options, since fillForm() clicks their chips and needs them to exist.
    // If an ASSERT fails here only the helper returns, and editor_ keeps its former value.
    void openCreate()
    {
        openPage(AIVirtualHumanState::kCreateForm);
        form_ = qobject_cast<VirtualHumanForm*>(page_->detail());
        ASSERT_NE(form_, nullptr);
        ASSERT_TRUE(pumpUntil([&] { return !form_->domainOptions().isEmpty(); }));
        processPendingEvents();
        editor_ = form_->editor();
    }
    // Goes through the detail view of the first persona. edit() swaps the page's detail widget, so
    // it has to be fetched again to get the form.
    void openEdit()
    {
        openPage(0);
        auto* detail = qobject_cast<VirtualHumanDetailView*>(page_->detail());
        ASSERT_NE(detail, nullptr);
        detail->edit();
        form_ = qobject_cast<VirtualHumanForm*>(page_->detail());
        ASSERT_NE(form_, nullptr);
        ASSERT_TRUE(pumpUntil([&] { return !form_->domainOptions().isEmpty(); }));
        processPendingEvents();
        editor_ = form_->editor();
    }
    // Fills what the AI fill needs: name, age, gender and the domains d1 and d2.
    void fillForm(const QString& name = "李")
    {
        form_->nameField()->controller()->setText(name);
        form_->ageField()->controller()->setText("30");
        form_->chooseGender("女");
        // The chips are found by id, while the request carries the names of the chosen domains.
        for (const char* id : {"d1", "d2"}) {
            QAbstractButton* chip = form_->domainChip(id);
            ASSERT_NE(chip, nullptr);
            QTest::mouseClick(chip, Qt::LeftButton);
            processPendingEvents();
        }
    }
    // Checks the state first, so calling it on an open editor does not collapse it.
    void expand()
    {
        if (!editor_->isExpanded())
            editor_->toggleExpanded();
        processPendingEvents();
    }
    // Returns null while the editor is collapsed, as there is no body then, and also for an
    // unknown label. The tests look a field up again for each use instead of keeping the pointer.
    AppTextField* field(const QString& label) const
    {
        return editor_->body() ? editor_->body()->findChild<AppTextField*>("field:" + label) : nullptr;
    }
    // Null for a collapsed editor, and for an extra attribute that has lost its last text.
    TextListField* list(const QString& label) const
    {
        return editor_->body() ? editor_->body()->findChild<TextListField*>("list:" + label) : nullptr;
    }
    static void retype(AppTextField* input, const QString& text)
    {
        auto* line = qobject_cast<QLineEdit*>(input->editorWidget());
        ASSERT_NE(line, nullptr);
        line->setFocus();
        // As typed over the whole text; insert() edits as the user does, in any script.
        line->selectAll();
        // insert() replaces the selection in one edit, so "56.5" never passes through "5" or "56",
        // and an empty text clears the field.
        line->insert(text);
        processPendingEvents();
    }
    // Hidden dialogs are skipped: one that was closed may still be a child of the window until its
    // deletion is processed, and must read as gone.
    template <class D>
    D* dialog() const
    {
        for (D* d : window_->findChildren<D*>())
            if (d->isVisible())
                return d;
        return nullptr;
    }
    // Adds `text` to a list field through its dialog.
    void addToList(const QString& label, const QString& text)
    {
        TextListField* field = list(label);
        ASSERT_NE(field, nullptr) << label.toStdString();
        QTest::mouseClick(field->addButton(), Qt::LeftButton);
        processPendingEvents();
        auto* d = dialog<ListValueDialog>();
        ASSERT_NE(d, nullptr);
        // The input's label in the dialog is made from the list's own label, for example
        // "请输入兴趣爱好".
        retype(d->field("请输入" + label), text);
        QTest::mouseClick(d->confirmButton(), Qt::LeftButton);
        processPendingEvents();
    }
    // `position` picks the row whose button is clicked and must exist. With equal texts in the
    // list, the entry that goes may stand further up.
    void removeFromList(const QString& label, int position)
    {
        TextListField* field = list(label);
        ASSERT_NE(field, nullptr);
        QTest::mouseClick(field->removeButtons().at(position), Qt::LeftButton);
        processPendingEvents();
    }
    // Returns with the request possibly still running; a test that needs the outcome waits for
    // isGenerating() to turn false.
    void generate()
    {
        QTest::mouseClick(editor_->generateButton(), Qt::LeftButton);
        processPendingEvents();
    }
    // Leaves the request unanswered until give() is called on the stream, so a test can look at
    // the running state.
    std::shared_ptr<ChunkStream> holdReply() { return server_.openStream("POST", kPropertyPath, "application/json"); }
    // Only a visible overlay counts; null stands for none.
    GenerationProgressOverlay* overlay() const
    {
        for (auto* o : window_->findChildren<GenerationProgressOverlay*>())
            if (o->isVisible())
                return o;
        return nullptr;
    }

    VirtualHumanForm* form_ = nullptr;
    RoleAttributeEditor* editor_ = nullptr;
};

} // namespace

TEST_F(RoleAttributeEditorTest, CreateModeStartsCollapsedAndEditModeExpanded)
{
    openCreate();
    EXPECT_FALSE(editor_->isExpanded());
    EXPECT_EQ(editor_->body(), nullptr);
    EXPECT_EQ(editor_->profile().basicInfo, ProfileBasicInfo{}) << "derived from the empty form";
    QTest::mouseClick(editor_->header(), Qt::LeftButton, {}, QPoint(20, 10));
    processPendingEvents();
    EXPECT_TRUE(editor_->isExpanded());
    ASSERT_NE(field("身高 (厘米)"), nullptr);
    // The two number kinds show zero differently: the decimal height as "0.0", the whole-number
    // age as an empty field.
    EXPECT_EQ(field("身高 (厘米)")->text(), "0.0");
    EXPECT_EQ(field("父亲年龄")->text(), "") << "0 shows empty";

    openEdit();
    EXPECT_TRUE(editor_->isExpanded());
    ASSERT_NE(list("口头禅"), nullptr);
    // The server sent a bare string for this attribute, and it appears as a list with one value.
    EXPECT_EQ(list("口头禅")->values(), QStringList({"慢慢来"}));
}

TEST_F(RoleAttributeEditorTest, NumberFieldsKeepTheirValueOnTextThatIsNotTheirKind)
{
    openCreate();
    expand();
    retype(field("父亲年龄"), "56");
    EXPECT_EQ(form_->profile().familyBackground.fatherAge, 56);
    struct Case {
        QString label;
        QString typed;
    };
    // Nothing, a decimal and a word are typed in turn over the whole-number field; none of them
    // may reset the 56 to 0.
    for (const Case& c : {Case{"父亲年龄", ""}, Case{"父亲年龄", "56.5"}, Case{"父亲年龄", "abc"}})
        retype(field(c.label), c.typed);
    EXPECT_EQ(form_->profile().familyBackground.fatherAge, 56);

    retype(field("身高 (厘米)"), "172.5");
    // The decimal field follows the same rule: 172.5 is taken, and the word after it leaves that
    // value standing.
    retype(field("身高 (厘米)"), "高");
    EXPECT_EQ(form_->profile().appearance.heightCm, 172.5);
    retype(field("体型"), "匀称");
    EXPECT_EQ(form_->profile().appearance.bodyType, "匀称");
    EXPECT_EQ(editor_->profile(), form_->profile()) << "every change is reported";
}

TEST_F(RoleAttributeEditorTest, ListsTakeDuplicatesRemoveTheFirstEqualAndShareNothingWithEarlierCopies)
{
    openCreate();
    expand();
    addToList("兴趣爱好", "读书");
    // Taken after the first text is added, to check that the two later ones do not reach a profile
    // handed out before.
    const VirtualHumanProfile earlier = form_->profile();
    // The leading blank is kept, so this text is not equal to "读书"; that matters for the removal
    // below.
    addToList("兴趣爱好", " 读书");
    addToList("兴趣爱好", "读书");
    EXPECT_EQ(form_->profile().lifestyle.hobbies, QStringList({"读书", " 读书", "读书"})) << "as typed";
    EXPECT_EQ(list("兴趣爱好")->removeButtons().size(), 3);
    EXPECT_EQ(earlier.lifestyle.hobbies, QStringList({"读书"})) << "a reported copy never changes";

    // The button of the third row is clicked, but its text equals the first entry, so that one
    // goes: "读书", " 读书", "读书" becomes " 读书", "读书".
    removeFromList("兴趣爱好", 2);
    EXPECT_EQ(form_->profile().lifestyle.hobbies, QStringList({" 读书", "读书"})) << "the first equal one goes";

    // An empty text is not taken; the dialog stays open.
    TextListField* plans = list("规划");
    ASSERT_NE(plans, nullptr);
    QTest::mouseClick(plans->addButton(), Qt::LeftButton);
    processPendingEvents();
    auto* d = dialog<ListValueDialog>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->findChild<GeneralText*>("dialogTitle")->text(), "添加规划");
    // Confirmed without typing anything.
    QTest::mouseClick(d->confirmButton(), Qt::LeftButton);
    processPendingEvents();
    EXPECT_NE(dialog<ListValueDialog>(), nullptr);
    QTest::mouseClick(d->cancelButton(), Qt::LeftButton);
    processPendingEvents();
    EXPECT_TRUE(form_->profile().futurePlans.isEmpty());
}

TEST_F(RoleAttributeEditorTest, AnExtraAttributeGrowsIntoAListAndGoesWithItsLastText)
{
    openEdit();
    addToList("口头禅", "挺好的");
    // Adding a second text turns the stored string into an array that starts with the old value.
    EXPECT_EQ(form_->profile().extraAttributes.value("口头禅"), Json::array({"慢慢来", "挺好的"}));
    // Position 0 twice: after the first removal the remaining text has moved up. The second takes
    // the last one, and with it the attribute's key and its list in the editor.
    removeFromList("口头禅", 0);
    removeFromList("口头禅", 0);
    EXPECT_FALSE(form_->profile().extraAttributes.contains("口头禅"));
    EXPECT_EQ(list("口头禅"), nullptr);

    const auto addAttribute = [&](const QString& name, const QString& value) {
        QAbstractButton* add = editor_->body()->findChild<QAbstractButton*>("add:添加新属性");
        ASSERT_NE(add, nullptr);
        QTest::mouseClick(add, Qt::LeftButton);
        processPendingEvents();
        auto* d = dialog<ExtraAttributeDialog>();
        ASSERT_NE(d, nullptr);
        retype(d->field("属性名称"), name);
        retype(d->field("属性值"), value);
        QTest::mouseClick(d->confirmButton(), Qt::LeftButton);
        processPendingEvents();
    };
    addAttribute("城市", "杭州");
    addAttribute("宠物", "猫");
    addToList("城市", "上海");
    // By now "城市" holds 杭州 and 上海. Adding the name again drops both for the new value, yet the key
    // keeps its place ahead of "宠物".
    addAttribute("城市", "苏州");
    EXPECT_EQ(form_->profile().extraAttributes.value("城市"), Json::array({"苏州"})) << "replaced, in its place";
    EXPECT_EQ(form_->profile().extraAttributes.keys(), (std::vector<QString>{"城市", "宠物"}));

    addAttribute("", "值");
    EXPECT_TRUE(toasts().contains("请填写属性名称和值"));
    EXPECT_NE(dialog<ExtraAttributeDialog>(), nullptr) << "stays open";
}

// One dialog is taken through two refusals and then an accepted event, so the refused attempts
// must also keep the title and description already typed.
TEST_F(RoleAttributeEditorTest, AKeyEventNeedsTitleDescriptionAndAWholeYear)
{
    openCreate();
    expand();
    QAbstractButton* add = editor_->body()->findChild<QAbstractButton*>("add:添加关键事件");
    ASSERT_NE(add, nullptr);
    QTest::mouseClick(add, Qt::LeftButton);
    processPendingEvents();
    auto* d = dialog<KeyEventDialog>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->field("年份")->text(), "0");
    retype(d->field("标题"), "毕业");
    retype(d->field("描述"), "大学毕业");

    // The same text is expected twice, so the visible toasts are counted rather than looked up.
    const QString refusal = "请填写必要的信息(标题、描述和年份)";
    QTest::mouseClick(d->confirmButton(), Qt::LeftButton);
    processPendingEvents();
    EXPECT_EQ(toasts().count(refusal), 1) << "the shown 0 is no year";
    retype(d->field("年份"), "2019.5");
    QTest::mouseClick(d->confirmButton(), Qt::LeftButton);
    processPendingEvents();
    EXPECT_EQ(toasts().count(refusal), 2) << "nor is a decimal";
    ASSERT_NE(dialog<KeyEventDialog>(), nullptr);

    // Emptying the field after 2019 leaves 2019 as the year to be saved, and the confirmation
    // below succeeds with it.
    retype(d->field("年份"), "2019");
    retype(d->field("年份"), "");
    EXPECT_EQ(d->yearText(), "2019") << "an emptied field keeps the last number";
    QTest::mouseClick(d->confirmButton(), Qt::LeftButton);
    processPendingEvents();
    EXPECT_EQ(dialog<KeyEventDialog>(), nullptr);
    // The third text, the impact, was left empty: it is not required, and its line shows the label
    // with nothing behind it.
    const ProfileKeyEvent expected{"毕业", "大学毕业", "", 2019};
    ASSERT_EQ(form_->profile().keyEvents, QList<ProfileKeyEvent>({expected}));
    auto* impact = editor_->body()->findChild<GeneralText*>("eventImpact");
    ASSERT_NE(impact, nullptr);
    EXPECT_EQ(impact->text(), "影响: ");

    QAbstractButton* remove = editor_->body()->findChild<QAbstractButton*>("deleteEvent");
    ASSERT_NE(remove, nullptr);
    QTest::mouseClick(remove, Qt::LeftButton);
    processPendingEvents();
    EXPECT_TRUE(form_->profile().keyEvents.isEmpty());
}

TEST_F(RoleAttributeEditorTest, TheAiFillChecksTheFormInOrder)
{
    openCreate();
    struct Step {
        std::function<void()> fill;
        QString warning;
    };
    // The steps build on each other: each one fills the gap named by the warning before it, so the
    // next warning shows that the previous check now passes. A name of two blanks counts as filled
    // in.
    const Step steps[] = {
        {[] {}, "请先填写姓名"},
        {[&] { form_->nameField()->controller()->setText("  "); }, "请先填写年龄"},
        {[&] { form_->ageField()->controller()->setText("30"); }, "请先选择性别"},
        {[&] { form_->chooseGender("男"); }, "请选择创作领域"},
    };
    for (const Step& step : steps) {
        step.fill();
        generate();
        ASSERT_FALSE(toasts().isEmpty());
        EXPECT_EQ(toasts().last(), step.warning);
    }
    // All four attempts stopped at the form, so no request was made.
    EXPECT_EQ(server_.requestCount(kPropertyPath), 0u);
    EXPECT_FALSE(editor_->isGenerating());
}

TEST_F(RoleAttributeEditorTest, ASuccessfulFillReplacesTheWholeProfileAndReloadsThePoints)
{
    openCreate();
    // A name made of blanks passes the check and is sent as typed, as the request body below
    // shows.
    fillForm("  ");
    expand();
    addToList("兴趣爱好", "读书");
    editor_->toggleExpanded(); // collapsed: the fill opens it
    server_.replyJson("POST", kPropertyPath, ok(generatedProfile()));
    // The count is taken right before the fill, so reloads from opening the page do not matter.
    const int mark = points_->refreshes;
    generate();
    ASSERT_TRUE(pumpUntil([&] { return !editor_->isGenerating(); }));
    processPendingEvents();

    const Json body = server_.requestsTo(kPropertyPath).front().json();
    // The age goes out as a number, the domains as names joined by a comma, and the untouched
    // dialogue and personality as empty strings rather than being left out.
    EXPECT_EQ(body, (Json{{"name", "  "}, {"age", 30}, {"gender", "女"}, {"dialogue", ""}, {"personality", ""},
                          {"creation_domains", "科技,美食"}}));
    const VirtualHumanProfile expected = virtualHumanProfileFromJson(generatedProfile());
    EXPECT_EQ(editor_->profile(), expected) << "nothing typed before is kept";
    EXPECT_EQ(form_->profile(), expected);
    EXPECT_TRUE(editor_->isExpanded());
    // "读书" is gone: the reply's hobbies take the place of the typed ones instead of joining them.
    EXPECT_EQ(list("兴趣爱好")->values(), QStringList({"摄影", "徒步"}));
    EXPECT_TRUE(toasts().contains("AI生成虚拟人物属性成功"));
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(points_->refreshes, mark + 1);
}

// Two differences from the create form: the finished fill does not open a collapsed editor, and
// the new profile arrives without a message.
TEST_F(RoleAttributeEditorTest, InTheEditModeAFillShowsNoToastAndKeepsTheBlockCollapsed)
{
    openEdit();
    fillForm();
    editor_->toggleExpanded();
    server_.replyJson("POST", kPropertyPath, ok(generatedProfile()));
    generate();
    // Read before the wait, while the fill still runs; the create form's button shows a shorter
    // text without the request to stay on the page.
    EXPECT_EQ(editor_->generateButton()->params().text, "生成中...请勿离开页面");
    EXPECT_FALSE(editor_->generateButton()->isEnabled());
    ASSERT_TRUE(pumpUntil([&] { return !editor_->isGenerating(); }));
    processPendingEvents();
    EXPECT_FALSE(editor_->isExpanded());
    EXPECT_EQ(form_->profile(), virtualHumanProfileFromJson(generatedProfile()));
    EXPECT_FALSE(toasts().contains("AI生成虚拟人物属性成功"));
}

TEST_F(RoleAttributeEditorTest, AFailedFillKeepsTheProfileAndStillReloadsThePoints)
{
    openCreate();
    fillForm();
    expand();
    addToList("兴趣爱好", "读书");
    const VirtualHumanProfile before = editor_->profile();
    struct Case {
        Json reply;
        QString toast;
        bool signedIn = true;
    };
    // Three ways to fail: the server refuses with a message, it reports success but sends a string
    // where the profile belongs, and the user is signed out although the prepared reply is good.
    // The signed-out case stands last because nothing in the loop signs the user in again.
    for (const Case& c : {Case{refused("积分不足"), "Exception: 积分不足"}, Case{ok("不是档案"), "JSON"},
                          Case{ok(generatedProfile()), "用户未登录", false}}) {
        server_.replyJson("POST", kPropertyPath, c.reply);
        if (!c.signedIn)
            signOut();
        const int mark = points_->refreshes;
        generate();
        ASSERT_TRUE(pumpUntil([&] { return !editor_->isGenerating(); }));
        processPendingEvents();
        ASSERT_FALSE(toasts().isEmpty());
        EXPECT_TRUE(toasts().last().contains(c.toast)) << toasts().last().toStdString();
        EXPECT_EQ(editor_->profile(), before) << "an unreadable reply leaves the profile too";
        EXPECT_EQ(form_->profile(), before);
        // The points are reloaded once per attempt, even after a failure.
        EXPECT_EQ(points_->refreshes, mark + 1);
        EXPECT_EQ(overlay(), nullptr);
        EXPECT_TRUE(editor_->generateButton()->isEnabled());
    }
}

TEST_F(RoleAttributeEditorTest, AfterTwoMinutesTheFillTimesOutAndALateReplyStillCounts)
{
    openCreate();
    fillForm();
    const auto reply = holdReply();
    generate();
    ASSERT_NE(overlay(), nullptr);
    EXPECT_EQ(overlay()->message(), "正在生成角色属性...");
    EXPECT_EQ(editor_->generateButton()->params().text, "生成中...");
    // Goes in steps of one second to let the count-down tick each time; 119 steps leave 1 of the
    // 120 seconds.
    for (int second = 1; second < 120; ++second)
        advance(1000);
    ASSERT_NE(overlay(), nullptr);
    EXPECT_EQ(overlay()->remainingSeconds(), 1);
    EXPECT_FALSE(toasts().contains("AI生成任务超时，请稍后重试"));
    // The overlay's count-down shows 0 at 120 s and gives up on its next tick.
    advance(1000);
    advance(1000);
    EXPECT_TRUE(toasts().contains("AI生成任务超时，请稍后重试"));
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_FALSE(editor_->isGenerating());
    EXPECT_TRUE(editor_->generateButton()->isEnabled());

    // Counted after the time-out, so the one extra reload belongs to the late reply.
    const int mark = points_->refreshes;
    // The time-out ended the waiting, not the request: the reply is still applied to the profile
    // and announced.
    give(reply, ok(generatedProfile()));
    ASSERT_TRUE(pumpUntil([&] { return editor_->profile() == virtualHumanProfileFromJson(generatedProfile()); }));
    processPendingEvents();
    EXPECT_TRUE(toasts().contains("AI生成虚拟人物属性成功"));
    EXPECT_EQ(points_->refreshes, mark + 1);
}

TEST_F(RoleAttributeEditorTest, AFillAskedAgainAfterTheTimeOutKeepsItsOverlayWhenTheFirstReplyComes)
{
    openCreate();
    fillForm();
    // Each gate holds back one reply until the test opens it, so the first fill's answer can be
    // made to arrive while the second is running. The handler keeps shared copies of both.
    auto first = std::make_shared<ReplyGate>();
    auto second = std::make_shared<ReplyGate>();
    server_.handle("POST", kPropertyPath, [first, second](const RecordedRequest& r) {
        const std::string name = r.json()["name"].get<std::string>();
        (name == "李" ? first : second)->wait();
        Json profile = generatedProfile();
        // The name from the request comes back as the only future plan, which shows whose reply
        // has been applied.
        profile["future_plans"] = Json::array({name});
        return Reply::json(Json{{"code", 0}, {"data", profile}, {"msg", ""}});
    });
    generate();
    // 120 ticks bring the count-down to 0, and the next one gives up.
    for (int tick = 0; tick < 121; ++tick)
        advance(1000);
    ASSERT_EQ(overlay(), nullptr) << "the first fill timed out";
    // The new name sends the second request to the other gate.
    form_->nameField()->controller()->setText("王");
    generate();
    // Both requests have to be at the server before the first gate opens; otherwise the replies
    // would not overlap.
    ASSERT_TRUE(server_.waitForRequestsTo(kPropertyPath, 2));
    ASSERT_NE(overlay(), nullptr);

    // The first fill's reply comes while the second still runs.
    first->open();
    // The older reply still replaces the profile, but it must not end the newer fill's running
    // state, which the checks below read.
    ASSERT_TRUE(pumpUntil([&] { return editor_->profile().futurePlans == QStringList{"李"}; }));
    processPendingEvents();
    EXPECT_NE(overlay(), nullptr) << "the second fill's overlay stays";
    EXPECT_TRUE(editor_->isGenerating());
    EXPECT_FALSE(editor_->generateButton()->isEnabled());

    second->open();
    ASSERT_TRUE(pumpUntil([&] { return editor_->profile().futurePlans == QStringList{"王"}; }));
    processPendingEvents();
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_FALSE(editor_->isGenerating());
}

TEST_F(RoleAttributeEditorTest, LeavingTheFormTakesTheOverlayAwayAndALateReplyChangesNothing)
{
    openCreate();
    fillForm();
    const auto reply = holdReply();
    generate();
    ASSERT_NE(overlay(), nullptr);
    // Selecting the hint page removes the form, so from here on the test stays away from form_ and
    // editor_ and looks at the window, the points and the toasts.
    page_->bloc()->add(AIVirtualHumanEventSetSelectedIndex{AIVirtualHumanState::kHint});
    settle();
    processPendingEvents();
    EXPECT_EQ(overlay(), nullptr);
    const int mark = points_->refreshes;
    give(reply, ok(generatedProfile()));
    // Makes sure the reply has really started, as the checks below would also pass if it had never
    // been sent.
    ASSERT_TRUE(pumpUntil([&] { return reply->started(); }));
    // A change that must not happen gives no signal to wait for, so a few rounds of events give
    // the reply time to be handled.
    for (int i = 0; i < 5; ++i)
        processPendingEvents();
    // Unlike a fill that timed out with its form still open, this one does not even reload the
    // points.
    EXPECT_EQ(points_->refreshes, mark);
    EXPECT_FALSE(toasts().contains("AI生成虚拟人物属性成功"));
}
