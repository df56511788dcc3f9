#pragma once
// A tooltip for a child view: it appears after the pointer has rested on the
// child for 300 ms, below the child (or above), and a click dismisses it. An
// empty message shows nothing.
#include "core/clock/timer_handle.h"

#include <QPointer>
#include <QWidget>

class QLabel;

namespace mofan {

class HoverTooltip : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kWaitMs = 300;

    HoverTooltip(const QString& message, QWidget* child, bool below = true, bool richText = false,
                 QWidget* parent = nullptr);
    ~HoverTooltip() override;

    QString message() const { return message_; }
    // A new message; a shown bubble shows it at once (an empty one hides it).
    void setMessage(const QString& message);
    // The bubble as shown now, or nullptr.
    QLabel* bubble() const;
    bool isTooltipShown() const { return bubble() != nullptr; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showBubble();
    void hideBubble();
    void watchTree(QWidget* widget);

    QString message_;
    bool below_;
    bool richText_;
    TimerHandle wait_;
    QPointer<QWidget> entry_;
    QPointer<QLabel> label_;
};

} // namespace mofan
