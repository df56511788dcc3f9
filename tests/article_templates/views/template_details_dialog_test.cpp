// A template's details opened from the picker: what a system template and the
// user's own offer, choosing from the details, the sections and key points as
// shown, and the copy and delete dialogs with what they send and reload.
#include "article_templates/views/template_picker_view_env.h"

#include "article_templates/views/copy_template_dialog.h"
#include "article_templates/views/template_details_dialog.h"
#include "article_templates/views/template_text_field.h"

#include "kit/buttons/general_button.h"
#include "kit/dialogs/decision_dialog.h"
#include "kit/hover/hover_tooltip.h"
#include "kit/menu/tooltip_icon_button.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/theme_colors_of.h"

#include <QLabel>

using namespace mofan;
using namespace mofan::test;

namespace {

using Strip = TemplatePickerPanel::Strip;

// A template of three sections: an optional one with only a title, one with
// an example, and one with key points of three, one and no keywords.
Json detailsTemplateJson(const std::string& id, bool own)
{
    // Both kinds get the same name, description and sections, so differences between their details
    // come from the kind of template and not from its content.
    Json t = own ? templateJson(id, "深度评测") : systemTemplateJson(id, "深度评测");
    t["description"] = "从外观到体验层层展开";
    const Json bare{{"id", "s-bare"}, {"title", "引言"}, {"description", ""}, {"is_required", false},
                    {"points", Json::array()}, {"sort_order", 1}};
    // is_required is left out here and in the section with key points; the tests expect such a
    // section to show as required.
    const Json withExample{{"id", "s-example"}, {"title", "外观"}, {"description", "材质与做工"},
                           {"example", "金属机身，握感扎实"}, {"points", Json::array()}, {"sort_order", 2}};
    // Each key point covers a different mix: three keywords and no example, one keyword with an
    // example and marked optional, and an empty keyword list.
    const Json points = Json::array(
        {Json{{"id", "p1"}, {"title", "续航"}, {"description", "一天的使用"}, {"keywords", "[\"电池\",\"快充\",\"待机\"]"}},
         Json{{"id", "p2"}, {"title", "屏幕"}, {"description", ""}, {"example", "夜里不刺眼"},
              {"keywords", "[\"亮度\"]"}, {"is_required", false}},
         Json{{"id", "p3"}, {"title", "音质"}, {"description", "外放"}, {"keywords", "[]"}}});
    const Json withPoints{{"id", "s-points"}, {"title", "体验"}, {"description", "日常使用"}, {"points", points},
                          {"sort_order", 3}};
    t["sections"] = Json::array({bare, withExample, withPoints});
    return t;
}

// Places the picker with one system template and two of the user's own, and opens the dialogs the
// way a user does, by clicking the buttons on a card and then in the details. Request counts start
// from zero in each test.
class TemplateDetailsDialogTest : public TemplatePickerViewEnv {
protected:
    void SetUp() override
    {
        // The base set-up has to be called by hand, since this override replaces it.
        TemplatePickerViewEnv::SetUp();
        // "u1" carries the detailed sections and "u2" the plain ones, so "u2" is at index 1 of the
        // user's templates. The replies must be in place before place() is called.
        server_.replyJson("GET", kUserTemplatesPath,
                          ok(templatePage(Json::array({detailsTemplateJson("u1", true), templateJson("u2")}), 2)));
        server_.replyJson("GET", kSystemTemplatesPath,
                          ok(templatePage(Json::array({detailsTemplateJson("s1", false)}), 1)));
        server_.replyJson("POST", kCopyTemplatePath, ok(templateJson("u9", "深度评测 副本")));
        server_.replyJson("POST", kDeleteTemplatePath, ok(nullptr));
        place();
        // Forgets whatever was requested up to here, so that a test can expect a count of exactly
        // 0 or 1 for what it triggers itself.
        server_.clearRequests();
    }

    // Gives null when the strip has no such card, so callers assert on the result before using it.
    TemplateDetailsDialog* openDetails(Strip strip, const QString& id)
    {
        TemplateCard* c = card(strip, id);
        if (!c)
            return nullptr;
        click(c->detailsButton()->button());
        return dialog<TemplateDetailsDialog>();
    }

