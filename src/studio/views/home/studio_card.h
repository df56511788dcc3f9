#pragma once
// One studio in the home's grid: its letter avatar, name, how long ago it
// changed and its status dot, the description, the members' avatar stack
// with their count and the finished tasks, and a badge per enabled system
// capability. Hovering lightens it and raises its border and shadow
// (200 ms); it comes in with the cards' entrance; a tap runs onTap.
#include "studio/models/studio_records.h"

#include "kit/hover/tap_area.h"

#include <QDateTime>

#include <functional>
#include <memory>

namespace mofan {

class ClockAnimation;
class EntranceAnimation;
class GeneralText;
class MemberAvatarStack;

// "n分钟前" under an hour, "n小时前" under a day, "n天前" under 30 days, else
// month "/" day without leading zeros; whole units of now − t.
QString formatStudioUpdateTime(const QDateTime& t);

class StudioCard : public TapArea {
    Q_OBJECT
public:
    static constexpr qint64 kHoverMs = 200;

    StudioCard(AIStudio studio, std::function<void()> onTap, QWidget* parent = nullptr);
    ~StudioCard() override;

    const AIStudio& studio() const { return studio_; }
    QString timeText() const;
    QString memberCountText() const;
    QString tasksText() const;
    MemberAvatarStack* avatarStack() const { return stack_; }
    // One per enabled entry; an entry without its capability is an empty box.
    QList<QWidget*> capabilityBadges() const { return badges_; }
    EntranceAnimation* entrance() const { return entrance_; }

protected:
    void hoverChanged(bool hovered) override;
    void paintEvent(QPaintEvent* event) override;

private:
    AIStudio studio_;
    GeneralText* time_ = nullptr;
    GeneralText* members_ = nullptr;
    GeneralText* tasks_ = nullptr;
    MemberAvatarStack* stack_ = nullptr;
    QList<QWidget*> badges_;
    EntranceAnimation* entrance_ = nullptr;
    std::unique_ptr<ClockAnimation> hover_;
};

} // namespace mofan
