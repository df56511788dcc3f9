#pragma once
// A small round clear button (18 x 18, a 14 px cross in the hint colour)
// whose background shows only while the pointer is over it.
#include <QAbstractButton>
#include <functional>

namespace mofan {

class SvgIcon;

class HoverClearBadge : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kSize = 18;

    explicit HoverClearBadge(std::function<void()> onTap, QWidget* parent = nullptr);

    bool isHovered() const { return underMouse(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyTheme();

    SvgIcon* icon_ = nullptr;
};

} // namespace mofan
