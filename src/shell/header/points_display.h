#pragma once
// The points balance in the header: the AI icon and the balance without
// decimals, both in deep orange, in a 28-px box that is outlined and lightly
// filled under the pointer. A tap opens or closes the balance's hint card.
#include <QAbstractButton>

#include <functional>

namespace mofan {

class GeneralText;
class SvgIcon;

class PointsDisplay : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kHeight = 28;

    explicit PointsDisplay(std::function<void()> onTap, QWidget* parent = nullptr);

    // Shows the balance rounded to a whole number.
    void setBalance(double balance);
    QString shownText() const;
    bool isHovered() const { return hovered_; }
    // What the box is filled and outlined with now.
    QColor fillColor() const;
    QColor borderColor() const;

    // A balance as the header writes it: no decimals, halves rounded away from 0.
    static QString formatBalance(double balance);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyColors();

    SvgIcon* icon_ = nullptr;
    GeneralText* number_ = nullptr;
    bool hovered_ = false;
};

} // namespace mofan
