#pragma once
// What the history panel's tests share: the loopback server as the API with
// a signed-in user, the app clock a FakeClock at 2024-01-01T00:00:00Z, the
// page's history holder, a themed window, and creations as the server sends
// them, made some hours before the clock's time, in a zone of UTC+8.
#include "instant_creation/engine/services/rag_creation_history_api.h"
#include "instant_creation/engine/state/ai_agent_bloc.h"

#include "kit/theme/app_theme.h"
#include "kit/theme/built_in_theme.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/themed_frame.h"
#include "records/iso_date_time.h"
#include "support/api_env.h"
#include "support/async.h"
#include "support/kit_test_util.h"
#include "support/scoped_time_zone.h"

#include <QHBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace mofan::test {

class HistoryViewsEnv : public WithFakeClock, protected ApiEnv {
protected:
    static inline const std::string kHistoryPath = RagCreationHistoryApi::kHistoryPath.toStdString();
    static inline const std::string kDetailPath = RagCreationHistoryApi::kDetailPath.toStdString();
    static inline const std::string kDeletePath = RagCreationHistoryApi::kDeletePath.toStdString();

    struct Made {
        std::string id;
        double hoursAgo = 1;
        std::string mode = "normal";
        bool edited = false;
        bool themed = true;
    };

    explicit HistoryViewsEnv(Brightness brightness = Brightness::light)
    {
        signIn(Json{{"uuid", "u1"}, {"token", "tok-1"}});
        window_.setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), brightness));
        window_.resize(520, 700);
        row_ = new QHBoxLayout(&window_);
        row_->setContentsMargins(0, 0, 0, 0);
        row_->setAlignment(Qt::AlignLeft);
    }
    ~HistoryViewsEnv() override
    {
        agentBloc_->close();
        processPendingEvents();
    }

    QString timeAgo(double hours) const
    {
        return isoDateTimeText(clock->now().toUTC().addMSecs(qint64(-hours * 3600 * 1000)));
    }
    Json creationJson(const Made& made) const
    {
        Json creation{{"id", made.id}, {"creation_mode", made.mode}, {"created_at", timeAgo(made.hoursAgo).toStdString()}};
        if (made.themed)
            creation["original_theme"] = "主题 " + made.id;
        if (made.edited)
            creation["re_editor_text"] = "改过的正文";
        return creation;
    }
    Json page(const std::vector<Made>& creations, bool hasMore) const
    {
        Json data = Json::array();
        for (const Made& made : creations)
            data.push_back(creationJson(made));
        return ok(Json{{"data", data}, {"has_more", hasMore}});
    }
    // The next history page the server hands out.
    void serve(const std::vector<Made>& creations, bool hasMore)
    {
        server_.replyJson("POST", kHistoryPath, page(creations, hasMore));
    }
    void host(QWidget* widget)
    {
        row_->addWidget(widget);
        showActive(&window_);
        processPendingEvents();
    }
    // Waits until the holder's state matches.
    void waitForState(const std::function<bool(const AIAgentState&)>& done)
    {
        ASSERT_TRUE(pumpUntil([&] { return done(agentBloc_->state()); }));
        processPendingEvents();
    }

    ScopedTimeZone zone_{"Asia/Shanghai"};
    std::shared_ptr<AIAgentBloc> agentBloc_ = std::make_shared<AIAgentBloc>();
    ThemedFrame window_;
    QHBoxLayout* row_ = nullptr;
};

} // namespace mofan::test
