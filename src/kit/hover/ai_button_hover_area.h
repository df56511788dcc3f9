#pragma once
// The hover tracking inside the AI buttons of the editor's toolbars: the
// content is built anew from the hovered flag (false at first) whenever the
// pointer comes over the area or leaves it, so the button draws its hover
// background from the flag. The area leaves the cursor shape to the region
// around it. The fixed toolbar's area also taps; the floating toolbar's
// leaves the tap to its button.
#include "kit/hover/tap_area.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace mofan {

class FloatingAiButtonHoverArea : public QWidget {
    Q_OBJECT
public:
    // Builds the content as a child of the given parent.
    using Builder = std::function<QWidget*(QWidget* parent, bool hovered)>;

    explicit FloatingAiButtonHoverArea(Builder builder, QWidget* parent = nullptr);

    bool isHovered() const { return hovered_; }
    QWidget* content() const { return content_; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void setHovered(bool hovered);
    void rebuild();

    Builder builder_;
    bool hovered_ = false;
    QVBoxLayout* layout_ = nullptr;
    QPointer<QWidget> content_;
};

// The same hover tracking inside a tap detector that runs onTap.
class ToolbarAiButtonHoverArea : public TapArea {
    Q_OBJECT
public:
    ToolbarAiButtonHoverArea(FloatingAiButtonHoverArea::Builder builder, std::function<void()> onTap,
                             QWidget* parent = nullptr);

    bool isHovered() const;
    QWidget* content() const;

private:
    FloatingAiButtonHoverArea* hover_ = nullptr;
};

} // namespace mofan
