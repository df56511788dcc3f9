#pragma once
// The manager page inside a main frame whose points balance counts the
// reloads it is asked for, over the loopback server with the app clock
// faked. The frame's header reloads the balance every minute on its own, so
// a test counts the reloads of its run from a mark it takes.
#include "virtual_humans/state/virtual_human_list_bloc.h"
#include "virtual_humans/views/virtual_human_manager_page.h"
#include "virtual_humans/virtual_humans_test_env.h"

#include "core/account/points_bloc.h"
#include "core/user/user_info.h"
#include "kit/theme/themed_frame.h"
#include "shell/main_frame/main_frame.h"
#include "support/kit_test_util.h"

#include <QVBoxLayout>

#include <memory>

namespace mofan::test {

class CountingPointsBloc : public PointsBloc {
public:
    CountingPointsBloc()
    {
        on<UserEventRefresh>([this](const UserEventRefresh&) { ++refreshes; });
    }
    int refreshes = 0;
};

class ManagerPageFrameTest : public VirtualHumansTestEnv {
protected:
    void TearDown() override
    {
        window_.reset();
        processPendingEvents();
    }

    // Four creation domains: d1 科技, d2 美食, d3 旅行, d4 历史.
    static Json domains()
    {
        Json list = Json::array();
        for (const auto& [id, name] : std::vector<std::pair<std::string, std::string>>{
                 {"d1", "科技"}, {"d2", "美食"}, {"d3", "旅行"}, {"d4", "历史"}})
            list.push_back(Json{{"id", id}, {"name", name}});
        return list;
    }

    // The page in a frame, its list loaded, showing what `selection` picks.
    void openPage(int selection)
    {
        window_ = std::make_unique<ThemedFrame>();
        window_->resize(1200, 860);
        auto* column = new QVBoxLayout(window_.get());
        column->setContentsMargins(0, 0, 0, 0);
        page_ = new VirtualHumanManagerPage(createVirtualHumanListBloc(), memoryParts());
        MainFrameOptions options;
        options.loadProfile = [] { return profile(); };
        options.extensions.holders.push_back([this](MainFrame& frame, const Ref<UserInfo>&) {
            std::shared_ptr<PointsBloc> points = points_;
            frame.holders().provide<PointsBloc>([points] { return points; });
        });
        column->addWidget(new MainFrame(page_, std::move(options)));
        showActive(window_.get());
        settle();
        page_->bloc()->add(AIVirtualHumanEventSetSelectedIndex{selection});
        settle();
    }
    void settle()
    {
        std::weak_ptr<VirtualHumanListBloc> bloc = page_->bloc();
        ASSERT_TRUE(pumpUntil([&] { return bloc.use_count() == 1; }));
        processPendingEvents();
    }
    void advance(qint64 ms)
    {
        clock_->advance(ms);
        processPendingEvents();
    }
    // Ends a reply held back with server_.openStream.
    static void give(const std::shared_ptr<ChunkStream>& reply, const Json& body)
    {
        reply->push(body.dump());
        reply->close();
    }
    QStringList toasts() const { return visibleToasts(window_.get()); }

    std::shared_ptr<CountingPointsBloc> points_ = std::make_shared<CountingPointsBloc>();
    std::unique_ptr<ThemedFrame> window_;
    VirtualHumanManagerPage* page_ = nullptr;

private:
    static QCoro::Task<Result<Ref<UserInfo>>> profile()
    {
        const Json json{{"uuid", "u-1"},
                        {"username", "作者"},
                        {"user_workspaces", Json::array({Json{{"id", "1"}, {"name", "默认"}, {"uuid", "w-1"}}})}};
        co_return Result<Ref<UserInfo>>::right(makeRef<UserInfo>(UserInfo::fromJson(json)));
    }
};

} // namespace mofan::test
