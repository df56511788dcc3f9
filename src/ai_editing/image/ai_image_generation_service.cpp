/*
 * Carries an AI image block from prompt to picture and keeps its state on the block's node.
 * startImageGeneration stores the settings, generateImageForNode reads them back, creates the
 * server task and stores its id, and applyImagePollResult stores the picture's address or the
 * error that one poll brings. After the server has answered, the node is found again by id, since
 * the document may have changed or closed. Edits made through updateImageNodeAttributes are
 * announced, which is what the generating view reacts to. The rest handles finished pictures,
 * deletes blocks and shares services between nodes.
 */
#include "ai_editing/image/ai_image_generation_service.h"

#include "ai_editing/image/ai_image_node.h"
#include "ai_editing/image/tdwim_ai_rag_creation_image.h"
#include "core/api/token_api_client.h"
#include "core/clock/clock.h"
#include "core/cloud/app_cache_manager.h"
#include "core/feedback/toast_presenter.h"
#include "editor/image/image_insertion.h"
#include "platform/editor/state/editor_state.h"
#include "platform/files/file_picker_service.h"
#include "records/json_read.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <exception>
#include <optional>
#include <stdexcept>

namespace mofan {

namespace {

void printAiImageLine(const QString& line)
{
    qDebug().noquote() << line;
}

QString aiImageErrorText(const std::exception& error)
{
    return QString::fromUtf8(error.what());
}

ImageTaskResult aiImageFailure(const QString& message)
{
    ImageTaskResult result;
    result.status = AIImageStatus::error;
    result.message = message;
    return result;
}

// A reply's refusal text: the envelope's message, or the failure's.
QString aiImageReplyMessage(const Result<ApiResult>& reply)
{
    return reply.isLeft() ? reply.failure().msg : reply.value().msg;
}

bool aiImageReplySucceeded(const Result<ApiResult>& reply)
{
    return reply.isRight() && reply.value().success;
}

// Meant for a reply that passed aiImageReplySucceeded, since value() is read without a test. The
// result can refer into the reply, which must then outlive it; the static empty value lets the
// missing case return a reference too.
const Json& aiImageReplyData(const Result<ApiResult>& reply)
{
    static const Json kNoData;
    const Nullable<Json>& data = reply.value().data;
    return data.hasValue() ? *data : kNoData;
}

// A transaction on the block without announcing it (the view rebuilds from
// the edit itself).
void writeAiImageNodeQuietly(const Node& node, const Json& changes, EditorState& editor, ApplyOptions options = {})
{
    Transaction transaction;
    transaction.updateNode(node, changes);
    editor.apply(std::move(transaction), options);
}

// The same for a node that must still be the editor's; false (after
// "更新节点属性失败: ") when it is not or the edit fails.
bool writeAiImageNodeChecked(const Node& node, const Json& changes, EditorState& editor, ApplyOptions options = {})
{
    try {
        // Addresses are compared, so a copy, or a node since replaced under the same id, is
        // refused. The reference itself must still be alive, as its id is read first.
        if (findNodeById(editor, node.id()) != &node)
            throw std::runtime_error("节点不在文档中");
        writeAiImageNodeQuietly(node, changes, editor, options);
    } catch (const std::exception& e) {
        printAiImageLine(QStringLiteral("更新节点属性失败: ") + aiImageErrorText(e));
        return false;
    }
    return true;
}

// Leaves the task id and the settings as they are; with the status at error, applyImagePollResult
// no longer accepts answers for that id.
Json aiImageErrorChanges(const QString& message)
{
    Json changes = Json::object();
    changes[aiImageNode::kStatus] = jsonText(enumName(AIImageStatus::error));
    changes[aiImageNode::kErrorMessage] = jsonText(message);
    return changes;
}

} // namespace

AiImageGenerationService::AiImageGenerationService(std::shared_ptr<ToastPresenter> toasts,
                                                   std::shared_ptr<FilePickerService> files,
                                                   std::shared_ptr<Clock> clock)
    : toasts_(std::move(toasts)), files_(std::move(files)), clock_(std::move(clock))
{
}

void AiImageGenerationService::updateImageNodeAttributes(const Node& node, const Json& changes, EditorState& editor)
{
    if (writeAiImageNodeChecked(node, changes, editor))
        notifyNodeUpdated(node);
}

void AiImageGenerationService::setImageNodeError(const Node& node, const QString& message, EditorState& editor)
{
    updateImageNodeAttributes(node, aiImageErrorChanges(message), editor);
}

void AiImageGenerationService::writeImageNodePrompt(const Node& node, const QString& prompt, EditorState& editor)
{
    Json changes = Json::object();
    changes[aiImageNode::kPrompt] = jsonText(prompt);
    // Stays out of the undo history and is not announced. The returned flag is ignored, so a
    // failed write shows up just in the log.
    writeAiImageNodeChecked(node, changes, editor, ApplyOptions{.recordUndo = false});
}

QCoro::Task<> AiImageGenerationService::startImageGeneration(std::shared_ptr<EditorState> editor, const Node& node,
                                                             QString prompt, AiImageChoice choice)
{
    if (!editor)
        co_return;
    // Keeps the service alive while the coroutine waits, even if its other owners let go. This
    // needs a service owned by a shared_ptr; shared_from_this throws otherwise.
    auto self = shared_from_this();
    const QString nodeId = node.id();
    // A prompt of spaces trims to nothing and ends here as an error on the block, before a request
    // is made. The prompt stored further down is the untrimmed one.
    if (prompt.trimmed().isEmpty()) {
        try {
            writeAiImageNodeQuietly(node, aiImageErrorChanges(QStringLiteral("请输入有效提示词")), *editor);
        } catch (const std::exception& e) {
            printAiImageLine(QStringLiteral("更新节点属性失败: ") + aiImageErrorText(e));
        }
        co_return;
    }
    std::optional<QString> failure;
    try {
        // The settings go to the node first because generateImageForNode is given the node alone
        // and builds its request from it. The emptied error message removes the text of an earlier
        // failure.
        Json changes = Json::object();
        changes[aiImageNode::kStatus] = jsonText(enumName(AIImageStatus::generating));
        changes[aiImageNode::kPrompt] = jsonText(prompt);
        changes[aiImageNode::kEngineType] = jsonText(enumName(choice.engine));
        changes[aiImageNode::kResolution] = jsonText(choice.resolution.id);
        changes[aiImageNode::kUseSuperResolution] = choice.useSuperResolution;
        changes[aiImageNode::kErrorMessage] = "";
        writeAiImageNodeQuietly(node, changes, *editor);
        co_await generateImageForNode(editor, node);
    } catch (const std::exception& e) {
        // generateImageForNode already puts a failed create call on the node, so what arrives here
        // comes mainly from the edit above or from reading the request.
        failure = aiImageErrorText(e);
    }
    if (failure) {
        printAiImageLine(QStringLiteral("生成图片错误: ") + *failure);
        if (Node* current = findNodeById(*editor, nodeId)) {
            try {
                writeAiImageNodeQuietly(*current, aiImageErrorChanges(QStringLiteral("生成图片时出错: ") + *failure),
                                        *editor);
            } catch (const std::exception& e) {
                printAiImageLine(QStringLiteral("更新节点属性失败: ") + aiImageErrorText(e));
            }
        }
    }
}

QCoro::Task<> AiImageGenerationService::generateImageForNode(std::shared_ptr<EditorState> editor, const Node& node)
{
    if (!editor)
        co_return;
    auto self = shared_from_this();
    // Id and request are taken before the first wait. Afterwards node may refer to something
    // deleted, so it is not touched again.
    const QString nodeId = node.id();
    const std::weak_ptr<EditorState> weakEditor = editor;
    editor.reset(); // a create call does not keep a closed document alive
    const ImageGenerationRequest request = readImageRequestFromNode(node);
    std::optional<QString> failure;
    try {
        // regenerateImage comes here without the check in startImageGeneration, so the prompt is
        // tested again.
        if (request.prompt.trimmed().isEmpty()) {
            failure = QStringLiteral("提示词不能为空");
        } else {
            const ImageTaskResult result = co_await createImageGenerationTask(request);
            if (result.status == AIImageStatus::error) {
                failure = result.message.valueOr(QStringLiteral("创建任务失败"));
            } else if (result.taskId.isNull()) {
                // A reply can succeed and still bring no id; a block stored as generating without
                // one would have no task to poll.
                failure = QStringLiteral("创建任务失败：未返回任务ID");
            } else if (const std::shared_ptr<EditorState> state = weakEditor.lock()) {
                if (Node* current = findNodeById(*state, nodeId)) {
                    Json changes = Json::object();
                    // The status is written again beside the id: after regenerateImage the node
                    // stands at idle, and the view polls a node only if it is generating and has
                    // an id.
                    changes[aiImageNode::kStatus] = jsonText(enumName(AIImageStatus::generating));
                    changes[aiImageNode::kId] = jsonText(*result.taskId);
                    changes[aiImageNode::kProgress] = 0;
                    changes[aiImageNode::kLastPollTime] = clock_->nowMs();
                    updateImageNodeAttributes(*current, changes, *state);
                    // Once more, so the generating view starts polling.
                    notifyNodeUpdated(*current);
                }
            }
        }
    } catch (const std::exception& e) {
        failure = QStringLiteral("处理请求失败: ") + aiImageErrorText(e);
    }
    if (failure) {
        if (const std::shared_ptr<EditorState> state = weakEditor.lock()) {
            if (Node* current = findNodeById(*state, nodeId))
                setImageNodeError(*current, *failure, *state);
        }
    }
}

QCoro::Task<ImageTaskResult> AiImageGenerationService::createImageGenerationTask(ImageGenerationRequest request)
{
    auto self = shared_from_this();
    const Json body = request.toJson();
    // No signed-in user reaches the caller.
    TokenApiClient client = co_await createSignedInTokenClient();
    printAiImageLine(QStringLiteral("创建图片生成任务请求参数: ") + jsonToText(body));
    ImageTaskResult result;
    // An exception above this point reaches generateImageForNode and is shown after "处理请求失败: ";
    // one from here on becomes an error result with "服务请求失败: " instead.
    try {
        const Result<ApiResult> reply = co_await client.postJson(kCreatePath, body);
        if (aiImageReplySucceeded(reply)) {
            const TDWIMAiRagCreationImage image = ragCreationImageFromJson(aiImageReplyData(reply));
            result.status = AIImageStatus::generating;
            result.taskId = image.id;
            result.progress = std::int64_t{0};
        } else {
            const QString message = aiImageReplyMessage(reply);
            result = aiImageFailure(message.isEmpty() ? QStringLiteral("创建任务失败") : message);
        }
    } catch (const std::exception& e) {
        printAiImageLine(QStringLiteral("创建任务错误: ") + aiImageErrorText(e));
        result = aiImageFailure(QStringLiteral("服务请求失败: ") + aiImageErrorText(e));
    }
    co_return ImageTaskResult(result);
}

QCoro::Task<ImageTaskResult> AiImageGenerationService::pollImageGenerationTask(QString taskId)
{
    auto self = shared_from_this();
    ImageTaskResult result;
    try {
        // Signing in is inside the try here, unlike in createImageGenerationTask: an exception
        // gives an error result, which applyImagePollResult stores on the node, and that ends the
        // polling.
        TokenApiClient client = co_await createSignedInTokenClient();
        Json body = Json::object();
        body["id"] = jsonText(taskId);
        const Result<ApiResult> reply = co_await client.postJson(kPollPath, body);
        // Stands for what is still undecided: a refused query, an empty list or other status
        // texts. The first success or failed entry decides, so with "x", "success", "failed" the
        // loop passes "x", completes on the second and does not read the third.
        result.status = AIImageStatus::generating;
        if (aiImageReplySucceeded(reply)) {
            result.taskId = taskId;
            for (const Json& item : requireList(aiImageReplyData(reply), "status_list")) {
                const QString status = requireText(item, "status");
                if (status == u"success") {
                    result = ImageTaskResult{};
                    result.status = AIImageStatus::completed;
                    result.imageUrl = optionalText(item, "image_url");
                    break;
                }
                if (status == u"failed") {
                    result = ImageTaskResult{};
                    result.status = AIImageStatus::error;
                    result.message = optionalText(item, "error_msg");
                    break;
                }
            }
        }
        // A refused query leaves the task running.
    } catch (const std::exception& e) {
        printAiImageLine(QStringLiteral("轮询任务状态错误: ") + aiImageErrorText(e));
        result = aiImageFailure(QStringLiteral("查询任务失败"));
    }
    co_return ImageTaskResult(result);
}

QCoro::Task<> AiImageGenerationService::applyImagePollResult(std::shared_ptr<EditorState> editor, const Node& node,
                                                             QString taskId)
{
    if (!editor)
        co_return;
    auto self = shared_from_this();
    const QString nodeId = node.id();
    const std::weak_ptr<EditorState> weakEditor = editor;
    // With just the weak reference left here, a document closed during the poll is not held by
    // this coroutine; the lookup below then finds no node and the answer is dropped.
    editor.reset();
    try {
        const ImageTaskResult result = co_await pollImageGenerationTask(taskId);
        const std::shared_ptr<EditorState> state = weakEditor.lock();
        Node* current = state ? findNodeById(*state, nodeId) : nullptr;
        if (!current)
            co_return;
        // A late answer: the block has left this task meanwhile (completed
        // or failed by another poll, regenerated, edited back by undo).
        if (aiImageStatusOf(*current) != AIImageStatus::generating
            || readText(current->attributes(), aiImageNode::kId) != taskId)
            co_return;
        // A completed answer without an address matches neither branch: the node stays generating
        // and a later tick asks again.
        if (result.status == AIImageStatus::completed && result.imageUrl.hasValue()) {
            Json changes = Json::object();
            changes[aiImageNode::kStatus] = jsonText(enumName(AIImageStatus::completed));
            changes[aiImageNode::kResultImageUrl] = jsonText(*result.imageUrl);
            updateImageNodeAttributes(*current, changes, *state);
        } else if (result.status == AIImageStatus::error) {
            setImageNodeError(*current, result.message.valueOr(QStringLiteral("任务执行出错")), *state);
        }
    } catch (const std::exception& e) {
        printAiImageLine(QStringLiteral("轮询过程中出错: ") + aiImageErrorText(e));
    }
}

QCoro::Task<> AiImageGenerationService::handleImageResultAction(std::shared_ptr<EditorState> editor, const Node& node,
                                                                QString action)
{
    auto self = shared_from_this();
    const QString address = readText(node.attributes(), aiImageNode::kResultImageUrl);
    // The status is tested first, so an unfinished block is reported as such and not as a missing
    // picture. Regenerating passes the same two tests and so needs a completed block with an
    // address; an unknown action does nothing.
    if (aiImageStatusOf(node) != AIImageStatus::completed) {
        toasts_->showWarningToast(QStringLiteral("图片尚未生成完成或生成出错"));
        co_return;
    }
    if (address.isEmpty()) {
        toasts_->showWarningToast(QStringLiteral("找不到生成的图片"));
        co_return;
    }
    if (action == u"insert") {
        if (editor)
            co_await insertImageNode(node, address, *editor);
    } else if (action == u"download") {
        co_await downloadGeneratedImage(node);
    } else if (action == u"regenerate") {
        co_await regenerateImage(editor, node);
    }
}

QCoro::Task<> AiImageGenerationService::regenerateImage(std::shared_ptr<EditorState> editor, const Node& node)
{
    if (!editor)
        co_return;
    auto self = shared_from_this();
    Json changes = Json::object();
    changes[aiImageNode::kStatus] = jsonText(enumName(AIImageStatus::idle));
    // Prompt, engine, size and super resolution stay, for generateImageForNode to read back. The
    // old id goes, so a late answer to the previous task no longer matches in
    // applyImagePollResult.
    for (const char* key : {aiImageNode::kResultImageUrl, aiImageNode::kThumbnailUrl, aiImageNode::kId,
                            aiImageNode::kProgress, aiImageNode::kErrorMessage})
        changes[key] = nullptr;
    const QString nodeId = node.id();
    updateImageNodeAttributes(node, changes, *editor);
    if (const Node* current = findNodeById(*editor, nodeId))
        co_await generateImageForNode(editor, *current);
}

QCoro::Task<> AiImageGenerationService::downloadGeneratedImage(const Node& node)
{
    auto self = shared_from_this();
    const QString address = readText(node.attributes(), aiImageNode::kResultImageUrl);
    if (address.isEmpty()) {
        toasts_->showWarningToast(QStringLiteral("找不到生成的图片"));
        co_return;
    }
    std::optional<QString> failure;
    try {
        // The address was copied before this wait, so node is not needed any more. An empty folder
        // ends the download without a toast.
        const QString folder = co_await files_->pickFolder();
        if (folder.isEmpty())
            co_return;
        const std::shared_ptr<AppCacheManager> cache = co_await getAppCacheManager();
        const QString cached = co_await cache->getSingleFile(address);
        const QDir targetFolder(folder);
        const QString target = targetFolder.absoluteFilePath(downloadedImageFileName(address, clock_->nowMs()));
        // The name has no separators; this only guards the rule itself.
        if (QFileInfo(target).absoluteDir() != QDir(targetFolder.absolutePath()))
            throw std::runtime_error("目标路径不在所选文件夹中");
        // An existing file is kept. QFile::copy does not overwrite either, but its refusal would
        // reach the user as an error.
        if (QFileInfo::exists(target)) {
            toasts_->showInfoToast(QStringLiteral("文件已存在，跳过下载"));
            co_return;
        }
        QFile source(cached);
        if (!source.copy(target))
            throw std::runtime_error(source.errorString().toStdString());
        toasts_->showSuccessToast(QStringLiteral("下载成功"));
    } catch (const std::exception& e) {
        failure = aiImageErrorText(e);
    }
    if (failure) {
        printAiImageLine(QStringLiteral("下载图片错误: ") + *failure);
        toasts_->showWarningToast(QStringLiteral("下载图片出错：") + *failure);
    }
}

namespace {

void deleteAiImageBlockNode(const Node* node, EditorState& editor)
{
    try {
        // A missing node is thrown into the same catch as a failed edit, so both end as one log
        // line.
        if (!node)
            throw std::runtime_error("节点不在文档中");
        Transaction transaction;
        transaction.deleteNode(*node);
        editor.apply(std::move(transaction));
    } catch (const std::exception& e) {
        printAiImageLine(QStringLiteral("删除节点失败: ") + aiImageErrorText(e));
    }
}

} // namespace

void deleteAiImageBlock(const Node& node, EditorState& editor)
{
    // A reference to a copy or to a replaced node becomes null here and is refused, where the
    // overload by id would delete the node now holding that id.
    deleteAiImageBlockNode(findNodeById(editor, node.id()) == &node ? &node : nullptr, editor);
}

void deleteAiImageBlock(const QString& nodeId, EditorState& editor)
{
    deleteAiImageBlockNode(findNodeById(editor, nodeId), editor);
}

QString downloadedImageFileName(const QString& address, qint64 nowMs)
{
    // path() leaves the query out and decodes percent signs before the split: "/img/a%3Ab.png?w=5"
    // becomes "/img/a:b.png", its last part is "a:b.png", and the loop below makes it "a_b.png".
    const QString path = QUrl(address).path(QUrl::FullyDecoded);
    QString name = path.section(QLatin1Char('/'), -1);
    for (QChar& c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || QStringView(u"/\\:*?\"<>|").contains(c))
            c = QLatin1Char('_');
    }
    // An address ending in a slash gives an empty name, and the two dot names would mean the
    // folder itself or its parent. With nowMs 1000 the name is then "image_1000.png".
    if (name.isEmpty() || name == u"." || name == u"..")
        return QStringLiteral("image_%1.png").arg(nowMs);
    return name;
}

