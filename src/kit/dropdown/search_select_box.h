#pragma once
// The input box of a SearchSelectField: the text field with its hint, a
// clear badge while something is selected, and an arrow that points up while
// the box has the focus. The focused box has a stronger border and square
// bottom corners, so that it joins the list opened under it.
#include <QWidget>
#include <functional>

namespace mofan {

class AppTextField;
class FocusNode;
class HoverClearBadge;
class SvgIcon;
class TextController;

class SearchSelectBox : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 40;
    static constexpr double kCornerRadius = 6;

    SearchSelectBox(const QString& hint, TextController* controller, FocusNode* focusNode,
                    std::function<void(const QString&)> onEdited, std::function<void()> onClear,
                    QWidget* parent = nullptr);

    void setShowsClear(bool shows);
    bool showsClear() const;
    bool isFocused() const;
    bool arrowPointsUp() const;
    AppTextField* field() const { return field_; }
    HoverClearBadge* clearBadge() const { return clear_; }
    // Repaints after a focus change.
    void refreshFocus();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AppTextField* field_ = nullptr;
    HoverClearBadge* clear_ = nullptr;
    SvgIcon* arrowDown_ = nullptr;
    SvgIcon* arrowUp_ = nullptr;
};

} // namespace mofan
