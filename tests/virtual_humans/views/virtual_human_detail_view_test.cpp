// The detail of one virtual human as a user reads it: the sections in order,
// every profile row with its label (empty ones too), the texts of empty
// lists, and what only the user's own personas offer.
#include "virtual_humans/views/virtual_human_detail_view.h"

#include "virtual_humans/models/profile_field_label.h"
#include "virtual_humans/views/memory_documents_page.h"
#include "virtual_humans/views/profile_field_row.h"
#include "virtual_humans/views/profile_section_card.h"
#include "virtual_humans/virtual_humans_test_env.h"

#include "kit/buttons/general_button.h"
#include "kit/text/general_text.h"
#include "kit/theme/themed_frame.h"
#include "platform/lottie/lottie_view.h"
#include "support/kit_test_util.h"

#include <QDir>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

using namespace mofan;
using namespace mofan::test;

namespace {

// Each test builds a persona record, opens it through open() and then reads the widget tree back
// as plain text. The view sits in a real window that is shown, because visibility, sizes and
// clicks are checked too. The helpers turn cards and rows into string lists, so one comparison
// covers presence, wording and order together. Requests for memory documents go to the fixture's
// server, whose log shows whether and for whom the view asked.
class DetailViewTest : public VirtualHumansTestEnv {
protected:
    void TearDown() override
    {
        // The window owns the view, so this destroys both while the fixture's members still exist;
        // the event pass then runs what the destruction queued. view_ must not be used afterwards.
        window_.reset();
        processPendingEvents();
    }

    VirtualHumanDetailView* open(const Json& record, QSize size = QSize(760, 900))
    {
        window_ = std::make_unique<ThemedFrame>();
        window_->resize(size);
        auto* column = new QVBoxLayout(window_.get());
        column->setContentsMargins(0, 0, 0, 0);
        // Created without a parent: adding it to the layout makes the window its owner, and view_
        // is only a borrowed pointer. The last argument is the edit callback, which counts its
        // calls in edits_.
        view_ = new VirtualHumanDetailView(virtualHumanFromJson(record), nullptr, memoryParts(), [this] { ++edits_; });
        column->addWidget(view_);
        showActive(window_.get());
        processPendingEvents();
        return view_;
    }

    QStringList sectionTitles() const
    {
        QStringList titles;
        for (ProfileSectionCard* card : view_->sections())
            titles << card->title();
        return titles;
    }
    // "label：value" of every row of a section, in order.
    QStringList rowsOf(const QString& section) const
    {
        // Rows come in child order, so the expected lists below also fix the order on screen. A
        // label 年龄 with value 28 reads "年龄：28", with a full-width colon. An unknown section title
        // gives an empty list, so at() on the result needs a title that exists.
        QStringList rows;
        for (ProfileSectionCard* card : view_->sections())
            if (card->title() == section)
                for (ProfileFieldRow* row : card->findChildren<ProfileFieldRow*>())
                    rows << row->label() + "：" + row->value();
        return rows;
    }
    QString textNamed(const char* name) const
    {
        auto* text = view_->findChild<GeneralText*>(QString::fromLatin1(name));
        return text ? text->text() : QStringLiteral("<none>");
    }

    std::unique_ptr<ThemedFrame> window_;
    VirtualHumanDetailView* view_ = nullptr;
    int edits_ = 0;
};

// The order is part of the expectation. The built-in test takes out the memory title and leaves
// the other twelve as they stand.
const QStringList kOwnSections{"基础信息", "虚拟人记忆", "外观特征", "家庭背景", "教育背景", "职业经历", "个性特征",
                               "社交圈",   "生活方式",   "内心冲突", "关键事件", "未来规划", "其他属性"};

// Built to catch mix-ups: name and age inside basic_info differ from the record's, so a view that
// reads the wrong place shows 不显示 or 99. The first event has year 0, which must be printed and not
// taken for a missing year. The extra attributes hold one number and one list, which are formatted
// differently.
Json filledProfile()
{
    return Json::parse(R"({
        "basic_info": {"full_name": "林小帆·全", "nationality": "中国", "ethnicity": "汉族",
                       "tags": ["开朗", "好奇"], "name": "不显示", "age": 99},
        "appearance": {"height_cm": 170, "body_type": "匀称"},
        "family_background": {"father_age": 56, "siblings": ["姐姐", "弟弟"]},
        "key_events": [{"title": "出生", "description": "在杭州", "impact": "爱上西湖", "year": 0},
                       {"title": "毕业", "description": "浙大", "impact": "成为工程师", "year": 2018}],
        "future_plans": ["写一本书", "环球旅行"],
        "extra_attributes": {"幸运数字": 7, "口头禅": ["好的", "没问题"]}
    })");
}

} // namespace

