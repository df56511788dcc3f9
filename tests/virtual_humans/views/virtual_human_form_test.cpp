// The create and edit forms inside the manager page, against the loopback
// server: the order of the checks, the exact request bodies, what follows a
// success or a failure, the edit form's start from the record, its cancel,
// and the age field's limit.
#include "virtual_humans/views/virtual_human_create_form.h"
#include "virtual_humans/views/virtual_human_edit_form.h"

#include "virtual_humans/manager_page_frame.h"
#include "virtual_humans/models/avatar_style.h"
#include "virtual_humans/models/role_attribute_rules.h"
#include "virtual_humans/views/avatar_strip.h"
#include "virtual_humans/views/virtual_human_detail_view.h"

#include "kit/buttons/general_button.h"
#include "kit/dropdown/general_input_dropdown_base.h"
#include "kit/inputs/app_text_field.h"
#include "kit/inputs/text_controller.h"

#include <QAbstractButton>
#include <QDate>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace mofan;
using namespace mofan::test;

namespace {

// The tests open the manager page, fetch the form it currently shows and fill it through its
// fields, chips and tiles. A press on submit or save then leads either to a toast from the form's
// own checks or to a POST whose body the server records. Because the page swaps its detail widget
// when editing starts or ends, the current one is read again from page_->detail() after such a
// step. Replies have to be registered before the action that asks for them, and the tests pump
// events until the effect shows.
const std::string kFormTestCreatePath = "/api/v1/ai/create-simple-virtual-human";
const std::string kUpdatePath = "/api/v1/ai/update-simple-virtual-human";

// Adds to the page fixture the default replies and the helpers that open a form and work its
// inputs.
class VirtualHumanFormTest : public ManagerPageFrameTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, then the two replies that opening a form depends on. A test
        // may register another reply for the same path before it opens the page.
        ManagerPageFrameTest::SetUp();
        server_.replyJson("GET", kDomainsPath, ok(domains()));
        server_.replyJson("GET", kVirtualHumansPath, personaList({storedPersona()}));
    }

    // The one persona of the list, with domains d2 and one the server no longer offers.
    static Json storedPersona()
    {
        // Each changed field serves a check: the animation is not among the strip's paths, d9 is
        // not among the offered domains, and future_plans must survive a save although no test
        // types it.
        Json p = persona("7", "林小帆");
        p["animation"] = "assets/images/lottie/somewhere_else.json";
        p["domains"] = Json::array({Json{{"id", "d9"}, {"name", "旧领域"}}, Json{{"id", "d2"}, {"name", "美食"}}});
        p["property"] = Json{{"future_plans", Json::array({"出书"})}};
        return p;
    }

    VirtualHumanCreateForm* openCreate()
    {
        openPage(AIVirtualHumanState::kCreateForm);
        auto* form = qobject_cast<VirtualHumanCreateForm*>(page_->detail());
        EXPECT_NE(form, nullptr);
        if (form) {
            // The domain options come from the server, so chips can be clicked only after this
            // wait. When the cast fails the helper returns null, which is why callers assert on
            // the result.
            EXPECT_TRUE(pumpUntil([&] { return !form->domainOptions().isEmpty(); }));
        }
        processPendingEvents();
        return form;
    }
    VirtualHumanEditForm* openEdit()
    {
        openPage(0);
        auto* detail = qobject_cast<VirtualHumanDetailView*>(page_->detail());
        EXPECT_NE(detail, nullptr);
        if (!detail)
            return nullptr;
        // edit() makes the page put the form in the detail's place, so page_->detail() is asked
        // again below and the old pointer is left alone.
        detail->edit();
        auto* form = qobject_cast<VirtualHumanEditForm*>(page_->detail());
        EXPECT_NE(form, nullptr);
        if (form) {
            EXPECT_TRUE(pumpUntil([&] { return !form->domainOptions().isEmpty(); }));
        }
        processPendingEvents();
        return form;
    }

    // Types into a field as a user does, a key at a time.
    static void type(AppTextField* field, const QString& text)
    {
        auto* line = qobject_cast<QLineEdit*>(field->editorWidget());
        ASSERT_NE(line, nullptr);
        line->setFocus();
        // Moves the cursor to the end without selecting, so new keys are appended: 5 typed after
        // 100 attempts 1005 and does not replace the text.
        line->end(false);
        QTest::keyClicks(line, text);
        processPendingEvents();
    }
    static void chooseDomain(VirtualHumanForm* form, const QString& id)
    {
        QAbstractButton* chip = form->domainChip(id);
        // A failed ASSERT leaves only this helper, not the calling test. The click toggles: on a
        // chip already chosen it takes the domain out again.
        ASSERT_NE(chip, nullptr) << id.toStdString();
        QTest::mouseClick(chip, Qt::LeftButton);
        processPendingEvents();
    }
    static QStringList chosenIds(const VirtualHumanForm* form)
    {
        // Keeps the order in which the form holds its choices, which is the order sent as
        // domain_ids.
        QStringList ids;
        for (const DomainOption& d : form->selectedDomains())
            ids << d.id;
        return ids;
    }
    void press(QAbstractButton* button)
    {
        QTest::mouseClick(button, Qt::LeftButton);
        processPendingEvents();
    }
};

} // namespace

