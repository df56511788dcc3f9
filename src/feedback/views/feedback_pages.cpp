/*
 * Registers the builder that makes the feedback page for its route. Each call makes a new form
 * cubit and a new list cubit tied to it, so two pages share no input or entries, while the image
 * services come from the registry.
 */
#include "feedback/views/feedback_pages.h"

#include "core/cloud/image_cache_service.h"
#include "core/registry/service_registry.h"
#include "feedback/state/feedback_cubit.h"
#include "feedback/state/feedback_list_cubit.h"
#include "feedback/views/feedback_page.h"
#include "kit/images/cloud_image_library.h"
#include "platform/files/file_picker_service.h"

namespace mofan {

void addFeedbackPages(RootPageTable& pages, ServiceRegistry& registry)
{
    // The builder runs after this function has returned, so the registry has to outlive the table.
    ServiceRegistry* r = &registry;
    pages[routes::feedback] = [r](const PageContext&) -> QWidget* {
        auto form = std::make_shared<FeedbackCubit>();
        auto list = std::make_shared<FeedbackListCubit>(form);
        // The cloud library is offered once the files feature registered it.
        std::shared_ptr<CloudImageLibrary> library;
        if (r->isRegistered<CloudImageLibrary>())
            library = r->get<CloudImageLibrary>();
        return new FeedbackPage(form, list,
                                PublishImageSources {r->get<ImageCacheService>(), r->get<FilePickerService>(), library});
    };
}

} // namespace mofan
