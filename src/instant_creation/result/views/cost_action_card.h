#pragma once
// The card of one AI action in the result page's side panel, 292 × 44 in a
// dashed rounded frame: an optional icon, an optional tag, the title (a
// small spinner in its place while the action runs), and at the right the
// points it costs ("5 积分") when the card shows them. The pointer lays a
// light shade over it, a press dims its fill; both change over 200 ms.
//
// A tap runs the action and awaits it; until it ends the card is busy and
// takes no further tap (the arrow pointer then). Once it ends, or throws,
// the card takes taps again if it is still shown; an error goes on to the
// caller's error handling (the uncaught-error hook of a tap).
#include "kit/theme/spacing_steps.h"
#include "kit/theme/type_steps.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class QLabel;

namespace mofan {

class ClockAnimation;
class LoadingSpinner;

class CostActionCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 292;
    static constexpr int kHeight = 44;
    static constexpr int kRadius = 8;
    static constexpr int kPadding = spaceStep::kMd;
    static constexpr int kGap = spaceStep::kSm;
    static constexpr int kTitleSize = typeStep::kSubtitle;
    static constexpr int kTagSize = typeStep::kCaptionSmall;
    static constexpr int kCostSize = typeStep::kBodySmall;
    static constexpr int kCostIconSize = 16;
    static constexpr int kSpinnerSize = 16;
    static constexpr qint64 kAnimationMs = 200;
    static constexpr double kPressedOpacity = 0.8;
    static inline const QString kCostText = QStringLiteral("5 积分");
    static inline const QString kCostIcon = QStringLiteral("assets/icons/24x/ai_icon.svg");

    struct Params {
        QString tag {};
        QString title {};
        std::function<QCoro::Task<>()> onTap {};
        bool showCost = false;
        QWidget* icon = nullptr; // owned by the card
        QColor titleColor {};
    };

    explicit CostActionCard(Params params, QWidget* parent = nullptr);
    ~CostActionCard() override;

    bool isHovered() const { return hovered_; }
    bool isPressed() const { return pressed_; }
    bool isBusy() const { return busy_; }
    bool isTapEnabled() const { return enabled_; }

    QString title() const { return params_.title; }
    // The cost label while shown, else nullptr.
    QLabel* costLabel() const { return cost_; }
    QLabel* tagLabel() const { return tag_; }
    LoadingSpinner* spinner() const { return spinner_; }

    // What a tap does: nothing unless taps are taken and there is an action;
    // otherwise the action, awaited, with the card busy meanwhile. Its error
    // is thrown on after the flags are restored.
    static QCoro::Task<> runTap(QPointer<CostActionCard> card);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setBusy(bool busy);
    void animate(ClockAnimation& animation, bool on);

    Params params_;
    bool hovered_ = false;
    bool pressed_ = false;
    bool busy_ = false;
    bool enabled_ = true;
    QLabel* title_ = nullptr;
    QLabel* tag_ = nullptr;
    QLabel* cost_ = nullptr;
    LoadingSpinner* spinner_ = nullptr;
    std::unique_ptr<ClockAnimation> hoverShade_;
    std::unique_ptr<ClockAnimation> pressDim_;
};

} // namespace mofan
