/*
 * Fills a new page table with the feedback's pages and hands it to the app.
 */
#include "feedback/register_feedback.h"

#include "feedback/views/feedback_pages.h"
#include "shell/composition/app_composition.h"

namespace mofan {

void registerFeedback(AppComposition& app)
{
    RootPageTable pages;
    addFeedbackPages(pages, app.registry());
    app.setPages(pages);
}

} // namespace mofan
