// The capability form and its create, duplicate and edit dialogs against the
// loopback server: field rules, the form check, the requests each dialog
// sends, the busy footer, refusals and failures, and the panel sizes.
#include "studio/views/capabilities/capability_dialogs.h"

#include "studio/views/capabilities/capability_dialog_parts.h"
#include "studio/views/capabilities/capability_form.h"
#include "studio/views/capabilities/capability_view_env.h"

#include "core/state/run_detached.h"
#include "kit/buttons/general_button.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "kit/dropdown/general_input_dropdown_base.h"
#include "kit/feedback/loading_spinner.h"
#include "kit/forms/toggle_switch.h"
#include "kit/text/general_text.h"
#include "support/reply_gate.h"

#include <QLabel>

#include <stdexcept>

using namespace mofan;
using namespace mofan::test;

namespace {

// Opens the real dialogs on the fixture's window, types and clicks as a user would, then checks
// three outcomes: the requests the server recorded, the toasts, and done_, which counts completion
// callbacks. The list request and the create request go to the same path, so request counts in the
// tests include the page loaded by selectVh1().
class CapabilityDialogsTest : public CapabilityViewEnv {
protected:
    CapabilityDialogFrame* openCreate()
    {
        runDetached(showCreateCapabilityDialog(window_.get(), cubit_, [this] { ++done_; }));
        return opened();
    }
    CapabilityDialogFrame* openDuplicate(const SoftCapability& source)
    {
        runDetached(showDuplicateCapabilityDialog(window_.get(), cubit_, source, [this] { ++done_; }));
        return opened();
    }
    CapabilityDialogFrame* openEdit(const SoftCapability& source)
    {
        runDetached(showEditCapabilityDialog(window_.get(), cubit_, source, [this] { ++done_; }));
        return opened();
    }
    // The dialog is opened by a detached task, so events must settle before it can be looked up;
    // the result is null when none is shown, which some tests assert against.
    CapabilityDialogFrame* opened()
    {
        settle();
        return shown<CapabilityDialogFrame>();
    }
    // Typing replaces what a field held, and the description is typed even when left out, so a
    // prefilled dialog loses its old description unless one is passed.
    void fill(CapabilityDialogFrame* dialog, const QString& name, const QString& prompt,
              const QString& description = QString())
    {
        type(dialog->form()->nameField()->input(), name);
        type(dialog->form()->descriptionField()->input(), description);
        type(dialog->form()->promptField()->input(), prompt);
    }
    void submit(CapabilityDialogFrame* dialog) { click(dialog->footer()->submitButton()); }
    // Waits until the dialog's submit has ended.
    bool submitEnded(CapabilityDialogFrame* dialog)
    {
        // The dialog may be deleted while events are pumped, so the condition watches it through a
        // QPointer and tests that for null first.
        QPointer<CapabilityDialogFrame> guard(dialog);
        // True means closed, hidden or no longer submitting, not that the request succeeded;
        // callers tell these apart by visibility, toasts or done_.
        return pumpUntil([guard] { return !guard || !guard->isVisible() || !guard->isSubmitting(); });
    }

