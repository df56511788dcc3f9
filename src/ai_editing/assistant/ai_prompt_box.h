#pragma once
// The prompt row of an AI assistant block waiting for input: the scenario
// tag on its operation's gradient, a one-line field of at most 1000 UTF-16
// units with its hint, the counter and the send button. Enter or the
// button sends a prompt that is not empty; Backspace or Delete in the empty
// field takes the tag away.
#include "ai_editing/assistant/ai_operation_type.h"

#include <QString>
#include <QWidget>

#include <functional>

class QLineEdit;

namespace mofan {

class AiPromptTag;
class AiSendButton;
class GeneralText;

class AiPromptBox : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxLength = 1000;
    static inline const QString kWriteHint = QStringLiteral("AI帮我写什么");
    static inline const QString kDocumentHint = QStringLiteral("基于全文告诉AI如何处理");
    static inline const QString kSelectionHint = QStringLiteral("选择下列场景或告诉AI如何编辑");

    struct Params {
        // Given the prompt when it is not empty.
        std::function<void(const QString&)> onSubmit;
        std::function<void()> onRemoveTag;
        // The field took the keyboard focus.
        std::function<void()> onFocused;
    };

    explicit AiPromptBox(Params params, QWidget* parent = nullptr);

    // The tag's text on the gradient of `group`; an empty text shows none.
    void setTag(const QString& text, OperationGradientGroup group);
    QString tagText() const;
    bool isTagShown() const;
    OperationGradientGroup tagGroup() const;
    void setHint(const QString& hint);
    QString hint() const;

    QString text() const;
    void clear();
    void focusField();
    // The prompt's length in UTF-16 units (an emoji beyond the basic plane
    // counts 2), as the counter shows it.
    int length() const { return length_; }
    QString counterText() const;
    QLineEdit* field() const { return field_; }
    QWidget* sendButton() const;
    QWidget* tag() const;

    void submit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void edited(const QString& text);
    void applyTheme();

    Params params_;
    AiPromptTag* tag_ = nullptr;
    QLineEdit* field_ = nullptr;
    GeneralText* counter_ = nullptr;
    AiSendButton* send_ = nullptr;
    QString accepted_;
    int length_ = 0;
};

// The hint of the prompt field: "AI帮我写什么" for an operation that waits
// for a prompt, else by scenario. An absent or unknown operation counts as
// continueWriting.
QString aiPromptHint(const QString& operationType, AINodeScenario scenario);

} // namespace mofan
