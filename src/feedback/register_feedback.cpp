#include "feedback/register_feedback.h"

#include "feedback/views/feedback_pages.h"
#include "shell/composition/app_composition.h"

namespace mofan {

void registerFeedback(AppComposition& app)
{
    RootPageTable pages;
    addFeedbackPages(pages);
    app.setPages(pages);
}

} // namespace mofan
