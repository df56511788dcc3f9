#pragma once
// The pictures of a creation as the answer conversions take them.
#include "ai_editing/assistant/ai_result_to_document.h"
#include "instant_creation/engine/models/tdwim_ai_rag_creation.h"

#include "records/maybe.h"

#include <memory>

namespace mofan {

class ImageCacheService;

// The creation's generated images and the addresses of its attachments, in
// their order; nothing without a creation. `imageCache` fetches and uploads
// the attachments.
AiAnswerImages creationAnswerImages(const Nullable<TDWIMAiRagCreation>& creation,
                                    std::shared_ptr<ImageCacheService> imageCache);

} // namespace mofan
