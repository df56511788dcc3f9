/*
 * Passes finished content to the view list as a creation event and clears the grid flag;
 * handOffToNewArticle() adds the screen changes that follow.
 */
#include "instant_creation/actions/views/new_article_hand_off.h"

#include "kit/feedback/loading_dialog.h"
#include "shell/appearance/appearance_settings_cubit.h"
#include "shell/main_frame/main_frame.h"
#include "shell/router/app_routes.h"
#include "shell/router/navigation.h"
#include "workspace/state/view_list_bloc.h"

#include <stdexcept>

namespace mofan {

void sendNewArticle(const QWidget* context, const NewArticleServices& services, QString content, QString title)
{
    std::shared_ptr<ViewListBloc> viewList;
    // A supplied source wins even when it returns null; the main frame is asked only when no
    // source was given.
    if (services.viewList)
        viewList = services.viewList();
    else if (MainFrame* frame = MainFrame::of(context))
        viewList = frame->holders().read<ViewListBloc>();
    // Thrown before anything is changed, so a failed hand-off leaves the grid flag as it was.
    if (!viewList)
        throw std::runtime_error("no document list to create the article in");
    ViewsEventCreateView event;
    event.content = std::move(content);
    event.title = std::move(title);
    viewList->add(std::move(event));
    if (services.appearance)
        services.appearance->setGridView(false);
}

void handOffToNewArticle(QWidget* context, bool shown, const NewArticleServices& services, QString content,
                         QString title)
{
    // Runs even when the view is no longer shown, so the article is still created. If it throws,
    // the loading dialog stays open and closing it is up to the caller.
    sendNewArticle(context, services, std::move(content), std::move(title));
    if (!shown)
        return;
    hideLoadingDialog(context);
    goToPage(routes::creationII);
}

} // namespace mofan
