#pragma once
// The page of "/my", the first page after sign-in: the hot overview under a
// pull to reload. A pull reloads everything through IndexEvent.init and lets
// the indicator go at once; when the reload is done the toast "数据更新完成"
// tells it worked, or an error toast that it failed.
#include "records/broadcast.h"

#include <QWidget>

#include <memory>

namespace mofan {

class HotOverview;
class IndexBloc;
class PullToRefresh;
struct IndexState;

class HotTopicsPage : public QWidget {
    Q_OBJECT
public:
    explicit HotTopicsPage(std::shared_ptr<IndexBloc> bloc, QWidget* parent = nullptr);
    ~HotTopicsPage() override;

    HotOverview* overview() const { return overview_; }
    PullToRefresh* pullToRefresh() const { return pull_; }
    // What a pull does.
    void refresh();

private:
    void onState(const IndexState& state);

    std::shared_ptr<IndexBloc> bloc_;
    Subscription subscription_;
    HotOverview* overview_ = nullptr;
    PullToRefresh* pull_ = nullptr;
    bool awaitingReload_ = false;
};

} // namespace mofan