    // Starts at 0 for each test, as googletest builds a new fixture every time, but adds up over
    // all dialogs opened within one test.
    int done_ = 0;
};

TEST_F(CapabilityDialogsTest, FieldChecksCountCodePointsOfTheUntrimmedText)
{
    struct Case {
        QString (*check)(const QString&);
        QString text;
        QString message;
    };
    // One code point but two QChars, so it tells the two ways of counting apart.
    const QString emoji = QStringLiteral("😀");
    // Nine emoji have size() 18 yet are too short for a minimum of 10, and 200 emoji have size()
    // 400 yet fit a maximum of 200. Three spaces pass as a name because nothing is trimmed here.
    // Both sides of a limit are listed where it matters, such as 100 and 101 characters for the
    // name.
    const std::vector<Case> cases{
        {capabilityNameError, "", "请输入能力名称"},
        {capabilityNameError, "周", "能力名称至少需要2个字符"},
        {capabilityNameError, emoji + emoji, ""},
        {capabilityNameError, "   ", ""},
        {capabilityNameError, QString(100, u'名'), ""},
        {capabilityNameError, QString(101, u'名'), "能力名称不能超过100个字符"},
        {capabilityDescriptionError, "", ""},
        {capabilityDescriptionError, emoji.repeated(200), ""},
        {capabilityDescriptionError, QString(201, u'述'), "描述不能超过200个字符"},
        {capabilityPromptError, "", "请输入提示词"},
        {capabilityPromptError, emoji.repeated(9), "提示词至少需要10个字符"},
        {capabilityPromptError, emoji.repeated(10), ""},
        {capabilityPromptError, QString(1000, u'词'), ""},
        {capabilityPromptError, QString(1001, u'词'), "提示词不能超过1000个字符"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.check(c.text), c.message) << c.text.left(12).toStdString() << " (" << c.text.size() << ")";
}

TEST_F(CapabilityDialogsTest, InputStopsAtEachLimitAndTheCounterShowsIt)
{
    selectVh1();
    CapabilityDialogFrame* dialog = openCreate();
    ASSERT_NE(dialog, nullptr);
    CapabilityForm* form = dialog->form();
    // The limit cuts between code points: 101 emoji leave 100, which is 200 QChars, with no half
    // of a surrogate pair left over.
    type(form->nameField()->input(), QStringLiteral("😀").repeated(101));
    EXPECT_EQ(form->nameField()->text(), QStringLiteral("😀").repeated(100));
    type(form->descriptionField()->input(), QString(201, u'述'));
    // This character takes a single QChar, so size() equals the number of characters.
    EXPECT_EQ(form->descriptionField()->text().size(), 200);
    EXPECT_EQ(dialog->formData().description.size(), 200);
    type(form->promptField()->input(), QString(1001, u'词'));
    EXPECT_EQ(form->promptField()->text().size(), 1000);
    auto* counter = form->promptField()->input()->findChild<QLabel*>(QStringLiteral("counter"));
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->text(), "1000/1000");

    // A failed field shows its message under it and sends nothing.
    type(form->promptField()->input(), QStringLiteral("太短"));
    // The name is made valid so that the short prompt alone stops the submit.
    type(form->nameField()->input(), QStringLiteral("写作助手"));
    submit(dialog);
    EXPECT_EQ(form->promptField()->errorText(), "提示词至少需要10个字符");
    EXPECT_EQ(form->nameField()->errorText(), "");
    // A create would POST to this same path, so a count still at 1 shows that nothing was sent.
    EXPECT_EQ(server_.requestsTo(kCapabilitiesVh1Path).size(), 1u) << "only the first page";
}

// Spaces pass the field check, which doesn't trim, so the name is stopped at a later step. Create
// and edit toast the same text as for an empty name, while duplicate reports the length rule of
// the request check.
TEST_F(CapabilityDialogsTest, ANameOfSpacesIsToastedByCreateAndEditAndRefusedByTheRequestCheckOfDuplicate)
{
    selectVh1(Json::array({capabilityJson("c1", "周报")}));
    const SoftCapability source = cubit_->state().capabilities.first();
    const QString prompt = QStringLiteral("请帮我写一篇关于科技的文章");

    CapabilityDialogFrame* create = openCreate();
    fill(create, QStringLiteral("   "), prompt);
    submit(create);
    // No wait is needed: the toast is there as soon as the click returns. The error list is not
    // cleared between the dialogs, so it grows from one to three entries.
    EXPECT_EQ(toasts_->errors, QStringList{"请输入能力名称"});
    EXPECT_TRUE(create->isVisible());
    closeModalDialog(create);
    settle();

    CapabilityDialogFrame* edit = openEdit(source);
    fill(edit, QStringLiteral("   "), prompt);
    submit(edit);
    EXPECT_EQ(toasts_->errors, (QStringList{"请输入能力名称", "请输入能力名称"}));
    closeModalDialog(edit);
    settle();

    CapabilityDialogFrame* duplicate = openDuplicate(source);
    fill(duplicate, QStringLiteral("   "), prompt);
    submit(duplicate);
    // Unlike the other two, the duplicate's refusal comes once its submit has started, so the test
    // waits for the submit to end.
    ASSERT_TRUE(submitEnded(duplicate));
    ASSERT_EQ(toasts_->errors.size(), 3);
    EXPECT_TRUE(toasts_->errors.last().contains("名称(name)长度需在2-100字符")) << toasts_->errors.last().toStdString();
    EXPECT_TRUE(duplicate->isVisible()) << "a refused copy keeps the user's texts";
    EXPECT_EQ(done_, 0);
    // Looks through all recorded requests rather than one path, so a create or update sent
    // anywhere would be caught.
    for (const RecordedRequest& r : server_.requests())
        EXPECT_NE(r.method, "POST");
    for (const RecordedRequest& r : server_.requests())
        EXPECT_NE(r.method, "PUT");
}

TEST_F(CapabilityDialogsTest, DuplicateStartsFromTheSourceAndSendsTheSixCreateKeys)
{
    // The source is inactive on purpose: the copy offers no status switch, and the request
    // compared below carries no status.
    selectVh1(Json::array({capabilityJson("c1", "周报", "inactive")}));
    const SoftCapability source = cubit_->state().capabilities.first();
    CapabilityDialogFrame* dialog = openDuplicate(source);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->header()->title()->text(), "复制能力");
    EXPECT_EQ(dialog->footer()->submitButton()->labelText()->text(), "创建副本");
    EXPECT_EQ(dialog->form()->nameField()->text(), "周报_copy");
    EXPECT_EQ(dialog->form()->descriptionField()->text(), "每周的工作总结");
    EXPECT_EQ(dialog->form()->promptField()->text(), "请帮我写一篇关于科技的文章");
    EXPECT_EQ(dialog->formData().category, "写作");
    EXPECT_EQ(dialog->form()->statusSwitch(), nullptr);
    auto* notice = dialog->findChild<DuplicateSourceNotice*>();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->sourceLine()->text(), "原能力: 周报");

    server_.replyJson("POST", kCapabilitiesVh1Path, ok(capabilityJson("c2", "周报_copy", "active")));
    submit(dialog);
    ASSERT_TRUE(pumpUntil([&] { return done_ == 1; }));
    settle();
    EXPECT_EQ(shown<CapabilityDialogFrame>(), nullptr);
    // The first request to this path loaded the page, so the create is the last one.
    const Json sent = server_.requestsTo(kCapabilitiesVh1Path).back().json();
    // Comparing whole objects also fails on an additional key, while the order of the keys doesn't
    // matter.
    EXPECT_EQ(sent, (Json{{"name", "周报_copy"},
                          {"description", "每周的工作总结"},
                          {"prompt", "请帮我写一篇关于科技的文章"},
                          {"variables", Json::array()},
                          {"category", "写作"},
                          {"tags", Json::array()}}));
}

