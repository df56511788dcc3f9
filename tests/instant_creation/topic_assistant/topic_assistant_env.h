#pragma once
// What the topic assistant's tests share: the loopback server as the API
// with a signed-in user, a fake app clock, and a themed window whose main
// frame counts the points reloads it is asked for and hosts the assistant's
// header and panel over a fresh creation input (its own controller and
// topic service) beside a topic field. Replies to the topic workflow are
// scripted or held open and pushed piece by piece.
#include "instant_creation/topic_assistant/views/recommended_topic_card.h"
#include "instant_creation/topic_assistant/views/topic_assistant_header.h"
#include "instant_creation/topic_assistant/views/topic_assistant_panel.h"

#include "instant_creation/topics/state/creation_input_controller.h"
#include "instant_creation/topics/topic_recommendation_test_env.h"

#include "core/account/points_bloc.h"
#include "core/clock/fake_clock.h"
#include "core/user/user_info.h"
#include "kit/focus/focus_node.h"
#include "kit/inputs/app_text_field.h"
#include "kit/inputs/text_controller.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/built_in_theme.h"
#include "kit/theme/themed_frame.h"
#include "shell/main_frame/main_frame.h"
#include "support/kit_test_util.h"

#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace mofan::test {

class TopicAssistantPoints : public PointsBloc {
public:
    TopicAssistantPoints()
    {
        on<UserEventRefresh>([this](const UserEventRefresh&) { ++refreshes; });
    }
    int refreshes = 0;
};

inline QCoro::Task<Result<Ref<UserInfo>>> topicAssistantProfile()
{
    const Json json{{"uuid", "u-1"},
                    {"username", "作者"},
                    {"user_workspaces", Json::array({Json{{"id", "1"}, {"name", "默认"}, {"uuid", "w-1"}}})}};
    co_return Result<Ref<UserInfo>>::right(makeRef<UserInfo>(UserInfo::fromJson(json)));
}

// `count` topics "话题1" ... as the model writes them, every second one with
// a description.
inline QString topicReplyText(int count)
{
    QStringList items;
    for (int i = 1; i <= count; ++i)
        items << (i % 2 ? QStringLiteral("话题%1:::说明%1").arg(i) : QStringLiteral("话题%1").arg(i));
    return items.join(QStringLiteral("|||"));
}

class TopicAssistantEnv : public TopicRecommendationTestEnv {
protected:
    void SetUp() override
    {
        TopicRecommendationTestEnv::SetUp();
        Clock::setInstance(clock_);
    }
    void TearDown() override
    {
        window_.reset();
        processPendingEvents();
        Clock::setInstance(nullptr);
    }

    // 小帆 writing about 科技 / 数码 / 评测 for 知乎.
    void chooseEverything()
    {
        controller_->setVirtualHuman(QStringLiteral("vh-1"), QStringLiteral("小帆"));
        controller_->setDomain(QStringLiteral("d1"), QStringLiteral("科技"));
        controller_->setSubDomain(QStringLiteral("s1"), QStringLiteral("数码"));
        controller_->setTrack(QStringLiteral("t1"), QStringLiteral("评测"));
        controller_->setPlatform(QStringLiteral("知乎"));
    }

    // The header and the panel as the input card places them, in a main frame.
    void openAssistant(int panelHeight = 520, Brightness brightness = Brightness::light)
    {
        window_ = std::make_unique<ThemedFrame>();
        window_->resize(1100, 860);
        window_->setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), brightness));
        auto* outer = new QVBoxLayout(window_.get());
        outer->setContentsMargins(0, 0, 0, 0);
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        column->setSpacing(0);
        topicText_ = new TextController(page);
        topicFocus_ = new FocusNode(page);
        AppTextField::Params field;
        field.controller = topicText_;
        field.focusNode = topicFocus_;
        field.maxLines = 3;
        topicField_ = new AppTextField(std::move(field), page);
        controller_->attachTopicInput(topicText_, topicFocus_);
        if (!controller_->isTopicPanelOpen())
            controller_->toggleTopicPanel();
        header_ = new TopicAssistantHeader(controller_, [this] { controller_->closeTopicPanel(); }, page);
        column->addWidget(header_);
        column->addWidget(topicField_);
        panel_ = new TopicAssistantPanel(controller_, [this] { controller_->closeTopicPanel(); }, panelHeight, page);
        column->addWidget(panel_);
        column->addStretch(1);
        MainFrameOptions options;
        options.loadProfile = [] { return topicAssistantProfile(); };
        options.extensions.holders.push_back([points = points_](MainFrame& frame, const Ref<UserInfo>&) {
            std::shared_ptr<PointsBloc> held = points;
            frame.holders().provide<PointsBloc>([held] { return held; });
        });
        outer->addWidget(new MainFrame(page, std::move(options)));
        showActive(window_.get());
        settle();
    }

    void settle()
    {
        for (int i = 0; i < 3; ++i) {
            processPendingEvents();
            clock_->runDue();
        }
    }

    // Answers the next topic request with these blocks and waits for its end.
    void answer(std::vector<std::string> blocks)
    {
        server_.streamChunks("POST", kTopicWorkflowPath, std::move(blocks));
    }
    void waitForTheEnd()
    {
        ASSERT_TRUE(pumpUntil([&] { return !controller_->hasTopicRecommendationSubscription(); }));
        settle();
    }

    template <class W>
    W* view() const
    {
        return qobject_cast<W*>(panel_->currentView());
    }

    // The shown widget of that type and name inside the panel.
    template <class W = QWidget>
    W* shown(const QString& name) const
    {
        for (W* w : panel_->findChildren<W*>(name))
            if (w->isVisibleTo(window_.get()))
                return w;
        return nullptr;
    }

    // Every text the panel shows, in creation order.
    QStringList shownTexts() const
    {
        QStringList texts;
        for (GeneralText* text : panel_->findChildren<GeneralText*>())
            if (text->isVisibleTo(window_.get()))
                texts.append(text->text());
        return texts;
    }

    QList<RecommendedTopicCard*> shownCards() const
    {
        QList<RecommendedTopicCard*> cards;
        for (RecommendedTopicCard* card : panel_->findChildren<RecommendedTopicCard*>())
            if (card->isVisibleTo(window_.get()))
                cards.append(card);
        return cards;
    }

    void click(QWidget* widget)
    {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        settle();
    }
    void click(QWidget* widget, QPoint at)
    {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, {}, at);
        settle();
    }

    // The model asked for by the last topic request.
    std::string requestedModel() const
    {
        const std::vector<RecordedRequest> requests = server_.requestsTo(kTopicWorkflowPath);
        if (requests.empty())
            return {};
        return requests.back().json().value("model", std::string());
    }

    std::shared_ptr<FakeClock> clock_ = std::make_shared<FakeClock>();
    std::shared_ptr<TopicRecommendationService> service_ = std::make_shared<TopicRecommendationService>();
    std::shared_ptr<CreationInputController> controller_ = std::make_shared<CreationInputController>(service_);
    std::shared_ptr<TopicAssistantPoints> points_ = std::make_shared<TopicAssistantPoints>();
    std::unique_ptr<ThemedFrame> window_;
    TextController* topicText_ = nullptr;
    FocusNode* topicFocus_ = nullptr;
    AppTextField* topicField_ = nullptr;
    TopicAssistantHeader* header_ = nullptr;
    TopicAssistantPanel* panel_ = nullptr;
};

} // namespace mofan::test