namespace {

// The prefixes keep node ids and engine names apart in one map: a node with the id "huoshan" and
// the engine of that name get two keys.
const QString kAiImageNodeKeyPrefix = QStringLiteral("node:");
const QString kAiImageEngineKeyPrefix = QStringLiteral("engine:");

} // namespace

AiImageServiceRegistry::AiImageServiceRegistry(ServiceMaker makeService) : makeService_(std::move(makeService)) {}

// Looks for the node's own service, then the one shared by its engine, then the default. Starting
// empty, node A with huoshan makes a service and stores it under "node:A", "engine:huoshan" and as
// default; node B with huoshan then gets the same one through the engine key, and node C with
// stepfun gets the default. B and C get no key of their own.
std::shared_ptr<AiImageGenerationService> AiImageServiceRegistry::serviceForImageNode(const Node& node)
{
    const QString nodeId = node.id();
    const Nullable<QString> engineType = readNullableText(node.attributes(), aiImageNode::kEngineType);
    std::shared_ptr<AiImageGenerationService> service;
    try {
        if (const auto own = services_.find(kAiImageNodeKeyPrefix + nodeId); own != services_.end())
            service = own->second;
        else if (engineType.isNull())
            service = defaultService_;
        else if (const auto shared = services_.find(kAiImageEngineKeyPrefix + *engineType); shared != services_.end())
            service = shared->second;
        else
            service = defaultService_;
    } catch (const std::exception& e) {
        printAiImageLine(QStringLiteral("获取节点服务失败: ") + aiImageErrorText(e));
        service = defaultService_;
    }
    if (service)
        return service;
    service = makeService_();
    if (engineType.hasValue())
        services_[kAiImageEngineKeyPrefix + *engineType] = service;
    services_[kAiImageNodeKeyPrefix + nodeId] = service;
    if (!defaultService_)
        defaultService_ = service;
    return service;
}

void AiImageServiceRegistry::removeNode(const QString& nodeId)
{
    // The engine key and the default can still hold the service, and running coroutines keep it
    // through self; an absent key is ignored.
    services_.erase(kAiImageNodeKeyPrefix + nodeId);
}

QStringList AiImageServiceRegistry::keys() const
{
    QStringList keys;
    for (const auto& [key, service] : services_)
        keys << key;
    return keys;
}

} // namespace mofan
