#include "feedback/views/feedback_pages.h"

#include "feedback/state/feedback_cubit.h"
#include "feedback/views/feedback_page.h"

namespace mofan {

void addFeedbackPages(RootPageTable& pages)
{
    pages[routes::feedback] = [](const PageContext&) -> QWidget* {
        return new FeedbackPage(std::make_shared<FeedbackCubit>());
    };
}

} // namespace mofan
