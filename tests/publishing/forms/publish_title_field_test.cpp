// The title field of the publish forms: what leaving the input, the reset
// button and a changed record do, against the publish state holder and the
// loopback server that saves the record.
#include "kit/focus/focus_node.h"
#include "kit/hover/hover_tooltip.h"
#include "kit/i18n/localization.h"
#include "kit/inputs/app_text_field.h"
#include "kit/menu/tooltip_icon_button.h"
#include "kit/text/general_text.h"
#include "publishing/forms/publish_title_field.h"
#include "publishing/state/publish_ii_bloc.h"
#include "support/api_env.h"
#include "support/kit_test_util.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace mofan {
namespace {

// Used both for the scripted reply and for looking up the recorded requests, so the two cannot
// drift apart.
constexpr char kTitleFieldUpdatePath[] = "/api/v1/update-zhihu-view";

// Only the id and the name are set. The id is fixed, so records from two calls with the same name
// are equal by value, which the setView test relies on.
ViewZhihuEntity titleFieldRecord(const QString& name)
{
    ViewZhihuEntity record;
    record.id = QStringLiteral("z1");
    record.name = name;
    return record;
}

class PublishTitleFieldTest : public ::testing::Test, protected test::ApiEnv {
protected:
    PublishTitleFieldTest()
    {
        Localization::instance().setLocale(AppLocale::zhCN());
        // Signing in and scripting the reply come before the state holder is made, so both are in
        // place before a field can send anything.
        signIn(Json{{"uuid", "u-title"}, {"username", "作者"}, {"token", "tok-title"}});
        // The reply always names the record "saved", whatever was sent. A field that took its text
        // straight from the reply would therefore show a title that no test expects.
        server_.replyJson("POST", kTitleFieldUpdatePath, ok(titleFieldRecord(QStringLiteral("saved")).toJson()));
        bloc = initPublishIIBloc();
        window.resize(600, 300);
        // A second widget that can take the focus, which gives the title input somewhere to lose
        // it to.
        other = new QLineEdit(&window);
        other->setGeometry(20, 200, 200, 30);
    }
    ~PublishTitleFieldTest() override
    {
        // The state holder is closed first, and the events still queued are then handled while the
        // window and its fields are alive.
        bloc->close();
        QApplication::processEvents();
    }

    // The record's name is the title being edited, while documentName is what the reset button
    // sends. The window owns the returned field, and a test may add more than one.
    PublishTitleField* add(const QString& name, const QString& documentName, int maxCount = 30, bool required = true)
    {
        ViewEntity document;
        document.id = QStringLiteral("doc1");
        document.name = documentName;
        auto* field = new PublishTitleField({.view = PublishRecord(titleFieldRecord(name)),
                                             .sourceView = document,
                                             .hintText = QStringLiteral("请输入标题"),
                                             .maxCount = maxCount,
                                             .required = required},
                                            bloc, &window);
        field->move(20, 20);
        test::showActive(&window);
        return field;
    }
    static QLineEdit* lineOf(PublishTitleField* field)
    {
        return qobject_cast<QLineEdit*>(field->input()->editorWidget());
    }
    // The names the server was asked to save, in order.
    QStringList sentNames() const
    {
        QStringList names;
        for (const test::RecordedRequest& request : server_.requestsTo(kTitleFieldUpdatePath))
            names << QString::fromStdString(request.json().value("name", std::string("<none>")));
        return names;
    }
    // Gives late requests the chance to arrive before counting them.
    static void settle() { (void)test::pumpUntil([] { return false; }, 100); }
    void leave(PublishTitleField* field)
    {
        // Focus moves to another input because leaving the field is what triggers a save. The
        // events are processed before the check so that the change has taken effect.
        other->setFocus();
        QApplication::processEvents();
        ASSERT_FALSE(field->focusNode()->hasFocus());
    }