TEST_F(VirtualHumanFormTest, TheCreateFormChecksItsInputsInOrderBeforeSending)
{
    VirtualHumanCreateForm* form = openCreate();
    ASSERT_NE(form, nullptr);
    struct Step {
        std::function<void()> fill;
        QString warning;
    };
    // The steps build on one another: each repairs just what the previous warning named, so the
    // next warning shows which check comes next. The name is first set to three spaces, which must
    // count as empty.
    const Step steps[] = {
        {[] {}, "请选择一个人物形象"},
        {[&] {
             press(form->avatarStrip()->tiles().at(2));
             form->nameField()->controller()->setText("   ");
         },
         "请输入姓名"},
        {[&] { form->nameField()->controller()->setText("李"); }, "请选择性别"},
        {[&] { form->chooseGender("女"); }, "请输入年龄"},
        {[&] { type(form->ageField(), "30"); }, "请至少选择一个创作领域"},
    };
    for (const Step& step : steps) {
        step.fill();
        press(form->submitButton());
        ASSERT_FALSE(toasts().isEmpty());
        // Only the newest toast is compared, as those of the earlier steps are still in the list.
        EXPECT_EQ(toasts().last(), step.warning);
    }
    // None of the five incomplete attempts may reach the server.
    EXPECT_EQ(server_.requestCount(kFormTestCreatePath), 0u);
}

TEST_F(VirtualHumanFormTest, ACreateSendsTheTrimmedFormAndStartsAFreshForm)
{
    VirtualHumanCreateForm* form = openCreate();
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->selectedAvatarPath().has_value());
    EXPECT_EQ(form->avatarStrip()->tiles().size(), 28);
    const QString avatar = avatarFormPaths().at(4);
    form->selectAvatar(avatar);
    form->nameField()->controller()->setText(" 李 ");
    form->chooseGender("女");
    // Leading zeros are typed on purpose: the field accepts 007, and the body must carry the
    // number 7.
    type(form->ageField(), "007");
    form->introField()->controller()->setText(" 简介 ");
    form->styleField()->controller()->setText(" 幽默 ");
    // d3 is chosen before d1, so a form that sorts its choices or sends them in list order fails
    // the comparison below.
    chooseDomain(form, "d3");
    chooseDomain(form, "d1");

    // A refusal keeps the inputs.
    server_.replyJson("POST", kFormTestCreatePath, refused("名字重复"));
    press(form->submitButton());
    ASSERT_TRUE(pumpUntil([&] { return toasts().contains("Exception: 名字重复"); }));
    EXPECT_EQ(form->nameText(), " 李 ");
    // The same form object must still be shown; a rebuilt one would have lost the inputs.
    EXPECT_EQ(page_->detail(), form);
    // So does an error before any request.
    signOut();
    press(form->submitButton());
    ASSERT_TRUE(pumpUntil([&] { return toasts().contains("Exception: 用户未登录"); }));
    // Still 1, from the refused attempt: the signed-out press sent nothing.
    EXPECT_EQ(server_.requestCount(kFormTestCreatePath), 1u);
    EXPECT_EQ(form->introText(), " 简介 ");
    signIn();

    server_.replyJson("POST", kFormTestCreatePath, ok(nullptr));
    // Opening the page has already loaded the list, so the reload is measured against this count
    // and not against zero.
    const std::size_t listLoads = server_.requestCount(kVirtualHumansPath);
    // The birth year is counted from the app clock's year, not the machine's.
    clock_->setNow(QDateTime(QDate(2031, 6, 1), QTime(12, 0)));
    press(form->submitButton());
    ASSERT_TRUE(pumpUntil([&] { return toasts().contains("虚拟人创建成功"); }));
    ASSERT_EQ(server_.requestCount(kFormTestCreatePath), 2u);
    const Json body = server_.requestsTo(kFormTestCreatePath).back().json();

    // The expected profile goes through the same helpers as production code. This checks that the
    // form passes them the raw texts and the clock's year, not the rules inside the helpers.
    VirtualHumanProfile sent = emptyVirtualHumanProfile();
    sent.basicInfo = basicInfoFromForm(" 李 ", "007", "女", 2031);
    // Only the name is trimmed, from " 李 " to "李"; dialogue and personality keep their outer
    // spaces.
    const Json expected{{"avatar", avatar.toStdString()},
                        {"name", "李"},
                        {"sex", "女"},
                        {"age", 7},
                        {"domain_ids", Json::array({"d3", "d1"})},
                        {"dialogue", " 简介 "},
                        {"personality", " 幽默 "},
                        {"property", jsonToText(virtualHumanProfileToJson(sent)).toStdString()}};
    EXPECT_EQ(body, expected) << body.dump();
    ASSERT_TRUE(body["property"].is_string()) << "a JSON text inside the body";

    // The list reloads and a new, empty create form follows.
    settle();
    ASSERT_TRUE(pumpUntil([&] { return server_.requestCount(kVirtualHumansPath) > listLoads; }));
    // The reload has been requested by now; its reply still has to arrive before the new form is
    // looked up.
    settle();
    auto* fresh = qobject_cast<VirtualHumanCreateForm*>(page_->detail());
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->nameText(), "");
    EXPECT_FALSE(fresh->selectedAvatarPath().has_value());
}

