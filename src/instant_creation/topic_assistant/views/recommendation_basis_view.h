#pragma once
// What a topic request is based on, as one wrapping row of chips: the
// creation choices (no way to remove them), the extra requirements of the
// shared creation input (each with a close mark that removes it), and at the
// end "更多要求", which turns into a small input for one more requirement.
// Enter or the check mark adds the trimmed text (an empty or listed one is
// not added) and ends the editing; losing the focus does not end it. The
// input and what is typed in it survive updates of the chips.
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include "core/clock/timer_handle.h"

#include <memory>

namespace mofan {

class AppTextField;
class CreationInputController;
class FocusNode;
class GeneralButton;
class TapArea;
class TextController;
class WrapLayout;

class RecommendationBasisView : public QWidget {
    Q_OBJECT
public:
    static inline const QString kMoreRequirements = QStringLiteral("更多要求");
    static inline const QString kInputHint = QStringLiteral("输入额外要求...");
    static inline const QString kConfirmTooltip = QStringLiteral("确认添加");
    static constexpr int kRequirementMaxLength = 100;
    static constexpr int kInputMaxWidth = 200;
    static constexpr int kInputHeight = 32;
    static constexpr qint64 kFocusDelayMs = 50;
    static constexpr int kItemSpacing = 8;
    static constexpr int kLineSpacing = 10;

    RecommendationBasisView(QStringList labels, std::shared_ptr<CreationInputController> controller,
                            QWidget* parent = nullptr);
    ~RecommendationBasisView() override;

    // New labels; the requirements are read from the controller again.
    void setLabels(const QStringList& labels);
    // The requirements changed.
    void refresh();

    bool isEditing() const { return editing_; }
    void startEditing();
    // Adds what is typed (trimmed, when not empty) and ends the editing.
    void submit();

    // The chips' texts in order: labels, then requirements.
    QStringList chipTexts() const;
    // The close mark of a requirement's chip; null when it has none.
    TapArea* removeMark(const QString& requirement) const;
    TapArea* moreButton() const { return moreButton_; }
    AppTextField* input() const { return input_; }
    GeneralButton* confirmButton() const { return confirm_; }

private:
    void rebuildChips();
    void showEditing(bool editing);

    QStringList labels_;
    std::shared_ptr<CreationInputController> controller_;
    bool editing_ = false;
    WrapLayout* row_ = nullptr;
    QList<QPointer<QWidget>> chips_;
    TapArea* moreButton_ = nullptr;
    QWidget* editor_ = nullptr;
    TextController* text_ = nullptr;
    FocusNode* focus_ = nullptr;
    AppTextField* input_ = nullptr;
    GeneralButton* confirm_ = nullptr;
    TimerHandle focusTimer_;
};

// The chips a request is based on, in this order and each when present and
// not empty: virtual human, platform, domain, sub-domain, track.
QStringList topicBasisLabels(const CreationInputController& controller);

} // namespace mofan
