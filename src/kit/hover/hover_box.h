#pragma once
// A highlight behind any content while the pointer is over it or while the
// caller says it is selected. Content is a fixed child or is built anew from
// the hovered flag.
#include "kit/hover/hover_style.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QVBoxLayout;

namespace mofan {

class HoverBox : public QWidget {
    Q_OBJECT
public:
    struct Params {
        std::optional<HoverStyle> style {};
        QWidget* child = nullptr;
        std::function<QWidget*(bool hovered)> builder {}; // used when there is no child
        std::function<bool()> isSelected {};
        Qt::CursorShape cursor = Qt::ArrowCursor;
        bool resetHoverOnUpdate = false;
    };

    explicit HoverBox(Params params, QWidget* parent = nullptr);

    bool isHovered() const { return hovered_; }
    bool isHighlighted() const;
    QWidget* content() const { return content_; }
    HoverStyle resolvedStyle() const;

    // The owner changed what the box shows (selection, style); with
    // resetHoverOnUpdate the hover is forgotten.
    void rebuild();
    void setStyle(std::optional<HoverStyle> style);
    void setIsSelected(std::function<bool()> isSelected);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setHovered(bool hovered);
    void refresh();

    Params params_;
    bool hovered_ = false;
    QVBoxLayout* layout_ = nullptr;
    QPointer<QWidget> content_;
};

} // namespace mofan