TEST_F(CapabilityDialogsTest, CreateStartsInTheGeneralCategoryWithTheSectionShutEveryTime)
{
    selectVh1();
    // The first round leaves the section open and the category changed to 编程; the second round
    // proves that a new dialog inherits neither.
    for (int round = 0; round < 2; ++round) {
        CapabilityDialogFrame* dialog = openCreate();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->formData().category, "通用");
        EXPECT_EQ(dialog->form()->statusSwitch(), nullptr);
        CapabilityFormSection* section = dialog->form()->otherSection();
        EXPECT_FALSE(section->isOpen()) << "round " << round;
        EXPECT_EQ(section->openness(), 0.0);
        // isVisibleTo() asks about the content relative to the dialog, so false means that the
        // section itself hides it, not some parent further up.
        EXPECT_FALSE(section->content()->isVisibleTo(dialog));
        click(section->header());
        // Opening takes 300 ms, so this stops halfway. The checks ask only for a value strictly
        // between 0 and 1, which holds whatever easing curve is used.
        advance(150);
        EXPECT_GT(section->openness(), 0.0);
        EXPECT_LT(section->openness(), 1.0);
        advance(150);
        EXPECT_EQ(section->openness(), 1.0);
        EXPECT_TRUE(section->content()->isVisible());
        dialog->form()->chooseCategory(QStringLiteral("编程"));
        EXPECT_EQ(dialog->formData().category, "编程");
        closeModalDialog(dialog);
        settle();
    }
    // Shutting runs back over the same 300 ms.
    CapabilityFormSection* section = openCreate()->form()->otherSection();
    click(section->header());
    advance(300);
    click(section->header());
    advance(150);
    EXPECT_GT(section->openness(), 0.0);
    advance(150);
    EXPECT_EQ(section->openness(), 0.0);
}