TEST_F(DetailViewTest, ABuiltInPersonaIsReadOnly)
{
    // The third argument "0" makes the persona built in; the calls without it give one of the
    // user's own.
    open(persona("2", "科技老周", "0"));
    QStringList expected = kOwnSections;
    expected.removeOne("虚拟人记忆");
    EXPECT_EQ(sectionTitles(), expected);
    EXPECT_EQ(view_->memorySection(), nullptr);
    EXPECT_EQ(view_->editButton(), nullptr);
    EXPECT_EQ(view_->deleteButton(), nullptr);
    EXPECT_TRUE(view_->findChildren<MemoryDocumentsPage*>().isEmpty());
    // Leaving out the section is not enough: the view must not ask the server for memory documents
    // either.
    EXPECT_EQ(server_.requestCount(kMemoryDocumentsPath), 0u);
}

TEST_F(DetailViewTest, AnOwnPersonaShowsItsMemoryAndItsButtons)
{
    open(persona("7", "林小帆"));
    EXPECT_EQ(sectionTitles(), kOwnSections);
    ASSERT_NE(view_->memorySection(), nullptr);
    EXPECT_EQ(view_->memorySection()->virtualHumanId(), "7");
    // Opening the view is enough to trigger the request, but it reaches the server only once the
    // event loop has run, hence the pumping.
    ASSERT_TRUE(pumpUntil([&] { return server_.requestCount(kMemoryDocumentsPath) == 1; }));
    EXPECT_EQ(server_.requestsTo(kMemoryDocumentsPath).front().param("virtual_human_id"), "7");

    ASSERT_NE(view_->editButton(), nullptr);
    ASSERT_NE(view_->deleteButton(), nullptr);
    EXPECT_EQ(view_->editButton()->params().text, "编辑虚拟人");
    EXPECT_EQ(view_->deleteButton()->params().text, "删除虚拟人");
    EXPECT_EQ(view_->editButton()->height(), 60);
    QTest::mouseClick(view_->editButton(), Qt::LeftButton);
    EXPECT_EQ(edits_, 1);
}

TEST_F(DetailViewTest, AnEmptyProfileShowsEveryLabelAndTheEmptyTexts)
{
    // Three kinds of empty value at once: a zero, an empty text and a null profile. A zero age is
    // still printed as 0, while the empty sex leaves nothing after the colon.
    Json record = persona("7", "林小帆");
    record["age"] = 0;
    record["sex"] = "";
    record["property"] = nullptr;
    open(record);

    EXPECT_EQ(rowsOf("基础信息"), QStringList({"姓名：林小帆", "全名：", "领域：林小帆的领域", "性别：", "国籍：",
                                              "种族：", "年龄：0", "标签："}));
    // Height is printed with one decimal even when nothing is stored, so it reads 0.0 where the
    // ages read 0.
    EXPECT_EQ(rowsOf("外观特征"), QStringList({"体型：", "发型：", "身高（厘米）：0.0", "穿衣风格：", "面部特征："}));
    EXPECT_EQ(rowsOf("家庭背景"), QStringList({"父亲姓名：", "父亲年龄：0", "父亲职业：", "母亲姓名：", "母亲年龄：0",
                                              "母亲职业：", "兄弟姐妹：", "家庭信条："}));
    EXPECT_EQ(rowsOf("教育背景"), QStringList({"学校：", "学位：", "专业：", "成就：", "交换经历："}));
    EXPECT_EQ(rowsOf("职业经历"), QStringList({"早期工作：", "当前工作：", "所在行业：", "关键项目："}));
    EXPECT_EQ(rowsOf("个性特征"), QStringList({"性格特征：", "价值观：", "优势：", "劣势："}));
    EXPECT_EQ(rowsOf("社交圈"), QStringList({"朋友：", "导师：", "人脉：", "社交媒体："}));
    EXPECT_EQ(rowsOf("生活方式"), QStringList({"爱好：", "饮食偏好：", "锻炼习惯：", "消费习惯：", "居住条件："}));
    EXPECT_EQ(rowsOf("内心冲突"), QStringList({"工作与生活平衡：", "焦虑触发点：", "道德困境："}));
    EXPECT_EQ(textNamed("emptyKeyEvents"), "暂无关键事件");
    EXPECT_EQ(textNamed("emptyFuturePlans"), "暂无未来规划");
    EXPECT_EQ(textNamed("emptyExtraAttributes"), "暂无其他属性");
    // findChildren() also returns hidden widgets, so the lists above would pass with rows nobody
    // can see. This loop rules that out.
    for (ProfileFieldRow* row : view_->findChildren<ProfileFieldRow*>())
        EXPECT_TRUE(row->isVisible()) << row->label().toStdString();
}

