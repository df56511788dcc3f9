/*
 * Builds one save event from whichever alternative the item variant holds and adds it to the
 * IndexBloc found from the calling widget. The call ends there: it returns no result to the
 * caller.
 */
#include "topics/views/collect_hot_item.h"

#include "topics/state/index_bloc.h"

#include "kit/feedback/toast.h"
#include "shell/root/root_view.h"

namespace mofan {

IndexEventAddCollection collectionEventFor(const HotDetailItem& item, const QString& sourceKey)
{
    IndexEventAddCollection event;
    event.platform = sourceKey;
    // The generic lambda compiles only while every alternative has id, title, url and hotValue;
    // cover stays outside it because it is read from HotItem alone.
    std::visit(
        [&event](const auto& i) {
            event.hotItemID = i.id;
            event.title = i.title;
            event.url = i.url;
            event.hotValue = i.hotValue;
        },
        item);
    if (const auto* hot = std::get_if<HotItem>(&item))
        event.cover = hot->cover;
    return event;
}

void collectHotItem(QWidget* context, const HotDetailItem& item, const QString& sourceKey)
{
    RootView* root = RootView::of(context);
    std::shared_ptr<IndexBloc> bloc = root ? root->read<IndexBloc>() : nullptr;
    if (!bloc) {
        showErrorToast(context, QStringLiteral("收藏失败"));
        return;
    }
    bloc->add(collectionEventFor(item, sourceKey));
}

} // namespace mofan
