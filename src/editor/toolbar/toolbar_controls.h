#pragma once
// The controls of the editor's fixed toolbar: a 28 x 28 icon button with 4
// around it (its icon in the disabled colour while it cannot be pressed,
// else in the primary colour while active, else in the theme's icon colour;
// its label as the tooltip), the AI buttons "AI改文" and "AI生图", and the
// separator (1 x 20 in the divider colour, 3 on each side, 4 above and below).
#include <QColor>
#include <QWidget>

#include <functional>

class QAbstractButton;

namespace mofan {

class HoverTooltip;
class SvgIcon;
class ToolbarAiButtonHoverArea;

class ToolbarIconButton : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBox = 28;
    static constexpr int kSpacing = 4;

    struct Params {
        // An icon of the editor's icon set, drawn 20 x 20; without it the
        // Material glyph, drawn 16 x 16.
        QString iconName {};
        int glyph = 0;
        QString label {};
        std::function<void()> onPressed {};
    };

    explicit ToolbarIconButton(Params params, QWidget* parent = nullptr);

    // What the selection makes of the button: shown active, can be pressed.
    void setState(bool active, bool enabled);
    bool isActive() const { return active_; }
    bool isPressable() const { return enabled_; }
    void setLabel(const QString& label);
    QString label() const { return params_.label; }
    void setGlyph(int glyph);
    int glyph() const { return params_.glyph; }
    HoverTooltip* tooltip() const { return tooltip_; }
    QAbstractButton* button() const { return button_; }
    QColor iconColor() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void makeIcon();
    void applyColors();

    Params params_;
    bool active_ = false;
    bool enabled_ = true;
    HoverTooltip* tooltip_ = nullptr;
    QAbstractButton* button_ = nullptr;
    SvgIcon* icon_ = nullptr;
};

// "AI改文" or "AI生图": the AI face inside the hover area that taps.
class ToolbarAiButton : public QWidget {
    Q_OBJECT
public:
    ToolbarAiButton(QString label, QString iconAsset, std::function<void()> onPressed, QWidget* parent = nullptr);

    QString label() const { return label_; }
    ToolbarAiButtonHoverArea* area() const { return area_; }

private:
    QString label_;
    ToolbarAiButtonHoverArea* area_ = nullptr;
};

class ToolbarSeparator : public QWidget {
    Q_OBJECT
public:
    explicit ToolbarSeparator(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
};

} // namespace mofan