TEST_F(CapabilityDialogsTest, EditShowsTheEnabledSwitchAndPutsOnlyTheEditedKeys)
{
    selectVh1(Json::array({capabilityJson("c1", "周报")}));
    CapabilityDialogFrame* dialog = openEdit(cubit_->state().capabilities.first());
    ASSERT_NE(dialog, nullptr);
    CapabilityEnabledSwitch* row = dialog->form()->statusSwitch();
    ASSERT_NE(row, nullptr);
    // The switch starts from the capability's status, which is active here.
    EXPECT_TRUE(row->toggle()->isOn());
    QStringList texts;
    for (GeneralText* text : row->findChildren<GeneralText*>())
        texts << text->text();
    EXPECT_EQ(texts, (QStringList{"启用状态", "控制能力是否可用"}));

    click(row->toggle());
    EXPECT_FALSE(row->toggle()->isOn());
    // The spaces around the name are typed to show that they are trimmed before sending: the
    // request below has 月报.
    type(dialog->form()->nameField()->input(), QStringLiteral("  月报 "));
    server_.replyJson("PUT", kSoftCapabilityPath + "/c1", ok(capabilityJson("c1", "月报", "inactive")));
    submit(dialog);
    ASSERT_TRUE(pumpUntil([&] { return done_ == 1; }));
    const Json sent = server_.requestsTo(kSoftCapabilityPath + "/c1").back().json();
    // Variables and tags, which a create sends, are absent here; the exact comparison would fail
    // if either were added.
    EXPECT_EQ(sent, (Json{{"description", "每周的工作总结"},
                          {"prompt", "请帮我写一篇关于科技的文章"},
                          {"category", "写作"},
                          {"status", "inactive"},
                          {"name", "月报"}}));
    // After the PUT the entry in the cubit's list has the new name too, with no reload by the
    // test.
    EXPECT_EQ(cubit_->state().capabilities.first().name, "月报");
}

