#pragma once
// The AI image block: a block of the editor document ("ai_image_generator")
// that keeps its whole state in its node's attributes, so a generation still
// running when the document was closed is followed again when it reopens.
// Keys exactly as the stored documents write them.
#include "ai_editing/image/ai_image_engine.h"
#include "records/enum.h"
#include "records/json_fwd.h"
#include "records/maybe.h"
#include "records/record.h"

#include <QString>

#include <cstdint>

#include <memory>

namespace mofan {

class Node;

namespace aiImageNode {

inline constexpr const char* kType = "ai_image_generator";

inline constexpr const char* kTitle = "title";                           // "AI生图"; never changed
inline constexpr const char* kPrompt = "prompt";                         // the picture's description
inline constexpr const char* kEngineType = "engineType";                 // an AIImageEngineType name
inline constexpr const char* kResolution = "resolution";                 // an ImageResolutionOption id
inline constexpr const char* kUseSuperResolution = "useSuperResolution"; // bool
inline constexpr const char* kStatus = "status";                         // an AIImageStatus name
inline constexpr const char* kId = "id";                                 // the server's task (image record) id
inline constexpr const char* kProgress = "progress";                     // 0 when the task starts
inline constexpr const char* kLastPollTime = "lastPollTime";             // ms since the epoch at the task's start
inline constexpr const char* kResultImageUrl = "resultImageUrl";         // the finished task's image_url
inline constexpr const char* kThumbnailUrl = "thumbnailUrl";             // only ever cleared
inline constexpr const char* kErrorMessage = "errorMessage";             // shown with status error
inline constexpr const char* kSelectionBackup = "selectionBackup";       // {selection, text} at insertion

inline constexpr const char* kDefaultTitle = "AI生图";

} // namespace aiImageNode

enum class AIImageStatus {
    idle,
    generating,
    completed,
    error,
};
MOFAN_ENUM(AIImageStatus, idle, generating, completed, error)

// A missing status, or a name that is no value, reads as idle.
AIImageStatus aiImageStatusOf(const Node& node);

// A new block: title, prompt, engineType "stepfun", the size's id,
// useSuperResolution false, status "idle", and selectionBackup only when one
// is given.
std::unique_ptr<Node> createAiImageGeneratorNode(const QString& prompt, const ImageResolutionOption& resolution,
                                                 const Json* selectionBackup);

struct ImageGenerationRequest {
    QString prompt;
    AIImageEngineType engine = AIImageEngineType::stepfun;
    ImageResolutionOption resolution;
    bool useSuperResolution = false;

    // {prompt, image_generation_resolution, image_generation_engine,
    // image_generation_use_sr}, in that order.
    Json toJson() const;
};
MOFAN_RECORD(ImageGenerationRequest, prompt, engine, resolution, useSuperResolution)

// The request the node's attributes make: stepfun without an engineType
// (also, after "无法识别引擎类型: ", for a name that is no engine),
// square_512 for a size not in the table.
ImageGenerationRequest readImageRequestFromNode(const Node& node);

// The outcome of a create or poll call.
struct ImageTaskResult {
    AIImageStatus status = AIImageStatus::idle;
    Nullable<QString> imageUrl;
    Nullable<QString> taskId;
    Nullable<std::int64_t> progress;
    Nullable<QString> message;
};
MOFAN_RECORD(ImageTaskResult, status, imageUrl, taskId, progress, message)

} // namespace mofan
