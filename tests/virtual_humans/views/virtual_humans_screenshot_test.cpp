// Renders the persona detail with its memory section, the upload dialog and
// the one-click generation (form, wait and result) to PNG files in light and
// dark mode for a person to look at (MOFAN_SCREENSHOT_DIR, default
// "screenshots" under the working folder), checking on the way that the
// texts are not cut off.
#include "virtual_humans/state/virtual_human_list_bloc.h"
#include "virtual_humans/views/avatar_strip.h"
#include "virtual_humans/views/memory_documents_page.h"
#include "virtual_humans/views/memory_upload_dialog.h"
#include "virtual_humans/views/virtual_human_create_form.h"
#include "virtual_humans/views/virtual_human_detail_view.h"
#include "virtual_humans/views/virtual_human_edit_form.h"
#include "virtual_humans/views/virtual_human_generation_view.h"
#include "virtual_humans/views/virtual_human_manager_page.h"
#include "virtual_humans/virtual_humans_test_env.h"

#include "kit/buttons/general_button.h"
#include "kit/inputs/app_text_field.h"
#include "kit/inputs/text_controller.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/themed_frame.h"
#include "support/kit_test_util.h"

#include <QAbstractButton>
#include <QDir>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>

using namespace mofan;
using namespace mofan::test;

namespace {

// Puts a manager page in a fixed-size window, feeds it from the loopback server and grabs the
// whole window after each step. The fixture signs a user in and registers the replies before it
// builds the page. A test then selects what the page shows, waits for the data it needs and calls
// settle() before a picture is taken. The helpers share the window, the page, the server and the
// fake clock, whose time moves only when a helper or a test advances it.
const std::string kScreenshotTestGeneratePath = "/api/v1/ai/generate-complete-virtual-human";

QString screenshotPath(const QString& file)
{
    const QString dir = mofan::test::screenshotDir();
    return QDir(dir).filePath(file);
}

// The profile of a persona with something in most sections.
Json richProfile()
{
    return Json::parse(R"({
        "basic_info": {"full_name": "林小帆", "nationality": "中国", "ethnicity": "汉族", "tags": ["开朗", "好奇", "爱写作"]},
        "appearance": {"height_cm": 168, "body_type": "匀称", "hair_style": "齐肩短发", "dress_style": "简约休闲",
                       "facial_features": "圆脸，笑起来有酒窝"},
        "family_background": {"father_name": "林建国", "father_age": 56, "father_career": "中学教师",
                              "mother_name": "王秀英", "mother_age": 54, "mother_career": "会计",
                              "siblings": ["姐姐林小雨"], "family_ethos": "读书明理，待人以诚"},
        "education": {"schools": ["杭州第二中学", "浙江大学"], "degrees": ["新闻学学士"], "major": "新闻学",
                      "achievements": ["校报主编"], "exchange_experience": ["台湾大学交换一学期"]},
        "career": {"early_jobs": ["报社实习记者"], "current_job": "自媒体作者", "industry": "内容创作",
                   "key_projects": ["城市慢生活专栏"]},
        "personality": {"traits": ["细腻", "乐观"], "core_values": ["真诚"], "strengths": ["观察力强"],
                        "weaknesses": ["拖延"]},
        "key_events": [{"title": "第一篇十万加", "description": "写杭州老街的一篇文章走红", "impact": "决定全职写作",
                        "year": 2019}],
        "future_plans": ["出一本散文集", "走遍江南古镇"],
        "extra_attributes": {"幸运数字": 7, "口头禅": ["慢慢来", "挺好的"]}
    })");
}

// Gives six documents dated one day apart: d5 gets 1718000000 + 5 * 86400 = 1718432000.
// DetailWithItsMemory waits for exactly six, so a change to the names has to change that number
// too.
Json memoryDocuments()
{
    Json docs = Json::array();
    const std::vector<std::string> names{"旅行日记.pdf", "读书笔记.docx", "采访记录.txt", "粉丝数据.xlsx",
                                         "选题清单.csv", "一个名字很长很长的写作素材合集.md"};
    for (std::size_t i = 0; i < names.size(); ++i)
        docs.push_back(Json{{"id", "d" + std::to_string(i)}, {"name", names[i]},
                            {"created_at", 1718000000 + std::int64_t(i) * 86400}});
    return Json{{"code", 0}, {"data", {{"data", docs}, {"has_more", false}}}, {"msg", ""}};
}