    std::shared_ptr<PublishIIBloc> bloc;
    QWidget window;
    QLineEdit* other = nullptr;
};

TEST_F(PublishTitleFieldTest, LeavingWithAnEditedTitleSendsItOnceAndEditingAloneSendsNothing)
{
    PublishTitleField* field = add(QStringLiteral("旧标题"), QStringLiteral("文档"));
    EXPECT_EQ(field->text(), "旧标题");
    field->focusNode()->requestFocus();
    ASSERT_TRUE(field->focusNode()->hasFocus());
    // The keys land after the existing text, so "旧标题" becomes "旧标题abc".
    QTest::keyClicks(lineOf(field), "abc");
    settle();
    EXPECT_TRUE(sentNames().isEmpty()) << "editing alone sends nothing";

    leave(field);
    // The request reaches the loopback server only while events run, so the test pumps until it
    // has arrived instead of checking at once.
    ASSERT_TRUE(test::pumpUntil([&] { return sentNames().size() == 1; }));
    EXPECT_EQ(sentNames(), QStringList{"旧标题abc"});
    // The body carries just the id and the changed name, not the whole record.
    EXPECT_EQ(server_.requestsTo(kTitleFieldUpdatePath)[0].json(), (Json{{"id", "z1"}, {"name", "旧标题abc"}}));
    EXPECT_EQ(field->lastSentName(), "旧标题abc");

    // In and out again without a change: nothing more.
    field->focusNode()->requestFocus();
    leave(field);
    settle();
    EXPECT_EQ(sentNames().size(), 1);

    // Leaving with the original text is a change from what was sent last.
    field->focusNode()->requestFocus();
    // Three backspaces remove "abc" and bring back the text the record started with. The
    // comparison is with the last sent name, "旧标题abc", so this counts as an edit and is sent.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(lineOf(field), Qt::Key_Backspace);
    leave(field);
    ASSERT_TRUE(test::pumpUntil([&] { return sentNames().size() == 2; }));
    EXPECT_EQ(sentNames().last(), "旧标题");
}

TEST_F(PublishTitleFieldTest, ResetSendsTheDocumentsNameEvenWhenTheTitleAlreadyIsIt)
{
    PublishTitleField* field = add(QStringLiteral("文档名"), QStringLiteral("文档名"));
    EXPECT_EQ(field->resetButton()->tooltip()->message(), "恢复为文档标题");
    // The title already equals the document's name, so a reset that compared the two, as leaving
    // the field does with the last sent name, would send nothing here.
    QTest::mouseClick(field->resetButton()->button(), Qt::LeftButton);
    ASSERT_TRUE(test::pumpUntil([&] { return sentNames().size() == 1; }));
    EXPECT_EQ(sentNames(), QStringList{"文档名"});
    EXPECT_EQ(field->text(), "文档名") << "the input follows only the record that comes back";

    // The second click repeats the name sent a moment ago and still produces a request, so reset
    // does not check the last sent name either.
    QTest::mouseClick(field->resetButton()->button(), Qt::LeftButton);
    ASSERT_TRUE(test::pumpUntil([&] { return sentNames().size() == 2; }));
}

TEST_F(PublishTitleFieldTest, ARecordChangedByValueReplacesTheTextAndAnEqualOneDoesNot)
{
    PublishTitleField* field = add(QStringLiteral("旧标题"), QStringLiteral("文档"));
    field->focusNode()->requestFocus();
    QTest::keyClicks(lineOf(field), "x");
    // This is a separately built record with the same id and name. Replacing the text here would
    // throw away what the user is typing whenever an unchanged record is passed in again.
    field->setView(PublishRecord(titleFieldRecord(QStringLiteral("旧标题"))));
    EXPECT_EQ(field->text(), "旧标题x") << "an equal record leaves the typed text";

    // A different name wins over the typed "x", even while the input has the focus, and also
    // becomes the last sent name. That second part is why leaving the field afterwards sends
    // nothing.
    field->setView(PublishRecord(titleFieldRecord(QStringLiteral("服务器标题"))));
    EXPECT_EQ(field->text(), "服务器标题");
    EXPECT_EQ(field->lastSentName(), "服务器标题");
    leave(field);
    settle();
    EXPECT_TRUE(sentNames().isEmpty()) << "the record's own name is no edit";
}

TEST_F(PublishTitleFieldTest, TheLimitCutsTheInputAndTheCounterShowsIt)
{
    PublishTitleField* field = add(QString(), QStringLiteral("文档"), 5);
    field->focusNode()->requestFocus();
    QTest::keyClicks(lineOf(field), "abcdefgh");
    // Eight keys were typed against a limit of 5, so the last three are dropped.
    EXPECT_EQ(field->text(), "abcde");
    EXPECT_EQ(field->input()->counterText().trimmed(), "5/5");
    QTest::keyClick(lineOf(field), Qt::Key_Backspace);
    EXPECT_EQ(field->input()->counterText().trimmed(), "4/5");
}

TEST_F(PublishTitleFieldTest, TheBoxTheLabelColumnAndTheRequiredMark)
{
    PublishTitleField* required = add(QStringLiteral("标题一"), QStringLiteral("文档"), 30, true);
    EXPECT_EQ(required->size(), QSize(360, 80));
    // The row may be narrower than its column, so its width is only bounded, while the maximum
    // itself must be exactly 72.
    EXPECT_LE(required->labelRow()->width(), 72);
    EXPECT_EQ(required->labelRow()->maximumWidth(), 72);
    EXPECT_EQ(required->label()->text(), "标题");
    ASSERT_NE(required->requiredMark(), nullptr);
    EXPECT_TRUE(required->requiredMark()->isVisible());
    EXPECT_EQ(required->requiredMark()->text(), "*");
    EXPECT_EQ(lineOf(required)->placeholderText(), "请输入标题");
    // Maps the bottom edge of the input into the field's coordinates, to show that it ends within
    // the field's height of 80.
    EXPECT_LE(required->input()->mapTo(required, QPoint(0, required->input()->height())).y(), 80);

    PublishTitleField* optional = add(QStringLiteral("标题二"), QStringLiteral("文档"), 30, false);
    // An optional title has no mark at all, not a hidden one.
    EXPECT_EQ(optional->requiredMark(), nullptr);
    // At least one text must be found, or the loop below would pass without checking anything.
    EXPECT_TRUE(optional->findChildren<GeneralText*>().size() >= 1);
    for (GeneralText* text : optional->findChildren<GeneralText*>())
        EXPECT_NE(text->text(), "*");
}

} // namespace
} // namespace mofan
