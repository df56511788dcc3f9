#pragma once
// The user agreement and privacy policy shipped with the app
// ("assets/yinsi.html"), shown in a dialog on white: the page as rich text,
// justified, in a scrollable area 500 pixels high, and one button "关闭".
#include <QDialog>

class QPushButton;
class QTextBrowser;

namespace mofan {

class PrivacyPolicyDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kAssetPath = "assets/yinsi.html";
    static constexpr int kTextHeight = 500;
    static constexpr int kWidth = 560;

    explicit PrivacyPolicyDialog(QWidget* parent = nullptr);

    QTextBrowser* textView() const { return text_; }
    QPushButton* closeButton() const { return close_; }

private:
    QTextBrowser* text_ = nullptr;
    QPushButton* close_ = nullptr;
};

// Opens the dialog over the window of `context` without blocking; it deletes
// itself when closed.
PrivacyPolicyDialog* showPrivacyPolicy(QWidget* context);

} // namespace mofan
