#pragma once
// AI answers arrive as markdown that may hold image placeholders
// ("[type:image,id:<id>,prompt:<prompt>]"). These turn such an answer into
// editor blocks: the AI assistant block, instant creation, the agents and the
// artifact viewer all go through them, each handing in what it knows of the
// creation's pictures.
#include "ai_editing/image/tdwim_ai_rag_creation_image.h"
#include "platform/editor/model/document.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <memory>

namespace mofan {

class ImageCacheService;

// The pictures a creation brought with it: its generated images and the
// addresses of its attachments (downloaded and uploaded to the user's space).
struct AiAnswerImages {
    QList<TDWIMAiRagCreationImage> generatedImages;
    QStringList attachmentAddresses;
    // Fetches and uploads the attachments; without it an attachment fails.
    std::shared_ptr<ImageCacheService> imageCache;
};

// Every placeholder whose image succeeded becomes "\n\n![](<domain>/<image_url>)"
// (an image_url that is already an http(s) address stays as it is); the
// others, and all of them with `expand` false, are removed. With `expand` each
// attachment is then fetched unsigned (only a reply of 200 counts, so no
// missing-image picture is uploaded), uploaded and appended the same way; one
// that fails is skipped ("处理附件图片失败: "). Finally runs of three or more
// line feeds become two and the text is trimmed. Without a storage domain a
// placeholder whose address is a bare key is removed, since no address could
// show it.
QCoro::Task<QString> expandImagePlaceholders(QString text, AiAnswerImages images, bool expand);

// The placeholders expanded, then the markdown as editor blocks, fenced code
// as code blocks with their language.
QCoro::Task<Document> aiResultToDocument(QString text, AiAnswerImages images = {});

} // namespace mofan