TEST_F(CapabilityDialogsTest, BusyFooterAndAResultAfterClosingChangesNothing)
{
    selectVh1();
    // Holds the server's reply back until open(), so the busy state can be checked at leisure. It
    // is shared because the handler stored in the server needs it as well as the test.
    auto gate = std::make_shared<ReplyGate>();
    server_.handle("POST", kCapabilitiesVh1Path, [gate](const RecordedRequest&) {
        gate->wait();
        return Reply::json(ok(Json{{"id", "n1"}, {"name", "写作助手"}}));
    });
    CapabilityDialogFrame* dialog = openCreate();
    QPointer<CapabilityDialogFrame> guard(dialog);
    fill(dialog, QStringLiteral("写作助手"), QStringLiteral("请帮我写一篇关于科技的文章"));
    submit(dialog);
    // One request for the page and one for the create; once the second has arrived, the dialog is
    // certain to be waiting for its reply.
    ASSERT_TRUE(server_.waitForRequestsTo(kCapabilitiesVh1Path, 2));
    CapabilityDialogFooter* footer = dialog->footer();
    EXPECT_TRUE(dialog->isSubmitting());
    EXPECT_FALSE(footer->cancelButton()->isEnabled());
    EXPECT_FALSE(footer->submitButton()->isEnabled());
    ASSERT_NE(footer->submitButton()->spinner(), nullptr);
    EXPECT_TRUE(footer->submitButton()->spinner()->isVisible());
    // The spinner takes the place of the label while the submit runs.
    EXPECT_EQ(footer->submitButton()->labelText()->text(), "");
    click(footer->cancelButton());
    EXPECT_TRUE(dialog->isVisible()) << "取消 is off while busy";

    click(dialog->header()->closeButton());
    settle();
    EXPECT_EQ(shown<CapabilityDialogFrame>(), nullptr) << "the header's close still closes";
    // The reply is released only after the dialog has closed, so its result comes back to a dialog
    // that is gone.
    gate->open();
    // The cubit still takes the new capability into its list; waiting for it proves that the reply
    // was handled before done_ is checked.
    ASSERT_TRUE(pumpUntil([&] { return cubit_->state().capabilities.size() == 1; }));
    processPendingEvents();
    EXPECT_EQ(done_, 0);
    // Closing may delete the dialog or just hide it, and either is accepted.
    EXPECT_FALSE(guard && guard->isVisible());
}

TEST_F(CapabilityDialogsTest, ARefusedSubmitKeepsTheDialogOpenWithTheTexts)
{
    selectVh1(Json::array({capabilityJson("c1", "周报")}));
    server_.replyJson("POST", kCapabilitiesVh1Path, refused("名称重复"));
    CapabilityDialogFrame* dialog = openCreate();
    fill(dialog, QStringLiteral("写作助手"), QStringLiteral("请帮我写一篇关于科技的文章"), QStringLiteral("用途"));
    submit(dialog);
    ASSERT_TRUE(submitEnded(dialog));
    settle();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->form()->promptField()->text(), "请帮我写一篇关于科技的文章");
    EXPECT_EQ(dialog->form()->descriptionField()->text(), "用途");
    // The footer has to leave its busy state, or the user couldn't try again with the kept texts.
    EXPECT_TRUE(dialog->footer()->submitButton()->isEnabled());
    EXPECT_EQ(done_, 0);
    ASSERT_EQ(toasts_->errors.size(), 1);
    EXPECT_TRUE(toasts_->errors.first().contains("名称重复"));
    closeModalDialog(dialog);
    settle();

    server_.replyJson("PUT", kSoftCapabilityPath + "/c1", refused("已被占用"));
    // Edit starts with the source's texts, which pass the form check, so it can be submitted
    // without filling anything in.
    CapabilityDialogFrame* edit = openEdit(cubit_->state().capabilities.first());
    submit(edit);
    ASSERT_TRUE(submitEnded(edit));
    settle();
    EXPECT_TRUE(edit->isVisible());
    EXPECT_EQ(done_, 0);
}

