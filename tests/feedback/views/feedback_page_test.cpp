// The feedback page as a user meets it: the table from the server, the form
// that keeps unsent input, and deleting.
#include "core/cloud/image_cache_service.h"
#include "feedback/state/feedback_cubit.h"
#include "feedback/state/feedback_list_cubit.h"
#include "feedback/views/feedback_form_dialog.h"
#include "feedback/views/feedback_page.h"
#include "kit/buttons/general_button.h"
#include "kit/dialogs/decision_dialog.h"
#include "kit/feedback/toast.h"
#include "kit/forms/publish_image_picker.h"
#include "platform/files/file_picker_service.h"
#include "kit/hover/hover_tooltip.h"
#include "kit/i18n/localization.h"
#include "kit/inputs/app_text_field.h"
#include "kit/menu/tooltip_icon_button.h"
#include "kit/text/general_text.h"
#include "records/json_read.h"
#include "support/api_env.h"
#include "support/async.h"
#include "support/kit_test_util.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

namespace mofan {
namespace {

const char* kPageTestListPath = "/api/v1/get-feedbacks";
const char* kPageTestCreatePath = "/api/v1/create-feedback";
const char* kDeletePath = "/api/v1/delete-feedback";

// The time is null, so the time column of a row built from this stays empty.
Json listedFeedbackJson(const std::string& id, const std::string& title)
{
    return Json {{"id", id}, {"title", title}, {"content", title + " 的内容"}, {"created_at", nullptr}};
}

// Shows a page over three entries before each test body runs. Time in the widgets is moved by
// advance(), while replies from the server need the event loop to be pumped.
class FeedbackPageTest : public test::WithFakeClock, protected test::ApiEnv {
protected:
    FeedbackPageTest()
    {
        signIn(Json{{"uuid", "u-1"}, {"token", "tok-feedback"}});
        // The replies have to be in place before the page is shown below, because showing it sends
        // the first list request.
        server_.replyJson("GET", kPageTestListPath, ok(Json::array({listedFeedbackJson("a", "一"), listedFeedbackJson("b", "二"), listedFeedbackJson("c", "三")})));
        server_.replyJson("POST", kPageTestCreatePath, ok(nullptr));
        server_.replyJson("POST", kDeletePath, ok(nullptr));
        // The page and its list holder get the same cubit. A failed send writes the input back
        // through the holder, and the form reads it from there.
        page = std::make_unique<FeedbackPage>(cubit, std::make_shared<FeedbackListCubit>(cubit), PublishImageSources {std::make_shared<ImageCacheService>(dir_.path()), std::make_shared<FilePickerService>()});
        page->resize(1000, 700);
        test::showActive(page.get());
    }

    // Collects the texts below a row in child order: number, title, content, time. Tests cut the
    // list with mid() so that they compare just the leading columns.
    QStringList rowTexts(int row) const
    {
        QStringList texts;
        for (auto* text : page->rowViews().at(row)->findChildren<GeneralText*>())
            texts << text->text();
        return texts;
    }
    // Gives null when the page has no form dialog, which is how formClosed() notices that the
    // dialog is gone and not merely hidden.
    FeedbackFormDialog* form() const
    {
        const auto forms = page->findChildren<FeedbackFormDialog*>();
        return forms.isEmpty() ? nullptr : forms.front();
    }
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a
    // failure the result may be null, so a caller that wants to stop has to check it.
    FeedbackFormDialog* openForm()
    {
        QTest::mouseClick(page->newButton(), Qt::LeftButton);
        EXPECT_TRUE(test::pumpUntil([&] { return form() && form()->isVisible(); }));
        return form();
    }
    // Each poll moves the fake clock on by 400 as well as running events, so that steps timed by
    // that clock can finish. Pumping events alone would leave the clock standing still.
    bool formClosed()
    {
        return test::pumpUntil([&] {
            advance(400);
            return form() == nullptr;
        });
    }
    QStringList toasts() const
    {
        QStringList out;
        // Searches from the window, so a toast placed outside the page's own subtree is found too.
        for (auto* toast : page->window()->findChildren<Toast*>())
            out << toast->message();
        return out;
    }
    // As typed or pasted (QTest types only Latin-1 keys).
    static void type(AppTextField* field, const QString& text)
    {
        field->editorWidget()->setFocus();
        // Inserts at the cursor and keeps what is already in the field, so typing twice adds up.
        // An editor of neither kind is left untouched without a failure.
        if (auto* line = qobject_cast<QLineEdit*>(field->editorWidget()))
            line->insert(text);
        else if (auto* multi = qobject_cast<QPlainTextEdit*>(field->editorWidget()))
            multi->insertPlainText(text);
    }