    // Goes through the details dialog, and gives null if that did not open. The copy button is
    // clicked there, not on the card.
    CopyTemplateDialog* openCopy(Strip strip, const QString& id)
    {
        TemplateDetailsDialog* details = openDetails(strip, id);
        if (!details)
            return nullptr;
        click(details->copyButton()->button());
        return dialog<CopyTemplateDialog>();
    }

    // Lets the reload of 100 ms come (or not) and every reply arrive.
    void waitForReload()
    {
        // Stops one millisecond short of the delay, then takes the last step, which pins the delay
        // to exactly 100 ms. The expected 0 also means that no user templates may have been
        // requested earlier in the test.
        advance(99);
        EXPECT_EQ(server_.requestCount(kUserTemplatesPath), 0u) << "not before 100 ms";
        advance(1);
        settle();
    }
};

} // namespace

TEST_F(TemplateDetailsDialogTest, ASystemTemplateCanBeCopiedButOnlyTheUsersOwnDeleted)
{
    struct Case {
        Strip strip;
        const char* id;
        bool deletable;
    };
    // One pass per kind of template. The details are closed at the end of each pass, so the second
    // lookup cannot find the first dialog.
    for (const Case& c : {Case{Strip::system, "s1", false}, Case{Strip::user, "u1", true}}) {
        TemplateDetailsDialog* details = openDetails(c.strip, c.id);
        ASSERT_NE(details, nullptr) << c.id;
        EXPECT_EQ(details->title()->text(), "深度评测");
        ASSERT_NE(details->copyButton(), nullptr);
        EXPECT_EQ(details->copyButton()->tooltip()->message(), "复制模版");
        // The delete button is missing altogether for a system template, not merely disabled,
        // hence the null check before its tooltip is read.
        EXPECT_EQ(details->deleteButton() != nullptr, c.deletable) << c.id;
        if (details->deleteButton()) {
            EXPECT_EQ(details->deleteButton()->tooltip()->message(), "删除模版");
        }
        const QStringList texts = textsIn(details);
        EXPECT_TRUE(texts.contains("从外观到体验层层展开"));
        EXPECT_TRUE(texts.contains("模版结构"));
        EXPECT_EQ(details->chooseButton()->params().text, "选择此模版");
        EXPECT_EQ(details->cancelButton()->params().text, "取消");
        EXPECT_LE(details->width(), TemplateDetailsDialog::kMaxWidth);
        EXPECT_LE(details->height(), TemplateDetailsDialog::kMaxHeight);
        click(details->closeButton());
        EXPECT_EQ(dialog<TemplateDetailsDialog>(), nullptr) << c.id;
    }
    // Opening and closing the details neither chooses a template nor talks to the server.
    EXPECT_TRUE(choices_.isEmpty());
    EXPECT_EQ(server_.requestCount(), 0u);
}

TEST_F(TemplateDetailsDialogTest, ChoosingFromTheDetailsHandsTheTemplateToTheHostEveryTime)
{
    TemplateDetailsDialog* details = openDetails(Strip::user, "u2");
    ASSERT_NE(details, nullptr);
    click(details->chooseButton());
    EXPECT_EQ(dialog<TemplateDetailsDialog>(), nullptr);
    ASSERT_EQ(choices_.size(), 1);
    // Compares pointers, not contents: the host must receive the very object held in the user's
    // list, where "u2" is at index 1.
    EXPECT_EQ(choices_.at(0).get(), userTemplate(1).get());
    EXPECT_TRUE(card(Strip::user, "u2")->isSelected());

    // The chosen one again: handed over again, and the host un-chooses it.
    details = openDetails(Strip::user, "u2");
    ASSERT_NE(details, nullptr);
    click(details->chooseButton());
    // Choosing a selected template still reports it, so the count goes from 1 to 2 while the card
    // loses its selection. Toggling is left to the host.
    ASSERT_EQ(choices_.size(), 2);
    EXPECT_EQ(choices_.at(1).get(), userTemplate(1).get());
    EXPECT_FALSE(card(Strip::user, "u2")->isSelected());

    details = openDetails(Strip::user, "u2");
    click(details->cancelButton());
    EXPECT_EQ(dialog<TemplateDetailsDialog>(), nullptr);
    EXPECT_EQ(choices_.size(), 2) << "取消 chooses nothing";
}

