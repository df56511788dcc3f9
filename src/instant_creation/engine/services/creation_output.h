#pragma once
// An AI-written article as the client takes it apart: the answer without the
// model's reasoning, the reasoning of a reasoning model, and the answer cut at
// its image placeholders ("[type:image,id:<id>,prompt:<prompt>]", on one
// line) into text pieces and image slots. The final article replaces each
// placeholder by the finished picture or removes it. Instant creation and
// the agents market's output views read AI text through these.
#include "instant_creation/engine/models/image_info.h"
#include "instant_creation/engine/models/tdwim_ai_rag_creation.h"

#include "core/api/stream/tdwim_ai_card_call_record.h"
#include "records/json_fwd.h"
#include "records/maybe.h"
#include "records/ordered_map.h"
#include "records/record.h"
#include "records/union.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace mofan {

struct TextChunkEvent;

struct CreationTextPiece {
    QString text;
};
MOFAN_RECORD(CreationTextPiece, text)

// Where a picture goes: its prompt and its image id ("key").
struct ImagePromptSlot {
    QString prompt;
    QString key;
};
MOFAN_RECORD(ImagePromptSlot, prompt, key)

class CreationOutputPart : public Union<CreationOutputPart, CreationTextPiece, ImagePromptSlot> {
public:
    using Union::Union;
    static CreationOutputPart textPiece(QString text) { return CreationTextPiece{std::move(text)}; }
    static CreationOutputPart imageSlot(QString prompt, QString key)
    {
        return ImagePromptSlot{std::move(prompt), std::move(key)};
    }
};

// A text piece as its text, an image slot as
// {"type": "image_prompt", "prompt": <prompt>, "key": <image id>}.
Json creationOutputPartToJson(const CreationOutputPart& part);

struct CreationOutput {
    QString text;
    Nullable<QString> reasoning; // only for a reasoning model
    QList<CreationOutputPart> parts;
    bool isReasoningModel = false;
};
MOFAN_RECORD(CreationOutput, text, reasoning, parts, isReasoningModel)

// The text cut at its placeholders: non-empty text pieces and image slots in
// order. An empty text gives no parts.
QList<CreationOutputPart> splitImagePlaceholders(const QString& text);

// The article: the creation's output text when it has a non-empty one, else
// the chunks' texts joined. When the call record's raw_request reads as a
// workflow request whose inputs name a model containing "DeepSeek-R1", the
// reasoning is split off the streaming way; an unreadable request gives the
// plain text without reasoning.
CreationOutput buildCreationOutput(const QList<TextChunkEvent>& textChunks,
                                   const Nullable<TDWIMAiRagCreation>& creation,
                                   const Nullable<TDWIMAiCardCallRecord>& callRecord);

// Image id to object key of every finished picture: from the map when one is
// given (success with a url), else from the creation's pictures (status
// "success" with an image_url; a later one of an id wins).
OrderedMap<QString, QString> finishedImageKeys(const Nullable<TDWIMAiRagCreation>& creation,
                                               const std::optional<ImageInfoMap>& imageInfoMap);

// The final article from the keys and the storage domain: each placeholder
// with a key becomes "\n\n![](<domain>/<key>)", every other one is removed;
// without a domain every placeholder is removed. Runs of three or more line
// feeds become two and the result is trimmed.
QString finalCreationText(const QString& text, const OrderedMap<QString, QString>& keys,
                          const std::optional<QString>& storageDomain);

// The same with the keys above and the signed-in user's storage domain,
// read only when some picture is finished.
QCoro::Task<QString> buildFinalCreationText(Nullable<TDWIMAiRagCreation> creation, QString text,
                                            std::optional<ImageInfoMap> imageInfoMap = std::nullopt);

} // namespace mofan