    // Declared before the page, so it is destroyed after it. Tests also read it directly, to see
    // the input apart from any dialog.
    std::shared_ptr<FeedbackCubit> cubit = std::make_shared<FeedbackCubit>();
    std::unique_ptr<FeedbackPage> page;
};

TEST_F(FeedbackPageTest, ShowsTheServersListNumberedInOrder)
{
    ASSERT_TRUE(test::pumpUntil([&] { return page->rowViews().size() == 3; }));
    EXPECT_FALSE(page->emptyState()->isVisible());
    // The fourth text is the time, empty because the server sent null.
    EXPECT_EQ(rowTexts(0).mid(0, 4), QStringList({"1", "一", "一 的内容", ""}));
    QStringList tooltips;
    for (auto* tooltip : page->rowViews().at(0)->findChildren<HoverTooltip*>())
        tooltips << tooltip->message();
    EXPECT_EQ(tooltips, QStringList({"一", "一 的内容"})) << "title and content show in full on hover";
    EXPECT_EQ(rowTexts(1).mid(0, 2), QStringList({"2", "二"}));
    EXPECT_EQ(rowTexts(2).mid(0, 2), QStringList({"3", "三"}));
    EXPECT_EQ(server_.requestCount(kPageTestListPath), 1u) << "loaded once when first shown";
}

TEST_F(FeedbackPageTest, AListWithABadElementLeavesTheTableAsItWas)
{
    ASSERT_TRUE(test::pumpUntil([&] { return page->rowViews().size() == 3; }));
    // The second element has a numeric id. Its title and content are fine, so the id alone makes
    // the list unreadable.
    server_.replyJson("GET", kPageTestListPath, ok(Json::array({listedFeedbackJson("x", "新"), {{"id", 9}, {"title", "t"}, {"content", "c"}}})));
    // Runs the load to its end, so the checks below cannot pass merely because the answer is still
    // on its way.
    test::runTask(page->loadFeedbackList());
    ASSERT_EQ(page->rowViews().size(), 3);
    // Three rows starting with a are the old list. Had the good element been taken, x would be
    // first.
    EXPECT_EQ(page->items().front().id, "a");
}

TEST_F(FeedbackPageTest, WithoutEntriesTheEmptyStateShows)
{
    // Replaces the three-entry reply before the second page is built, so that page's first load
    // finds no entries.
    server_.replyJson("GET", kPageTestListPath, ok(Json::array()));
    auto empty = std::make_unique<FeedbackPage>(cubit, std::make_shared<FeedbackListCubit>(cubit), PublishImageSources {std::make_shared<ImageCacheService>(dir_.path()), std::make_shared<FilePickerService>()});
    test::showActive(empty.get());
    // The fixture's own page sends one list request and the new page another, hence at least 2.
    ASSERT_TRUE(test::pumpUntil([&] { return server_.requestCount(kPageTestListPath) >= 2; }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(empty->emptyState()->isVisible());
    EXPECT_TRUE(empty->rowViews().isEmpty());
}

TEST_F(FeedbackPageTest, BlankContentIsRefusedAndTheFormStays)
{
    FeedbackFormDialog* dialog = openForm();
    ASSERT_TRUE(dialog);
    type(dialog->titleField(), "标题");
    // Spaces alone count as blank, even with a title filled in.
    type(dialog->contentField(), "   ");
    QTest::mouseClick(dialog->submitButton(), Qt::LeftButton);
    EXPECT_EQ(toasts(), QStringList({i18n("feedback.form.contentEmpty")}));
    // A closing dialog would need the clock to move, so it is moved before checking that the same
    // dialog is still there.
    advance(400);
    EXPECT_EQ(form(), dialog) << "the form stays open";
    EXPECT_EQ(server_.requestCount(kPageTestCreatePath), 0u);
}

TEST_F(FeedbackPageTest, InputSurvivesClosingTheForm)
{
    FeedbackFormDialog* dialog = openForm();
    type(dialog->titleField(), "标题");
    type(dialog->contentField(), "写了一半");
    QTest::mouseClick(dialog->closeButton()->button(), Qt::LeftButton);
    // Waits until the old dialog is gone, so the next openForm() cannot pick it up again.
    ASSERT_TRUE(formClosed());
    // The input lives in the cubit, not in the dialog. That is why the dialog opened next can show
    // it again.
    EXPECT_EQ(cubit->state().title, "标题");
    EXPECT_EQ(cubit->state().content, "写了一半");

    dialog = openForm();
    EXPECT_EQ(dialog->titleField()->text(), "标题");
    EXPECT_EQ(dialog->contentField()->text(), "写了一半");
}

TEST_F(FeedbackPageTest, PastedContentIsCutTo500Characters)
{
    FeedbackFormDialog* dialog = openForm();
    auto* editor = qobject_cast<QPlainTextEdit*>(dialog->contentField()->editorWidget());
    ASSERT_TRUE(editor);
    QString text;
    // The letters repeat from a to z, so the position of the cut matters: index 499 is the last
    // one kept, and 499 % 26 = 5 makes it an f. A run of equal letters would not show which end
    // was dropped.
    for (int i = 0; i < 600; ++i)
        text += QChar(u'a' + i % 26);
    editor->insertPlainText(text);
    EXPECT_EQ(dialog->contentField()->text(), text.left(500));
    // The state must hold the shortened text as well, since it is what gets sent.
    EXPECT_EQ(cubit->state().content, text.left(500));
}

TEST_F(FeedbackPageTest, ImagesAddedInTheFormCanBeRemovedAgain)
{
    FeedbackFormDialog* dialog = openForm();
    const auto slots = dialog->imagePicker()->controller();
    // Adds both images through the last slot in one call. They must reach the form's state in the
    // order given.
    test::runTask(slots->addCloudImages(slots->slots().last(), {"u1/a.png", "u1/b.png"}, {"u1/a.png", "u1/b.png"}));
    ASSERT_EQ(cubit->state().images.size(), 2);
    EXPECT_EQ(cubit->state().images[1].objectKey, "u1/b.png");
    EXPECT_EQ(slots->images()[0].id, "") << "the form answers with no id";

    // Found by its address although the picker knows it without an id.
    test::runTask(slots->removeSlotImage(slots->slots().first()));
    // b is left, so the removal matched the image of the chosen slot and did not just drop the
    // last one.
    ASSERT_EQ(cubit->state().images.size(), 1);
    EXPECT_EQ(cubit->state().images[0].objectKey, "u1/b.png");
}

TEST_F(FeedbackPageTest, SubmitSendsEmptiesTheFormAndReloads)
{
    // Waits for the first load, so that the second list request counted below can only be the
    // reload.
    ASSERT_TRUE(test::pumpUntil([&] { return page->rowViews().size() == 3; }));
    FeedbackFormDialog* dialog = openForm();
    type(dialog->contentField(), "好用");
    QTest::mouseClick(dialog->submitButton(), Qt::LeftButton);
    // Checked straight after the click, before any further events are pumped, so the emptying
    // cannot depend on the reply.
    EXPECT_EQ(cubit->state(), FeedbackFormState {}) << "emptied before the server answers";
    ASSERT_TRUE(formClosed());
    ASSERT_TRUE(test::pumpUntil([&] { return server_.requestCount(kPageTestListPath) == 2; }));
    // The title was never touched, yet it is sent as an empty string, and the images as an empty
    // array.
    EXPECT_EQ(jsonToText(server_.requestsTo(kPageTestCreatePath).at(0).json()),
              jsonToText(Json {{"title", ""}, {"content", "好用"}, {"images", Json::array()}}));
    EXPECT_TRUE(toasts().isEmpty());
}

TEST_F(FeedbackPageTest, AFailedSendPutsTheTextBackAndSaysSo)
{
    ASSERT_TRUE(test::pumpUntil([&] { return page->rowViews().size() == 3; }));
    // A failure is kept as a function because it changes the server or the settings, and must take
    // effect only when its own case runs.
    struct Case {
        const char* name;
        std::function<void()> fail;
        bool reloads; // the list, after the answer
    };
    // The unreachable case has to stay last, since the base URL is not set back afterwards.
    const Case cases[] = {
        {"refused",
         [&] { server_.replyJson("POST", kPageTestCreatePath, Json {{"code", 1}, {"data", nullptr}, {"msg", "busy"}}); }, true},
        {"unreachable", [&] { settings_->setBaseUrl(QStringLiteral("http://127.0.0.1:1")); }, false},
    };
    for (const Case& c : cases) {
        // Drops the requests of the first load and of the previous case, so a reload counts as
        // exactly 1.
        server_.clearRequests();
        c.fail();
        FeedbackFormDialog* dialog = openForm();
        type(dialog->titleField(), "标题");
        type(dialog->contentField(), "别丢了");
        QTest::mouseClick(dialog->submitButton(), Qt::LeftButton);
        ASSERT_TRUE(formClosed()) << c.name;
        // Submitting empties the state, so finding the text there again means that the failed send
        // has put it back.
        ASSERT_TRUE(test::pumpUntil([&] { return cubit->state().content == "别丢了"; })) << c.name;
        EXPECT_EQ(cubit->state().title, "标题") << c.name;
        // Looks for the message among others, because a toast from the previous case may still be
        // showing.
        EXPECT_TRUE(toasts().contains(i18n("feedback.form.submitFailed"))) << c.name;
        if (c.reloads)
            EXPECT_TRUE(test::pumpUntil([&] { return server_.requestCount(kPageTestListPath) == 1; })) << c.name;
        else
            EXPECT_EQ(server_.requestCount(kPageTestListPath), 0u) << c.name << ": no reload without an answer";
        // Without this the returned text would be in the next form already, and typing would
        // insert the title a second time.
        cubit->add(FeedbackFormReset {});
    }
}

TEST_F(FeedbackPageTest, DeleteAsksThenReloadsEvenWhenTheCallFails)
{
    ASSERT_TRUE(test::pumpUntil([&] { return page->rowViews().size() == 3; }));
    // The delete's answer breaks off inside the JSON, and the next list comes without b. Both are
    // set before the click, so the reload finds the new list.
    server_.replyCutOff("POST", kDeletePath, "{\"co", 500);
    server_.replyJson("GET", kPageTestListPath, ok(Json::array({listedFeedbackJson("a", "一"), listedFeedbackJson("c", "三")})));
    // Rows are counted from 0, so this is the second one, with id b.
    QTest::mouseClick(page->deleteButton(1), Qt::LeftButton);
    DecisionDialog* question = nullptr;
    // The question is created after the click, so the poll looks for it anew each time and keeps
    // the pointer for the steps below.
    ASSERT_TRUE(test::pumpUntil([&] {
        const auto found = page->findChildren<DecisionDialog*>();
        question = found.isEmpty() ? nullptr : found.front();
        return question != nullptr;
    }));
    EXPECT_EQ(question->titleLabel()->text(), i18n("feedback.list.deleteDialog.title"));
    QTest::mouseClick(question->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(test::pumpUntil([&] { return page->rowViews().size() == 2; }));
    const auto deletes = server_.requestsTo(kDeletePath);
    // Exactly one request shows that confirming neither repeated the failed delete nor sent it
    // twice.
    ASSERT_EQ(deletes.size(), 1u);
    EXPECT_EQ(deletes[0].json(), Json({{"id", "b"}}));
}

} // namespace
} // namespace mofan
