#pragma once
// Putting a finished AI answer into the document: after the AI assistant
// block ("append"), or over the text that was selected when the block was
// inserted ("replace"). Either way the block then leaves the document and its
// service entries are released.
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace mofan {

class AiNodeService;
class EditorState;
class Node;
struct Selection;

enum class AiApplyMode { append, replace };

inline const QString kAiApplyEmptyText = QStringLiteral("提供的文本为空，无法应用");
inline const QString kAiApplySelectionLost = QStringLiteral("历史选中内容已丢失，请使用追加");
inline const QString kAiApplyNotReplaceable = QStringLiteral("AI 结果无法替换所选文字，已保留在 AI 框中，可使用追加");

// `text` is what the result view chose (the answer, or the reasoning, "\n\n"
// and the answer). An empty text, or a replace whose stored selection is gone
// or no longer fits the document, leaves everything as it is with a warning
// from the service's toasts. A failing conversion or paste is printed
// ("应用AI结果失败: ") and keeps the block, so the answer is not lost.
QCoro::Task<> applyAiResult(std::shared_ptr<AiNodeService> service, const Node& node, AiApplyMode mode, QString text,
                            std::shared_ptr<EditorState> editor);

// The selection a block stored at insertion ("selectionBackup"."selection",
// {start, end} each {path, offset}, an absent offset read as 0), when both
// ends still lie in blocks with text and within their texts.
std::optional<Selection> storedAiSelection(const Node& node, const EditorState& editor);

} // namespace mofan
