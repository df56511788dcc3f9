/*
 * Gathers a creation's generated images and attachment addresses into one value, leaving what is
 * absent at its default.
 */
#include "instant_creation/actions/services/creation_answer_images.h"

#include "core/cloud/image_cache_service.h"

namespace mofan {

AiAnswerImages creationAnswerImages(const Nullable<TDWIMAiRagCreation>& creation,
                                    std::shared_ptr<ImageCacheService> imageCache)
{
    AiAnswerImages images;
    // Set before the check below, so the result carries the cache even without a creation.
    images.imageCache = std::move(imageCache);
    if (!creation)
        return images;
    if (creation->images)
        images.generatedImages = *creation->images;
    if (creation->attachments) {
        for (const TDWIMAiRagCreationAttachment& attachment : *creation->attachments)
            images.attachmentAddresses << attachment.resourceURL;
    }
    return images;
}

} // namespace mofan
