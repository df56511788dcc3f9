/*
 * Puts the hot overview inside a pull-to-refresh and reports how a pulled reload ended. refresh()
 * sends the init event and arms a flag; the state listener shows one toast at the first state that
 * is no longer loading, then disarms it.
 */
#include "topics/views/hot_topics_page.h"

#include "topics/state/index_bloc.h"
#include "topics/views/hot_overview.h"

#include "kit/feedback/toast.h"
#include "kit/scroll/pull_to_refresh.h"

#include <QVBoxLayout>

namespace mofan {

HotTopicsPage::HotTopicsPage(std::shared_ptr<IndexBloc> bloc, QWidget* parent) : QWidget(parent), bloc_(std::move(bloc))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    overview_ = new HotOverview(bloc_);
    pull_ = new PullToRefresh(overview_, [this] { refresh(); });
    column->addWidget(pull_);
    subscription_ = bloc_->listen([this](const IndexState& state) { onState(state); });
}

HotTopicsPage::~HotTopicsPage()
{
    // The listener captures this, so it must be cancelled before the page is gone.
    subscription_.cancel();
}

void HotTopicsPage::refresh()
{
    bloc_->add(IndexEventInit{});
    // Armed only if the bloc is loading right after the event.
    awaitingReload_ = bloc_->state().isLoading;
}

void HotTopicsPage::onState(const IndexState& state)
{
    // States from loads this page did not start find the flag unset and show no toast.
    if (!awaitingReload_ || state.isLoading)
        return;
    awaitingReload_ = false;
    if (state.hasError)
        showErrorToast(this, QStringLiteral("数据加载失败，请刷新页面重试"));
    else
        showSuccessToast(this, QStringLiteral("数据更新完成"));
}

} // namespace mofan