class VirtualHumanScreenshots : public VirtualHumansTestEnv, public testing::WithParamInterface<Brightness> {
protected:
    void SetUp() override
    {
        // The base goes first: the server address and the signed-in user u-1 have to be in place
        // before the page is built.
        VirtualHumansTestEnv::SetUp();
        Json rich = persona("1", "林小帆");
        rich["property"] = richProfile();
        // Persona 1 comes first, so index 0 opens the one with the full profile. Persona 2 has
        // owner 0 rather than the signed-in u-1.
        server_.replyJson("GET", kVirtualHumansPath,
                          personaList({rich, persona("2", "科技老周", "0"), persona("3", "美食阿青")}));
        server_.replyJson("GET", kMemoryDocumentsPath, memoryDocuments());
        // The tests pick domain options by position up to 4, so at least five are needed.
        Json domains = Json::array();
        for (const char* name : {"科技数码", "美食探店", "旅行攻略", "历史人文", "职场成长", "亲子育儿", "财经理财"})
            domains.push_back(Json{{"id", name}, {"name", name}});
        server_.replyJson("GET", kDomainsPath, ok(domains));
        window_.setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), GetParam()));
        window_.resize(1280, 860);
        auto* column = new QVBoxLayout(&window_);
        column->setContentsMargins(0, 0, 0, 0);
        page_ = new VirtualHumanManagerPage(createVirtualHumanListBloc(), memoryParts());
        column->addWidget(page_);
        showActive(&window_);
        settle();
    }
    void TearDown() override
    {
        // The page goes while the base fixture's server, clock and registry still exist, and so do
        // the events it leaves queued. Deleting it also takes it off its parent window_, so it is
        // not deleted twice.
        delete page_;
        processPendingEvents();
    }
    // Waits until the list bloc has one shared owner left, then moves fake time on by 3 * 300 =
    // 900 ms. The weak_ptr watches the owner count without adding to it. Events run in one round
    // may start timed work that the next round reaches. Other blocs are not watched, so tests wait
    // for those themselves. A timeout fails the test but returns only from this helper.
    void settle()
    {
        std::weak_ptr<VirtualHumanListBloc> bloc = page_->bloc();
        ASSERT_TRUE(pumpUntil([&] { return bloc.use_count() == 1; }));
        for (int i = 0; i < 3; ++i) {
            clock_->advance(300);
            processPendingEvents();
        }
    }
    // Takes a persona's position or one of the AIVirtualHumanState constants. Fetch
    // page_->detail() after this call, since the selection decides which widget that is.
    void select(int index)
    {
        page_->bloc()->add(AIVirtualHumanEventSetSelectedIndex{index});
        settle();
    }
    // Delivers posted layout events first so that the grab shows the current state. The mode in
    // the name, as in vh-detail-dark.png, keeps the two runs from overwriting each other.
    void save(const QString& name)
    {
        QCoreApplication::sendPostedEvents();
        const QString mode = GetParam() == Brightness::dark ? "dark" : "light";
        EXPECT_TRUE(window_.grab().save(screenshotPath(name + "-" + mode + ".png")));
    }
    // Picks the scroll area two levels below the view, passing over those nested deeper in its
    // content. Failing that, it takes the first one at any depth, or nullptr when there is none,
    // so callers assert on the result.
    static QScrollArea* outerScroll(QWidget* view)
    {
        for (QScrollArea* area : view->findChildren<QScrollArea*>())
            if (area->parentWidget() && area->parentWidget()->parentWidget() == view)
                return area;
        return view->findChild<QScrollArea*>();
    }
    // Every text inside `root` that is shown wraps rather than being cut.
    static void expectTextsWhole(QWidget* root)
    {
        for (GeneralText* text : root->findChildren<GeneralText*>()) {
            // Qt counts a widget scrolled out of the viewport as visible, so texts off the screen
            // are checked too.
            if (!text->isVisible() || text->text().isEmpty() || text->width() <= 0)
                continue;
            const QStringList lines = text->visibleLines(text->width());
            // Wrapping may swallow the space at a break, and a newline is a break itself, so both
            // are left out: "a b\nc" shown as "a b" and "c" gives "abc" on both sides. A line cut
            // short leaves them unequal.
            EXPECT_EQ(lines.join(QString()).remove(' '), text->text().remove(' ').remove('\n'))
                << text->text().toStdString();
        }
    }

    ThemedFrame window_;
    VirtualHumanManagerPage* page_ = nullptr;
};

} // namespace

TEST_P(VirtualHumanScreenshots, DetailWithItsMemory)
{
    select(0);
    auto* detail = qobject_cast<VirtualHumanDetailView*>(page_->detail());
    ASSERT_NE(detail, nullptr);
    ASSERT_NE(detail->memorySection(), nullptr);
    // settle() watches the list bloc alone; the memory section loads through a bloc of its own and
    // needs this wait.
    ASSERT_TRUE(pumpUntil([&] { return detail->memorySection()->bloc()->state().documents.size() == 6; }));
    settle();
    save("vh-detail");

    QScrollArea* scroll = outerScroll(detail);
    ASSERT_NE(scroll, nullptr);
    // Mapped to the scrolled content, y does not depend on the present scroll position and can
    // serve as a scroll bar value. Taking off 120 leaves that many pixels above the section, as
    // far as the range allows.
    const int memoryTop = detail->memorySection()->mapTo(scroll->widget(), QPoint(0, 0)).y();
    scroll->verticalScrollBar()->setValue(memoryTop - 120);
    settle();
    save("vh-memory");

    // The maximum is read afresh each round, so content that grows on the way lengthens the walk.
    // With a maximum of 1500 and a viewport of 700 the stops are 0, 700 and 1400.
    for (int value = 0; value <= scroll->verticalScrollBar()->maximum(); value += scroll->viewport()->height()) {
        scroll->verticalScrollBar()->setValue(value);
        settle();
        expectTextsWhole(detail);
    }
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    settle();
    save("vh-detail-end");
}

