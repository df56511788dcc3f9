#include "ai_editing/assistant/apply_ai_result.h"

#include "ai_editing/assistant/ai_node_service.h"
#include "ai_editing/assistant/ai_result_to_document.h"
#include "core/feedback/toast_presenter.h"
#include "editor/ai/ai_assistant_node.h"
#include "editor/clipboard/clipboard_paste.h"
#include "editor/image/image_insertion.h"
#include "platform/editor/commands/text_navigation.h"
#include "platform/editor/model/editor_document.h"
#include "platform/editor/model/path.h"
#include "platform/editor/model/selection.h"
#include "platform/editor/state/editor_state.h"
#include "records/json_read.h"

#include <QDebug>

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace mofan {

namespace {

void printAiApplyLine(const QString& line)
{
    qDebug().noquote() << line;
}

void warnAiApply(const AiNodeService& service, const QString& message)
{
    if (service.toasts())
        service.toasts()->showWarningToast(message);
}

// One end of a stored selection still lies inside a block's text.
bool liesInStoredText(const Position& position, const EditorState& editor)
{
    if (position.path.empty() || position.offset < 0
        || std::ranges::any_of(position.path, [](int index) { return index < 0; }))
        return false;
    const Node* node = editor.getNodeAtPath(position.path);
    return node && node->hasDelta() && position.offset <= textLength(*node);
}

} // namespace

std::optional<Selection> storedAiSelection(const Node& node, const EditorState& editor)
{
    const Json& backup = node.attribute(aiNode::kSelectionBackup);
    if (!backup.is_object())
        return std::nullopt;
    const auto stored = backup.find("selection");
    if (stored == backup.end() || !stored->is_object())
        return std::nullopt;
    // An end stored without an offset is at its block's start.
    Json selection = *stored;
    for (const char* key : {"start", "end"}) {
        if (const auto end = selection.find(key); end != selection.end() && end->is_object()) {
            if (const auto offset = end->find("offset"); offset == end->end() || offset->is_null())
                (*end)["offset"] = 0;
        }
    }
    std::optional<Selection> read = Selection::fromJson(selection);
    if (!read || !liesInStoredText(read->start, editor) || !liesInStoredText(read->end, editor))
        return std::nullopt;
    return read;
}

QCoro::Task<> applyAiResult(std::shared_ptr<AiNodeService> service, const Node& node, AiApplyMode mode, QString text,
                            std::shared_ptr<EditorState> editor)
{
    if (!service || !editor)
        co_return;
    if (text.isEmpty()) {
        printAiApplyLine(QStringLiteral("无法应用结果：提供的文本为空"));
        warnAiApply(*service, kAiApplyEmptyText);
        co_return;
    }
    // Everything needed from the node is read before the first wait.
    const QString nodeId = node.id();
    if (mode == AiApplyMode::replace && !storedAiSelection(node, *editor)) {
        warnAiApply(*service, kAiApplySelectionLost);
        co_return;
    }
    const std::weak_ptr<EditorState> weakEditor = editor;
    editor.reset(); // a conversion that waits does not keep a closed document alive

    AiAnswerImages noCreation; // named: a temporary in an awaited call may be freed early
    std::optional<QString> failure;
    try {
        Document document = co_await aiResultToDocument(text, noCreation);
        const std::shared_ptr<EditorState> state = weakEditor.lock();
        Node* block = state ? findNodeById(*state, nodeId) : nullptr;
        if (!block)
            co_return;
        if (mode == AiApplyMode::replace) {
            // The document may have changed while the answer was converted.
            const std::optional<Selection> selection = storedAiSelection(*block, *state);
            if (!selection) {
                warnAiApply(*service, kAiApplySelectionLost);
                co_return;
            }
            state->updateSelectionWithReason(*selection, SelectionUpdateReason::transaction);
            // Nothing pasted changed nothing: the selection and the AI block
            // with its answer stay.
            if (!pasteInAppJson(*state, jsonToText(writeEditorDocument(document)))) {
                warnAiApply(*service, kAiApplyNotReplaceable);
                throw std::runtime_error("nothing was pasted");
            }
        } else {
            Node::Children blocks;
            while (document.root().childCount() > 0)
                blocks.push_back(document.root().takeChild(0));
            if (!blocks.empty()) {
                Transaction insert;
                insert.insertNodes(pathNext(block->path()), std::move(blocks));
                state->apply(std::move(insert));
            }
        }
        // Pasting over the selection may have moved (or taken) the block.
        if (Node* applied = findNodeById(*state, nodeId)) {
            Transaction remove;
            remove.deleteNode(*applied);
            state->apply(std::move(remove));
        }
        service->releaseNode(nodeId);
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    if (failure)
        printAiApplyLine(QStringLiteral("应用AI结果失败: ") + *failure);
}

} // namespace mofan