TEST_F(DetailViewTest, AFilledProfileShowsTheRecordsOwnDataEventsPlansAndAttributes)
{
    Json record = persona("7", "林小帆");
    record["property"] = filledProfile();
    open(record);

    const QStringList basic = rowsOf("基础信息");
    EXPECT_EQ(basic, QStringList({"姓名：林小帆", "全名：林小帆·全", "领域：林小帆的领域", "性别：女", "国籍：中国",
                                  "种族：汉族", "年龄：28", "标签：开朗, 好奇"}))
        << "name and age are the record's, not the profile's";
    // Third row of the section: the whole number 170 in the profile gains its decimal here.
    EXPECT_EQ(rowsOf("外观特征").at(2), "身高（厘米）：170.0");
    EXPECT_EQ(rowsOf("家庭背景").at(1), "父亲年龄：56");
    EXPECT_EQ(rowsOf("家庭背景").at(6), "兄弟姐妹：姐姐, 弟弟");

    QStringList events;
    for (auto* text : view_->findChildren<GeneralText*>(QStringLiteral("eventTitle")))
        events << text->text();
    EXPECT_EQ(events, QStringList({"出生 (0)", "毕业 (2018)"}));
    EXPECT_EQ(textNamed("futurePlans"), "写一本书, 环球旅行");
    // With events present the empty text must not exist at all, not merely be blank.
    EXPECT_EQ(textNamed("emptyKeyEvents"), "<none>");

    QStringList chips;
    for (auto* chip : view_->findChildren<QLabel*>(QStringLiteral("attributeChip")))
        chips << chip->text();
    // A list value is put in brackets, a number stands bare. The chips keep the order of the
    // record; sorting by key would put 口头禅 first.
    EXPECT_EQ(chips, QStringList({"幸运数字: 7", "口头禅: [好的, 没问题]"}));

    ASSERT_NE(view_->avatar(), nullptr);
    EXPECT_EQ(view_->avatar()->size(), QSize(120, 120));
    EXPECT_TRUE(view_->avatar()->isPlaying());
}

TEST_F(DetailViewTest, WithoutAnAnimationTheHeadlineStandsAlone)
{
    Json record = persona("2", "科技老周", "0");
    record["animation"] = "";
    open(record);
    EXPECT_EQ(view_->avatar(), nullptr);
    // A null avatar() alone could hide a player still sitting in the tree, so the whole view is
    // searched.
    EXPECT_TRUE(view_->findChildren<LottieView*>().isEmpty());
    EXPECT_EQ(textNamed("headline"), "你好，我是科技老周");
}

TEST(ProfileFieldLabelTest, KnownKeysTakeTheirLabelAndOthersStayAsTheyAre)
{
    // The lookup is case-sensitive: Title becomes 领域, while title comes back unchanged, as do an
    // unknown key and an empty one.
    const std::vector<std::pair<QString, QString>> cases{{"Height (CM)", "身高（厘米）"},
                                                         {"Father's Name", "父亲姓名"},
                                                         {"Work-Life Balance", "工作与生活平衡"},
                                                         {"Future Plans", "未来规划"},
                                                         {"Title", "领域"},
                                                         {"title", "title"},
                                                         {"Favourite Colour", "Favourite Colour"},
                                                         {"", ""}};
    for (const auto& [key, label] : cases)
        EXPECT_EQ(profileFieldLabel(key), label) << key.toStdString();
}
