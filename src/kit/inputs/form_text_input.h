#pragma once
// The 48 px outlined input of the sign-in and sign-up forms: an error line
// under it (its appearance animates the height over 400 ms) and, for a
// secret, a show/hide toggle while the field holds text.
#include "kit/theme/text_style.h"

#include <QIcon>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QToolButton;

namespace mofan {

class ClockAnimation;
class InputDecorator;

class FormTextInput : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFieldHeight = 48;
    static constexpr int kToggleSize = 16;
    static constexpr const char* kDefaultShowIcon = "assets/icons/24x/show.svg";
    static constexpr const char* kDefaultHideIcon = "assets/icons/24x/hide.svg";

    struct Params {
        QString hint {};
        bool obscurable = false;
        // A secret's toggle; left empty, the eye icons of the assets.
        QIcon showIcon {};
        QIcon hideIcon {};
        QColor borderColor {};
        QString errorText {};
        std::optional<TextStyle> textStyle {};
        std::function<void(const QString&)> onChanged {};
    };

    explicit FormTextInput(Params params, QWidget* parent = nullptr);
    ~FormTextInput() override;

    void setErrorText(const QString& text);
    QString errorText() const { return params_.errorText; }
    QString text() const { return text_; }
    bool isHidden() const { return hidden_; }

    QLineEdit* field() const { return field_; }
    InputDecorator* decorator() const { return decorator_; }
    // The toggle of a secret; nullptr for other inputs.
    QToolButton* toggle() const { return toggle_; }
    QLabel* errorLine() const { return errorLine_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void onEdited(const QString& text);
    void refresh();
    void applyDecoration();
    void layoutChildren();
    int errorLineHeight() const;

    Params params_;
    bool hidden_ = false;
    QString text_;
    InputDecorator* decorator_ = nullptr;
    QLineEdit* field_ = nullptr;
    QToolButton* toggle_ = nullptr;
    QWidget* emptyBox_ = nullptr;
    QLabel* errorLine_ = nullptr;
    std::unique_ptr<ClockAnimation> heightAnimation_;
    double shownErrorHeight_ = 0; // height the error line takes now
    double fromHeight_ = 0;
    double toHeight_ = 0;
};

} // namespace mofan