TEST_F(TemplateDetailsDialogTest, SectionsAndKeyPointsShowWhatTheyHold)
{
    TemplateDetailsDialog* details = openDetails(Strip::user, "u1");
    ASSERT_NE(details, nullptr);
    const QList<TemplateSectionCard*> sections = details->sectionCards();
    // The three sections are expected in the order in which they were built: bare, with example,
    // with key points.
    ASSERT_EQ(sections.size(), 3);

    // Optional, without example and key points: the header row alone.
    TemplateSectionCard* bare = sections.at(0);
    ASSERT_NE(bare->optionalChip(), nullptr);
    EXPECT_TRUE(textsIn(bare->optionalChip()).contains("可选"));
    EXPECT_EQ(bare->exampleBox(), nullptr);
    EXPECT_EQ(bare->keyPointHeading(), nullptr);
    EXPECT_TRUE(bare->keyPointTiles().isEmpty());
    // The number label is found by its object name, because the list of texts compared next holds
    // only the title and the chip.
    EXPECT_EQ(bare->findChild<QLabel*>("sectionOrder")->text(), "1");
    // An exact comparison, so an empty description must not add a blank text of its own.
    EXPECT_EQ(textsIn(bare), (QStringList{"引言", "可选"}));

    TemplateSectionCard* withExample = sections.at(1);
    EXPECT_EQ(withExample->optionalChip(), nullptr) << "required";
    ASSERT_NE(withExample->exampleBox(), nullptr);
    EXPECT_EQ(textsIn(withExample->exampleBox()), (QStringList{"示例", "金属机身，握感扎实"}));
    EXPECT_TRUE(textsIn(withExample).contains("材质与做工"));

    TemplateSectionCard* withPoints = sections.at(2);
    EXPECT_EQ(withPoints->exampleBox(), nullptr);
    ASSERT_NE(withPoints->keyPointHeading(), nullptr);
    const QList<TemplateKeyPointTile*> tiles = withPoints->keyPointTiles();
    ASSERT_EQ(tiles.size(), 3);
    struct Case {
        int tags;
        bool optional;
        bool example;
    };
    // One row per key point, in order: "续航" has three keywords, "屏幕" has one and is optional with
    // an example, and "音质" has none. Leaving out is_required counts as required, so only the
    // middle row expects the optional tag.
    const std::vector<Case> expected{{3, false, false}, {1, true, true}, {0, false, false}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(tiles.at(i)->keywordTags().size(), expected[i].tags) << i;
        EXPECT_EQ(tiles.at(i)->optionalTag() != nullptr, expected[i].optional) << i;
        EXPECT_EQ(tiles.at(i)->exampleBox() != nullptr, expected[i].example) << i;
    }
    // Counting tags does not show what they say, so the texts are gathered as well; they must keep
    // the order of the keyword string.
    QStringList keywords;
    for (QWidget* tag : tiles.at(0)->keywordTags())
        keywords += textsIn(tag);
    EXPECT_EQ(keywords, (QStringList{"电池", "快充", "待机"}));
}