TEST_F(VirtualHumanFormTest, ThreeDomainsAtMostAndOnlyTheChosenAvatarPlays)
{
    VirtualHumanCreateForm* form = openCreate();
    ASSERT_NE(form, nullptr);
    for (const char* id : {"d1", "d2", "d3", "d4"})
        chooseDomain(form, id);
    // The fourth choice is refused with a toast and pushes nothing out. Clicking d2 again then
    // removes it and leaves d1 and d3 in order.
    EXPECT_EQ(chosenIds(form), QStringList({"d1", "d2", "d3"}));
    EXPECT_TRUE(toasts().contains("最多只能选择3个创作领域"));
    chooseDomain(form, "d2");
    EXPECT_EQ(chosenIds(form), QStringList({"d1", "d3"}));

    AvatarStrip* strip = form->avatarStrip();
    press(strip->tiles().at(1));
    for (AvatarTile* tile : strip->tiles())
        if (tile->isBuilt()) {
            EXPECT_EQ(tile->isPlaying(), tile == strip->tiles().at(1)) << tile->objectName().toStdString();
        }

    // The arrows glide the strip 150 at a time, on the clock.
    ASSERT_FALSE(strip->canScrollLeft());
    ASSERT_TRUE(strip->canScrollRight());
    EXPECT_FALSE(strip->leftArrow()->isVisible());
    press(strip->rightArrow());
    advance(AvatarStrip::kScrollMs);
    EXPECT_EQ(strip->scrollArea()->horizontalScrollBar()->value(), AvatarStrip::kScrollStep);
    EXPECT_TRUE(strip->leftArrow()->isVisible());
    // Both presses come before the clock moves. Two steps back from 150 add up to -150, so the
    // strip has to stop at 0.
    press(strip->leftArrow());
    press(strip->leftArrow());
    advance(AvatarStrip::kScrollMs);
    EXPECT_EQ(strip->scrollArea()->horizontalScrollBar()->value(), 0) << "clamped at the start";
}

