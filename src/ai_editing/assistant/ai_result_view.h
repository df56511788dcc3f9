#pragma once
// What an AI assistant block shows once its run has ended: the answer, the
// reasoning, the failure or the cost of the run, and the actions that put
// the answer into the document (append, replace), copy it, run it again or
// discard the block.
#include "ai_editing/assistant/apply_ai_result.h"
#include "ai_editing/shared/char_count_rules.h"
#include "core/clock/timer_handle.h"
#include "records/broadcast.h"

#include <QFrame>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QScrollArea;

namespace mofan {

class AiNodeService;
class ClockAnimation;
class EditorState;
class GeneralButton;
class Node;
class Popover;
class PopoverHandle;

class AiResultView : public QFrame {
    Q_OBJECT
public:
    static constexpr int kMinHeight = 100;
    static constexpr qint64 kScrollMs = 200;
    static inline const QString kFailureTitle = QStringLiteral("抱歉，遇到了点问题");
    static inline const QString kFailureHint = QStringLiteral("您可以尝试重试或调整提示内容");
    static inline const QString kReasoningLabel = QStringLiteral("推理思考:");
    static inline const QString kProcessingText = QStringLiteral("处理中...");
    static inline const QString kContentOnly = QStringLiteral("仅内容");
    static inline const QString kWithReasoning = QStringLiteral("包含推理");
    static inline const QString kCharRules = kAiCharCountRules;

    struct Params {
        std::shared_ptr<EditorState> editor;
        std::shared_ptr<AiNodeService> service;
        std::function<void()> onRetry;
        // Given the answer.
        std::function<void(const QString&)> onCopy;
        std::function<void()> onDiscard;
    };

    AiResultView(const Node& node, Params params, QWidget* parent = nullptr);
    ~AiResultView() override;

    QString answer() const { return answer_; }
    QString thinking() const { return thinking_; }
    QString title() const;
    // The action buttons shown, by label, in order.
    QStringList buttonLabels() const;
    GeneralButton* button(const QString& label) const;
    // The panel of the open append or replace drop-down; its entries are
    // named after their texts. Null while none is open.
    QWidget* openApplyMenuPanel() const;
    bool hasDropDownArrow() const;
    QScrollArea* answerScrollArea() const { return answerScroll_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void rebuild(const Node& node);
    QWidget* buildHeader(const Json& attributes);
    QWidget* buildFailure(const Json& attributes);
    QWidget* buildActions(const Json& attributes);
    GeneralButton* addButton(QWidget* row, const QString& label, const QString& tooltip, QWidget* icon,
                             std::function<void()> onPressed, bool arrow = false);
    QWidget* buildApplyMenu(AiApplyMode mode);
    void apply(AiApplyMode mode, bool withReasoning);
    void scrollToEndLater();

    QString nodeId_;
    Params params_;
    std::weak_ptr<EditorState> editor_;
    QString answer_;
    QString thinking_;
    bool processing_ = false;
    bool replaceOffered_ = false;
    QWidget* content_ = nullptr;
    QScrollArea* answerScroll_ = nullptr;
    std::vector<GeneralButton*> buttons_;
    Popover* appendPopover_ = nullptr;
    Popover* replacePopover_ = nullptr;
    std::unique_ptr<PopoverHandle> appendHandle_;
    std::unique_ptr<PopoverHandle> replaceHandle_;
    std::optional<AiApplyMode> openMode_;
    Subscription changes_;
    std::unique_ptr<ClockAnimation> scrollAnimation_;
    int scrollFrom_ = 0;
    TimerHandle scrollLater_;
};

} // namespace mofan
