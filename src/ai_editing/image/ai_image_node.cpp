/*
 * Translates between the image block's node attributes and typed values. One function builds a new
 * idle node, others read a node's status or gather its prompt, engine, size and super resolution
 * into a request, and the request writes itself out as JSON. Enums and sizes are stored by name or
 * id, so reading has to cope with text that matches nothing.
 */
#include "ai_editing/image/ai_image_node.h"

#include "platform/editor/model/node.h"
#include "records/json_read.h"

#include <QDebug>

namespace mofan {

AIImageStatus aiImageStatusOf(const Node& node)
{
    return readEnum(node.attributes(), aiImageNode::kStatus, AIImageStatus::idle);
}

std::unique_ptr<Node> createAiImageGeneratorNode(const QString& prompt, const ImageResolutionOption& resolution,
                                                 const Json* selectionBackup)
{
    Json attributes = Json::object();
    attributes[aiImageNode::kTitle] = aiImageNode::kDefaultTitle;
    attributes[aiImageNode::kPrompt] = jsonText(prompt);
    // A new block starts on stepfun, whichever size is passed in.
    attributes[aiImageNode::kEngineType] = jsonText(enumName(AIImageEngineType::stepfun));
    attributes[aiImageNode::kResolution] = jsonText(resolution.id);
    attributes[aiImageNode::kUseSuperResolution] = false;
    attributes[aiImageNode::kStatus] = jsonText(enumName(AIImageStatus::idle));
    if (selectionBackup)
        attributes[aiImageNode::kSelectionBackup] = *selectionBackup;
    return Node::create(QString::fromLatin1(aiImageNode::kType), std::move(attributes));
}

Json ImageGenerationRequest::toJson() const
{
    Json json = Json::object();
    json["prompt"] = jsonText(prompt);
    json["image_generation_resolution"] = jsonText(resolution.id);
    // The engine goes out as its apiValue, whereas the node stores its enum name; the size uses
    // the same id in both places.
    json["image_generation_engine"] = jsonText(engineInfo(engine).apiValue);
    json["image_generation_use_sr"] = useSuperResolution;
    return json;
}

ImageGenerationRequest readImageRequestFromNode(const Node& node)
{
    const Json& attributes = node.attributes();
    ImageGenerationRequest request;
    request.prompt = readText(attributes, aiImageNode::kPrompt);
    const Nullable<QString> engineName = readNullableText(attributes, aiImageNode::kEngineType);
    request.engine = AIImageEngineType::stepfun;
    // An unknown name is logged and leaves the stepfun set above, so the document still yields a
    // request.
    if (engineName.hasValue()) {
        if (const std::optional<AIImageEngineType> engine = enumMatch<AIImageEngineType>(*engineName))
            request.engine = *engine;
        else
            qDebug().noquote() << QStringLiteral("无法识别引擎类型: ") + *engineName;
    }
    const Nullable<QString> resolutionId = readNullableText(attributes, aiImageNode::kResolution);
    std::optional<ImageResolutionOption> resolution;
    if (resolutionId.hasValue())
        resolution = findResolutionById(*resolutionId);
    // A missing id and an id that findResolutionById() does not know both leave `resolution` empty
    // and end in the same default.
    request.resolution = resolution ? *resolution : initialImageResolution();
    request.useSuperResolution = readBool(attributes, aiImageNode::kUseSuperResolution);
    return request;
}

} // namespace mofan
