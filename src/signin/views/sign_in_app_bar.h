#pragma once
// The transparent bar above both sign-in forms: 90 pixels high, its only
// control the button that switches to the other form, 20 pixels from the
// right edge.
#include <QWidget>
#include <functional>

class QToolButton;

namespace mofan {

class SignInAppBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 90;
    static constexpr const char* kSwitchText = "切换登录方式";
    static constexpr const char* kSwitchIcon = "assets/icons/16x/reload.svg";

    explicit SignInAppBar(std::function<void()> switchForm, QWidget* parent = nullptr);

    QToolButton* switchButton() const { return switch_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void showSwitchIcon();

    QToolButton* switch_;
};

} // namespace mofan