TEST_F(TemplateDetailsDialogTest, CopyOpensWithTheNameAndACopyMarkAndSendsOnlyWhenConfirmed)
{
    CopyTemplateDialog* copy = openCopy(Strip::system, "s1");
    ASSERT_NE(copy, nullptr);
    // The copy dialog takes the place of the details instead of stacking on top of them.
    EXPECT_EQ(dialog<TemplateDetailsDialog>(), nullptr) << "the details close first";
    // The name offered is the template's own with " 副本" appended, while the description is taken
    // over as it is.
    EXPECT_EQ(copy->nameField()->text(), "深度评测 副本");
    EXPECT_EQ(copy->descriptionField()->text(), "从外观到体验层层展开");
    EXPECT_TRUE(textsIn(copy).contains("复制模板"));

    // An empty name is rejected and nothing is sent.
    type(copy->nameField()->input(), "");
    click(copy->confirmButton());
    EXPECT_EQ(copy->nameField()->errorText(), "请输入模板名称");
    // The same dialog object must still be open, so that the input can be corrected in place.
    EXPECT_EQ(dialog<CopyTemplateDialog>(), copy);
    // The name is still empty here, so the error on the description shows that checking does not
    // stop at the first bad field.
    type(copy->descriptionField()->input(), "");
    click(copy->confirmButton());
    EXPECT_EQ(copy->descriptionField()->errorText(), "请输入模板描述");
    EXPECT_EQ(server_.requestCount(kCopyTemplatePath), 0u);

    // "取消" sends and reloads nothing.
    click(copy->cancelButton());
    EXPECT_EQ(dialog<CopyTemplateDialog>(), nullptr);
    // Five times the reload delay, long enough for a reload scheduled by mistake to show up in the
    // count.
    advance(500);
    EXPECT_EQ(server_.requestCount(), 0u);

    // "确定" sends the copy and reloads 100 ms later.
    copy = openCopy(Strip::system, "s1");
    ASSERT_NE(copy, nullptr);
    type(copy->nameField()->input(), "我的评测");
    click(copy->confirmButton());
    EXPECT_EQ(dialog<CopyTemplateDialog>(), nullptr);
    // The request reaches the loopback server asynchronously, so the test has to wait for it
    // before reading its body.
    ASSERT_TRUE(pumpUntil([this] { return server_.requestCount(kCopyTemplatePath) == 1; }));
    // The clock has not been advanced since the click, so the reload is still to come and the copy
    // is the last request. The body names the template copied from and both field texts.
    EXPECT_EQ(server_.lastRequest().json(),
              (Json{{"template_id", "s1"}, {"name", "我的评测"}, {"description", "从外观到体验层层展开"}}));
    waitForReload();
    EXPECT_EQ(server_.requestCount(kUserTemplatesPath), 1u);
    // Counted again after the reload, to catch a copy that is sent twice.
    EXPECT_EQ(server_.requestCount(kCopyTemplatePath), 1u);
}

TEST_F(TemplateDetailsDialogTest, DeleteAsksFirstAndAConfirmedDeleteSendsOnceClosesAndReloads)
{
    TemplateDetailsDialog* details = openDetails(Strip::user, "u1");
    ASSERT_NE(details, nullptr);
    click(details->deleteButton()->button());
    DecisionDialog* question = dialog<DecisionDialog>();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->titleLabel()->text(), "删除模板");
    EXPECT_EQ(question->messageLabel()->text(), "确定要删除这个模板吗？此操作不可恢复。");
    EXPECT_EQ(question->confirmButton()->params().text, "删除");
    // Compared with the theme in force at the dialog, so the check does not depend on a fixed
    // colour value.
    EXPECT_EQ(question->confirmButton()->params().textColor, themeOf(question).fixedColors.dangerButton) << "red";

    // "取消": the details stay open and nothing is sent.
    click(question->cancelButton());
    EXPECT_EQ(dialog<DecisionDialog>(), nullptr);
    // Only the question goes away; the pointer comparison shows that the details were kept and not
    // opened anew, which lets the test go on using them below.
    EXPECT_EQ(dialog<TemplateDetailsDialog>(), details);
    advance(500);
    EXPECT_EQ(server_.requestCount(), 0u);

    click(details->deleteButton()->button());
    // The first question was closed, so the pointer has to be fetched again before it is used.
    question = dialog<DecisionDialog>();
    ASSERT_NE(question, nullptr);
    click(question->confirmButton());
    EXPECT_EQ(dialog<DecisionDialog>(), nullptr);
    // The details would otherwise show a template that is being deleted. Both dialogs are gone
    // before the server has been seen to receive the request.
    EXPECT_EQ(dialog<TemplateDetailsDialog>(), nullptr) << "a confirmed delete closes the details";
    ASSERT_TRUE(pumpUntil([this] { return server_.requestCount(kDeleteTemplatePath) == 1; }));
    EXPECT_EQ(server_.lastRequest().json(), (Json{{"id", "u1"}}));
    waitForReload();
    // Checked after the reload has settled, so a late second delete would be counted too.
    EXPECT_EQ(server_.requestCount(kDeleteTemplatePath), 1u) << "exactly one delete";
    EXPECT_EQ(server_.requestCount(kUserTemplatesPath), 1u);
}