TEST_P(VirtualHumanScreenshots, UploadDialog)
{
    select(0);
    auto* detail = qobject_cast<VirtualHumanDetailView*>(page_->detail());
    ASSERT_NE(detail, nullptr);
    auto task = showMemoryUploadDialog(QStringLiteral("1"), memoryParts(), detail);
    settle();
    auto* dialog = window_.findChild<MemoryUploadDialog*>();
    ASSERT_NE(dialog, nullptr);
    save("vh-upload-files");
    dialog->showTab(MemoryUploadDialog::Tab::text);
    dialog->pasteField()->controller()->setText(QStringLiteral("今天去了西溪湿地，芦苇荡里有很多白鹭……"));
    settle();
    EXPECT_TRUE(dialog->uploadButton()->isEnabled()) << "a text set in the field counts as pasted";
    save("vh-upload-text");
}

TEST_P(VirtualHumanScreenshots, GenerationFormWaitAndResult)
{
    select(AIVirtualHumanState::kGenerationView);
    auto* view = qobject_cast<VirtualHumanGenerationView*>(page_->detail());
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return !view->domainOptions().isEmpty(); }));
    settle();
    // The view shuffles its examples: the same one on every run.
    view->descriptionField()->controller()->setText(std::ranges::min(view->exampleDescriptions()));
    view->toggleDomain(view->domainOptions().at(1));
    view->toggleDomain(view->domainOptions().at(4));
    view->setExamplesOpen(false);
    settle();
    save("vh-generation");
    expectTextsWhole(view);

    QScrollArea* scroll = outerScroll(view);
    ASSERT_NE(scroll, nullptr);
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    settle();
    save("vh-generation-lower");

    // The reply is set up before the request is sent and stays open without a body, which holds
    // the view in its waiting state for the picture.
    const auto reply = server_.openStream("POST", kScreenshotTestGeneratePath, "application/json");
    view->generateVirtualHuman();
    clock_->advance(20 * 1000);
    settle();
    save("vh-generation-wait");

    Json made = persona("9", "江南旅人阿舟");
    made["title"] = "旅行攻略";
    reply->push(ok(made).dump());
    reply->close();
    ASSERT_TRUE(pumpUntil([&] { return !view->isGenerating(); }));
    settle();
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    settle();
    ASSERT_NE(view->successCard(), nullptr);
    expectTextsWhole(view->successCard());
    save("vh-generation-done");
}

TEST_P(VirtualHumanScreenshots, CreateFormWithTheAttributeEditorOpen)
{
    select(AIVirtualHumanState::kCreateForm);
    auto* form = qobject_cast<VirtualHumanCreateForm*>(page_->detail());
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return !form->domainOptions().isEmpty(); }));
    form->selectAvatar(form->avatarStrip()->tiles().at(1)->path());
    form->toggleFormDomain(form->domainOptions().at(0));
    form->toggleFormDomain(form->domainOptions().at(3));
    form->nameField()->controller()->setText(QStringLiteral("林小帆"));
    form->chooseGender(QStringLiteral("女"));
    form->ageField()->controller()->setText(QStringLiteral("28"));
    form->introField()->controller()->setText(QStringLiteral("杭州的自媒体作者，爱写城市慢生活"));
    // Opened before settle() so that the editor is laid out at its expanded height when its
    // position is measured below.
    form->editor()->toggleExpanded();
    settle();
    save("vh-create-form");
    expectTextsWhole(form);

    QScrollArea* scroll = outerScroll(form);
    ASSERT_NE(scroll, nullptr);
    const int editorTop = form->editor()->mapTo(scroll->widget(), QPoint(0, 0)).y();
    scroll->verticalScrollBar()->setValue(editorTop - 40);
    settle();
    save("vh-create-form-editor");
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    settle();
    save("vh-create-form-end");
}

TEST_P(VirtualHumanScreenshots, EditFormStartsFromTheRecord)
{
    select(0);
    auto* detail = qobject_cast<VirtualHumanDetailView*>(page_->detail());
    ASSERT_NE(detail, nullptr);
    // From here the page shows the form in place of the detail, so the page is asked for its
    // widget again and `detail` is no longer used.
    detail->edit();
    auto* form = qobject_cast<VirtualHumanEditForm*>(page_->detail());
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return !form->domainOptions().isEmpty(); }));
    settle();
    QScrollArea* scroll = outerScroll(form);
    ASSERT_NE(scroll, nullptr);
    const int editorTop = form->editor()->mapTo(scroll->widget(), QPoint(0, 0)).y();
    scroll->verticalScrollBar()->setValue(editorTop - 40);
    settle();
    save("vh-edit-form-editor");
    expectTextsWhole(form->editor());
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    settle();
    save("vh-edit-form-end");
}

// The five tests run once per value: a test name ending in /0 is the light run, /1 the dark one.
INSTANTIATE_TEST_SUITE_P(Modes, VirtualHumanScreenshots, ::testing::Values(Brightness::light, Brightness::dark));
