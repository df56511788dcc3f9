#pragma once
// Runs the AI image blocks: turns a block's attributes into a generation
// task on the server, follows the task by polling, and carries out the
// finished picture's actions (insert in the block's place, download to a
// folder, generate again). Everything it knows about a block lives in the
// node; the service only announces updated nodes, and its listeners tell the
// blocks apart by node id.
//
// Every write to a block is one undoable editor transaction on its node. The
// calls find their block by id after each wait: a block deleted meanwhile is
// not written, and a call whose editor has gone writes nothing.
#include "ai_editing/image/ai_image_engine.h"
#include "records/broadcast.h"
#include "records/json_fwd.h"

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <map>
#include <memory>

namespace mofan {

class Clock;
class EditorState;
class FilePickerService;
class Node;
class ToastPresenter;
struct ImageGenerationRequest;
struct ImageTaskResult;

class AiImageGenerationService : public std::enable_shared_from_this<AiImageGenerationService> {
public:
    static inline const QString kCreatePath = QStringLiteral("/api/v1/ai/generate-images");
    static inline const QString kPollPath = QStringLiteral("/api/v1/ai/poll-generate-images");

    // Notices go to `toasts`; the download asks `files` for its folder; a
    // task's start time is read from `clock`.
    AiImageGenerationService(std::shared_ptr<ToastPresenter> toasts, std::shared_ptr<FilePickerService> files,
                             std::shared_ptr<Clock> clock);
    AiImageGenerationService(const AiImageGenerationService&) = delete;
    AiImageGenerationService& operator=(const AiImageGenerationService&) = delete;

    // The nodes updated through the service; read one while it is delivered.
    Broadcast<Node>& nodeUpdates() { return nodeUpdates_; }
    void notifyNodeUpdated(const Node& node) { nodeUpdates_.emit(node); }

    // The generate button: an empty trimmed prompt marks the block failed
    // ("请输入有效提示词"); otherwise the block takes the prompt and the
    // choice, turns generating and its task is created. These two writes are
    // transactions without announcement (the block rebuilds from the edit).
    QCoro::Task<> startImageGeneration(std::shared_ptr<EditorState> editor, const Node& node, QString prompt,
                                       AiImageChoice choice);
    // Creates the task of the block's request and marks the block generating
    // with its id, or failed with why.
    QCoro::Task<> generateImageForNode(std::shared_ptr<EditorState> editor, const Node& node);
    // Posts the request; never throws once the user is known (a missing
    // signed-in user reaches the caller).
    QCoro::Task<ImageTaskResult> createImageGenerationTask(ImageGenerationRequest request);
    // One look at the task: completed with its address, failed, or still
    // generating (also when the server refuses the query). Never throws.
    QCoro::Task<ImageTaskResult> pollImageGenerationTask(QString taskId);
    // Polls once and writes what was decided into the block, unless the
    // block has left that task (another status or task id) by the answer.
    QCoro::Task<> applyImagePollResult(std::shared_ptr<EditorState> editor, const Node& node, QString taskId);

    // Merges `changes` into the node's attributes (a null value removes a key)
    // in one undoable transaction and announces the node. A failure prints
    // "更新节点属性失败: "; nothing is shown.
    void updateImageNodeAttributes(const Node& node, const Json& changes, EditorState& editor);
    void setImageNodeError(const Node& node, const QString& message, EditorState& editor);
    // The prompt as the user types it: an edit kept out of the undo history
    // (the document is still saved with it) and not announced.
    void writeImageNodePrompt(const Node& node, const QString& prompt, EditorState& editor);

    // "insert", "download" or "regenerate" on a completed block; a warning
    // toast before completion or without a picture.
    QCoro::Task<> handleImageResultAction(std::shared_ptr<EditorState> editor, const Node& node, QString action);
    // Back to idle without the last result, then a new task.
    QCoro::Task<> regenerateImage(std::shared_ptr<EditorState> editor, const Node& node);
    // The picture, through the image cache, into a folder the user picks,
    // under the last segment of its address's path (made safe as a file
    // name). An existing file there is left alone.
    QCoro::Task<> downloadGeneratedImage(const Node& node);

private:
    std::shared_ptr<ToastPresenter> toasts_;
    std::shared_ptr<FilePickerService> files_;
    std::shared_ptr<Clock> clock_;
    Broadcast<Node> nodeUpdates_;
};

// Deletes the block in one transaction; a failure (the node is not, or no
// longer, the editor's) prints "删除节点失败: " and changes nothing.
void deleteAiImageBlock(const Node& node, EditorState& editor);
// The same for the block of that id.
void deleteAiImageBlock(const QString& nodeId, EditorState& editor);

// The file name a downloaded picture gets from its address: the last segment
// of the path (no query or fragment), with / \ : * ? " < > | and control
// characters replaced by "_"; "image_<nowMs>.png" when that leaves nothing,
// "." or "..".
QString downloadedImageFileName(const QString& address, qint64 nowMs);

// Hands every AI image block its service. Services are kept under "node:" +
// node id and "engine:" + engineType; the first one ever made is the default,
// and since a look-up falls back to it, that first service serves every
// later block. One per launcher run.
class AiImageServiceRegistry {
public:
    using ServiceMaker = std::function<std::shared_ptr<AiImageGenerationService>()>;

    explicit AiImageServiceRegistry(ServiceMaker makeService);

    // The node's own entry, else (without engineType) the default, else its
    // engine's entry, else the default; the first call makes a service and
    // keeps it under the node and its engine.
    std::shared_ptr<AiImageGenerationService> serviceForImageNode(const Node& node);
    // Forgets the "node:" entry of the id (the block's view has gone).
    void removeNode(const QString& nodeId);

    QStringList keys() const;
    std::shared_ptr<AiImageGenerationService> defaultService() const { return defaultService_; }

private:
    ServiceMaker makeService_;
    std::map<QString, std::shared_ptr<AiImageGenerationService>> services_;
    std::shared_ptr<AiImageGenerationService> defaultService_;
};

} // namespace mofan
