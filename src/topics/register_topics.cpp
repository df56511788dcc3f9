/*
 * Hooks the hot topics into the app: a factory for IndexBloc at the root view, the page table, and
 * a step run before "/my" opens.
 */
#include "topics/register_topics.h"

#include "core/feedback/toast_presenter.h"
#include "core/registry/service_registry.h"
#include "shell/composition/app_composition.h"
#include "shell/router/app_routes.h"
#include "shell/root/root_view.h"
#include "topics/state/index_bloc.h"
#include "topics/views/hot_topic_pages.h"

namespace mofan {

void registerTopics(AppComposition& app)
{
    ServiceRegistry* r = &app.registry();
    app.addAppHolders([r](RootView& root) {
        // The factory keeps a plain pointer to the registry, so the registry must outlive it.
        root.provide<IndexBloc>([r] {
            auto bloc = std::make_shared<IndexBloc>(r->get<ToastPresenter>());
            bloc->add(IndexEventInit{});
            return bloc;
        });
    });

    RootPageTable pages;
    addHotTopicPages(pages);
    app.setPages(pages);
    app.addBeforeOpen(routes::my, [](const FrameContext& at) {
        // When read gives no bloc, no reload is sent.
        if (auto index = at.root.read<IndexBloc>())
            index->add(IndexEventInit{});
    });
}

} // namespace mofan
