#pragma once
// The shared button: measures from its ButtonSize, colours from its
// ButtonType (or the caller's colours), an optional icon before the label,
// and a loading state that shows a spinner, dims the colours to 40 %, shows
// the forbidden cursor and ignores clicks. A disabled button is dimmed the
// same way, without the spinner, under the plain pointer.
#include "kit/buttons/button_shape.h"
#include "kit/buttons/button_size.h"
#include "kit/buttons/button_type.h"

#include <QAbstractButton>
#include <QPointer>
#include <functional>
#include <optional>

class QHBoxLayout;

namespace mofan {

class GeneralText;
class LoadingSpinner;

class GeneralButton : public QAbstractButton {
    Q_OBJECT
public:
    struct Params {
        ButtonSize size = ButtonSize::medium;
        ButtonType type = ButtonType::primary;
        std::function<void()> onPressed {};
        QString text {};
        QWidget* label = nullptr; // shown instead of the text
        QWidget* icon = nullptr;  // shown before the label
        bool loading = false;
        std::optional<int> width {};
        std::optional<int> height {};
        QColor backgroundColor {};
        QColor textColor {};
        QColor borderColor {};
        std::optional<ButtonShape> shape {};
        QColor overlayColor {};
        Qt::Alignment alignment = Qt::AlignCenter;
        Qt::Alignment mainAxisAlignment = Qt::AlignHCenter;
        bool mainAxisSizeMin = true;
        std::optional<int> gap {};
    };

    explicit GeneralButton(Params params, QWidget* parent = nullptr);
    ~GeneralButton() override;

    const Params& params() const { return params_; }
    void setLoading(bool loading);
    bool isLoading() const { return params_.loading; }
    void setButtonText(const QString& text);
    // The label's colour from now on (the type's own when invalid).
    void setTextColor(const QColor& color);
    // The outline's colour from now on (the type's own when invalid).
    void setBorderColor(const QColor& color);

    // Colours as drawn now (after the loading dimming).
    QColor resolvedBackground() const;
    QColor resolvedForeground() const;
    ButtonShape resolvedShape() const;

    // The visible pieces of the content row.
    LoadingSpinner* spinner() const { return spinner_; }
    GeneralText* labelText() const { return labelText_; }
    // Space between the leading element and the label (0 when either is missing).
    int currentGap() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void rebuild();
    void restyle();
    bool isDimmed() const;
    QColor typeBackground() const;
    QColor typeForeground() const;

    Params params_;
    ButtonMetrics metrics_;
    QWidget* row_ = nullptr;
    QHBoxLayout* rowLayout_ = nullptr;
    QHBoxLayout* outer_ = nullptr;
    LoadingSpinner* spinner_ = nullptr;
    GeneralText* labelText_ = nullptr;
    QWidget* gapBox_ = nullptr;
    bool hovered_ = false;
};

} // namespace mofan
