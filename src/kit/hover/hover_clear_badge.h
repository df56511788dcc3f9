#pragma once
// A small round clear button (18 x 18, a 14 px cross in the hint colour)
// whose background shows only while the pointer is over it.
#include <QWidget>
#include <functional>

namespace mofan {

class SvgIcon;

class HoverClearBadge : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSize = 18;

    explicit HoverClearBadge(std::function<void()> onTap, QWidget* parent = nullptr);

    bool isHovered() const { return hovered_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyTheme();

    std::function<void()> onTap_;
    SvgIcon* icon_ = nullptr;
    bool hovered_ = false;
};

} // namespace mofan