TEST_F(VirtualHumanFormTest, TheEditFormStartsFromTheRecordAndCancelSendsNothing)
{
    VirtualHumanEditForm* form = openEdit();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->nameText(), "林小帆");
    EXPECT_EQ(form->ageText(), "28");
    EXPECT_EQ(form->genderText(), "女");
    EXPECT_EQ(form->genderDropdown()->fieldText(), "女");
    EXPECT_EQ(form->introText(), "简介");
    EXPECT_EQ(chosenIds(form), QStringList({"d2"})) << "by id; a domain no longer offered is not chosen";
    EXPECT_EQ(form->selectedAvatarPath(), "assets/images/lottie/somewhere_else.json");
    EXPECT_TRUE(form->editor()->isExpanded());
    // With no tile chosen, every built tile plays. This is the counterpart of the create test,
    // where choosing one leaves only that one playing.
    for (AvatarTile* tile : form->avatarStrip()->tiles()) {
        EXPECT_FALSE(tile->isChosen()) << "the stored path is none of the 28";
        if (tile->isBuilt()) {
            EXPECT_TRUE(tile->isPlaying());
        }
    }

    // The age field keeps 100: a digit typed after it goes again.
    form->ageField()->controller()->setText("");
    type(form->ageField(), "100");
    // 1005 would exceed the limit, so the field returns to 100. The letter typed next must leave
    // it unchanged as well.
    type(form->ageField(), "5");
    EXPECT_EQ(form->ageText(), "100");
    type(form->ageField(), "x");
    EXPECT_EQ(form->ageText(), "100");

    const std::size_t listLoads = server_.requestCount(kVirtualHumansPath);
    press(form->cancelButton());
    EXPECT_FALSE(page_->isEditing());
    settle();
    // Cancel leaves edit mode at once but also reloads the list. The settle after this wait lets
    // the reply arrive and the detail view return before they are checked.
    ASSERT_TRUE(pumpUntil([&] { return server_.requestCount(kVirtualHumansPath) == listLoads + 1; }));
    settle();
    EXPECT_EQ(page_->bloc()->state().selectedIndex, 0);
    EXPECT_NE(qobject_cast<VirtualHumanDetailView*>(page_->detail()), nullptr);
    EXPECT_EQ(server_.requestCount(kUpdatePath), 0u);
}

TEST_F(VirtualHumanFormTest, SavingSendsTheIdFirstAndTheStoredTextsUnlessChanged)
{
    // Replaces the reply from SetUp and has to come before openEdit(), which loads the list.
    server_.replyJson("GET", kVirtualHumansPath,
                      personaList({[] {
                          Json p = storedPersona();
                          p["sex"] = "未知";
                          return p;
                      }()}));
    VirtualHumanEditForm* form = openEdit();
    ASSERT_NE(form, nullptr);
    // The dropdown can show no choice for 未知, yet the stored text must be sent back as long as the
    // user picks nothing.
    EXPECT_EQ(form->genderDropdown()->selectedIndex(), -1) << "neither 男 nor 女";

    server_.replyJson("POST", kUpdatePath, refused("无权修改"));
    press(form->saveButton());
    ASSERT_TRUE(pumpUntil([&] { return toasts().contains("Exception: 无权修改"); }));
    // A refused save stays in edit mode, so the same form pointer is good for the second press.
    EXPECT_TRUE(page_->isEditing());

    server_.replyJson("POST", kUpdatePath, ok(nullptr));
    press(form->saveButton());
    ASSERT_TRUE(pumpUntil([&] { return toasts().contains("虚拟人更新成功"); }));
    EXPECT_FALSE(page_->isEditing());
    // The refused attempt was recorded too; back() picks the successful one.
    const Json body = server_.requestsTo(kUpdatePath).back().json();
    std::vector<std::string> keys;
    // items() walks the keys in the order of the body, so this comparison checks order as well as
    // presence. Alphabetical order would put age first.
    for (const auto& [key, value] : body.items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "avatar", "name", "sex", "age", "domain_ids", "dialogue",
                                              "personality", "property"}));
    EXPECT_EQ(body["id"], "7");
    EXPECT_EQ(body["avatar"], "assets/images/lottie/somewhere_else.json");
    EXPECT_EQ(body["sex"], "未知");
    EXPECT_EQ(body["age"], 28);
    EXPECT_EQ(body["domain_ids"], Json::array({"d2"}));
    const Json property = Json::parse(body["property"].get<std::string>());
    // The stored profile holds only future_plans, which has to come through the save untouched.
    // basic_info is absent there, so its name must have been filled in from the form.
    EXPECT_EQ(property["future_plans"], Json::array({"出书"}));
    EXPECT_EQ(property["basic_info"]["name"], "林小帆");
    settle();
    EXPECT_EQ(page_->bloc()->state().selectedIndex, 0);
}
