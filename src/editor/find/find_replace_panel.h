#pragma once
// The find and replace panel over the editor's top right corner. The find
// row: the toggle of the replace row, the find field (every change searches;
// emptying it keeps the last result; Enter goes to the next match), the
// counter ("3 of 12"), the case button, previous, next and close. The
// replace row, hidden at first: the replace field (Enter goes to the next
// match without replacing), replace and replace all.
#include "core/clock/timer_handle.h"
#include "editor/find/document_search_service.h"

#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;

namespace mofan {

class Clock;
class EditorState;
class FindTextField;
class FocusNode;
class TooltipIconButton;

class FindReplacePanel : public QWidget {
    Q_OBJECT

public:
    // After Enter in a field, the focus goes back to it this much later.
    static constexpr qint64 kRefocusDelayMs = 50;

    // The state outlives the panel; `onDismiss` closes it.
    FindReplacePanel(EditorState& state, std::function<void()> onDismiss, QWidget* parent = nullptr);
    FindReplacePanel(EditorState& state, std::function<void()> onDismiss, Clock& clock, QWidget* parent = nullptr);
    ~FindReplacePanel() override;

    DocumentSearchService& search() { return search_; }
    bool replaceShown() const { return replaceShown_; }
    QString counterText() const;

    QLineEdit* findField() const;
    QLineEdit* replaceField() const;
    FocusNode* findFocus() const;
    FocusNode* replaceFocus() const;
    QWidget* replaceRow() const { return replaceRow_; }
    TooltipIconButton* toggleButton() const { return toggle_; }
    TooltipIconButton* caseButton() const { return case_; }
    TooltipIconButton* previousButton() const { return previous_; }
    TooltipIconButton* nextButton() const { return next_; }
    TooltipIconButton* closeButton() const { return close_; }
    TooltipIconButton* replaceButton() const { return replace_; }
    TooltipIconButton* replaceAllButton() const { return replaceAll_; }

    void setReplaceShown(bool shown);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* buildFindRow();
    QWidget* buildReplaceRow();
    void refocusLater(FocusNode* node);
    void refreshCounter();

    Clock& clock_;
    DocumentSearchService search_;
    std::function<void()> onDismiss_;
    Subscription searchChanges_;
    TimerHandle refocus_;
    bool replaceShown_ = false;
    bool focusedOnce_ = false;

    QWidget* replaceRow_ = nullptr;
    FindTextField* find_ = nullptr;
    FindTextField* replaceText_ = nullptr;
    QLabel* counter_ = nullptr;
    QWidget* toggleHidden_ = nullptr;
    QWidget* toggleShown_ = nullptr;
    TooltipIconButton* toggle_ = nullptr;
    TooltipIconButton* case_ = nullptr;
    TooltipIconButton* previous_ = nullptr;
    TooltipIconButton* next_ = nullptr;
    TooltipIconButton* close_ = nullptr;
    TooltipIconButton* replace_ = nullptr;
    TooltipIconButton* replaceAll_ = nullptr;
};

} // namespace mofan
