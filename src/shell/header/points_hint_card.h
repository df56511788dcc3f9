#pragma once
// The explanation under the points balance: a raised card with the balance,
// a reload button and a line on what points are for, and a small arrow
// pointing up at the balance. A tap on it (but on the reload button) closes
// it, and so does the pointer leaving the card.
#include "kit/theme/spacing_steps.h"

#include <QWidget>

#include <functional>

class QAbstractButton;
class QGraphicsDropShadowEffect;

namespace mofan {

class CustomPaintView;
class GeneralText;
class SvgIcon;

class PointsHintCard : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kCardSize{240, 120};
    static constexpr QSize kArrowSize{12, 6};
    // The card's left edge from the balance's left edge; the arrow's.
    static constexpr int kCardLeft = -178;
    static constexpr int kArrowLeft = 20;
    // Below the balance: the arrow's top, the card's top.
    static constexpr int kArrowGap = spaceStep::kXsMinus;
    static constexpr int kCardGap = spaceStep::kSm;
    // Room around the card for its shadow.
    static constexpr int kShadowRoom = 8;

    inline static const QString kExplanation = QStringLiteral("当前可用的积分数量，使用 AI 功能时会消耗积分~");

    struct Actions {
        std::function<void()> reload;
        std::function<void()> close;
    };

    explicit PointsHintCard(Actions actions, QWidget* parent = nullptr);

    // Where the panel lies relative to the balance's top-left corner, for a
    // balance `balanceHeight` high, and its size.
    static QPoint offsetBelow(int balanceHeight);
    static QSize panelSize();

    void setBalance(double balance);
    QString shownBalance() const;
    QWidget* card() const { return card_; }
    QWidget* arrow() const;
    QAbstractButton* reloadButton() const { return reload_; }
    GeneralText* explanation() const { return explanation_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyColors();

    Actions actions_;
    QWidget* card_ = nullptr;
    CustomPaintView* arrow_ = nullptr;
    SvgIcon* icon_ = nullptr;
    GeneralText* number_ = nullptr;
    QAbstractButton* reload_ = nullptr;
    SvgIcon* reloadIcon_ = nullptr;
    GeneralText* explanation_ = nullptr;
    QGraphicsDropShadowEffect* shadow_ = nullptr;
};

} // namespace mofan