// Here the server accepts every request and the completion callback throws, so the toast must come
// from the dialog's own handling: its prefix followed by the exception's text.
TEST_F(CapabilityDialogsTest, ASubmitThatThrowsIsToastedWithTheDialogsText)
{
    selectVh1(Json::array({capabilityJson("c1", "周报")}));
    const SoftCapability source = cubit_->state().capabilities.first();
    server_.replyJson("POST", kCapabilitiesVh1Path, ok(capabilityJson("n1", "写作助手")));
    server_.replyJson("PUT", kSoftCapabilityPath + "/c1", ok(capabilityJson("c1", "周报")));
    struct Case {
        // Takes the callback as a parameter, so the loop can hand the same throwing function to
        // all three dialogs.
        std::function<void(std::function<void()>)> open;
        QString prefix;
    };
    const std::vector<Case> cases{
        {[this](std::function<void()> fn) { runDetached(showCreateCapabilityDialog(window_.get(), cubit_, fn)); },
         "创建失败: "},
        {[this, source](std::function<void()> fn) {
             runDetached(showDuplicateCapabilityDialog(window_.get(), cubit_, source, fn));
         },
         "创建副本失败: "},
        {[this, source](std::function<void()> fn) {
             runDetached(showEditCapabilityDialog(window_.get(), cubit_, source, fn));
         },
         "更新失败: "},
    };
    for (const Case& c : cases) {
        // Errors pile up across rounds; without clearing, first() would still be the previous
        // dialog's toast and the wait below would end at once.
        toasts_->errors.clear();
        c.open([] { throw std::runtime_error("回调出错"); });
        CapabilityDialogFrame* dialog = opened();
        ASSERT_NE(dialog, nullptr);
        // Duplicate and edit are prefilled from the source, but create starts blank and would be
        // stopped by its field checks before any request.
        if (dialog->kind() == CapabilityDialogFrame::Kind::create)
            fill(dialog, QStringLiteral("写作助手"), QStringLiteral("请帮我写一篇关于科技的文章"));
        submit(dialog);
        ASSERT_TRUE(pumpUntil([&] { return !toasts_->errors.isEmpty(); }));
        EXPECT_TRUE(toasts_->errors.first().startsWith(c.prefix)) << toasts_->errors.first().toStdString();
        EXPECT_TRUE(toasts_->errors.first().contains("回调出错"));
        ASSERT_TRUE(submitEnded(dialog));
        // submitEnded() is also satisfied by a hidden dialog, so the flag is checked on its own.
        EXPECT_FALSE(dialog->isSubmitting());
        closeModalDialog(dialog);
        settle();
    }
}

// selectVh1() is deliberately not called, so no virtual human is selected. The submit still counts
// as finished: the callback runs once and the dialog closes.
TEST_F(CapabilityDialogsTest, CreatingWithoutAVirtualHumanClosesAndSendsNothing)
{
    CapabilityDialogFrame* dialog = openCreate();
    ASSERT_NE(dialog, nullptr);
    fill(dialog, QStringLiteral("写作助手"), QStringLiteral("请帮我写一篇关于科技的文章"));
    submit(dialog);
    ASSERT_TRUE(pumpUntil([&] { return done_ == 1; }));
    settle();
    EXPECT_EQ(shown<CapabilityDialogFrame>(), nullptr);
    // Without a selection there was no page load either, so the expected total is 0 rather than 1.
    EXPECT_EQ(server_.requestCount(), 0u);
}

TEST_F(CapabilityDialogsTest, PanelsHaveTheirSizesAndStayInsideASmallerWindow)
{
    selectVh1(Json::array({capabilityJson("c1", "周报")}));
    const SoftCapability source = cubit_->state().capabilities.first();
    CapabilityDialogFrame* create = openCreate();
    // Create and edit share one size, while duplicate is smaller in both directions.
    EXPECT_EQ(create->size(), QSize(640, 760));
    closeModalDialog(create);
    settle();
    CapabilityDialogFrame* edit = openEdit(source);
    EXPECT_EQ(edit->size(), QSize(640, 760));
    closeModalDialog(edit);
    settle();
    CapabilityDialogFrame* duplicate = openDuplicate(source);
    EXPECT_EQ(duplicate->size(), QSize(600, 700));
    closeModalDialog(duplicate);
    settle();

    // 640 pixels of width still fit into 960, but a height of 760 doesn't fit into 640, so only
    // the height has to give way.
    window_->resize(960, 640);
    processPendingEvents();
    CapabilityDialogFrame* small = openCreate();
    // The dialog's position is relative to its parent; mapTo() turns its corner into window
    // coordinates, so the rectangle can be compared with the window's.
    const QRect inWindow(small->mapTo(window_.get(), QPoint(0, 0)), small->size());
    EXPECT_TRUE(window_->rect().contains(inWindow)) << inWindow.width() << "x" << inWindow.height();
    EXPECT_EQ(small->width(), 640);
    // Strictly less, so the panel can't fill the window's whole height.
    EXPECT_LT(small->height(), 640);
}

} // namespace
