#pragma once
// The chosen virtual human on the creation input card: its avatar animation
// on a 48 px round plate, always playing, in a ring 1 px wide (2 px under
// the pointer), and at the lower right a small badge that turns while topics
// are being asked for and shows an icon otherwise. A tap opens or closes the
// topic assistant. Above it, for a while, the hint bubble that says so.
#include "kit/hover/tap_area.h"

#include <QString>

namespace mofan {

class LoadingSpinner;
class LottieView;
class SvgIcon;

class CreationInputAvatar : public TapArea {
    Q_OBJECT
public:
    static constexpr int kSize = 48;
    static constexpr int kBadgeSize = 18;

    explicit CreationInputAvatar(std::function<void()> onTap, QWidget* parent = nullptr);

    // The animation asset of the virtual human.
    void setAnimation(const QString& asset);
    void setLoading(bool loading);
    bool showsSpinner() const;
    double ringWidth() const;
    LottieView* animation() const { return animation_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    LottieView* animation_ = nullptr;
    QWidget* badge_ = nullptr;
    LoadingSpinner* spinner_ = nullptr;
    SvgIcon* badgeIcon_ = nullptr;
    QString asset_;
};

// What the hint above the avatar says: "试试点我获取推荐话题" on a bubble 160 px
// wide whose pointer shows down to the avatar's centre (the bubble starts at
// the avatar's left edge, so it stays inside the card's column), and the tag
// "基于当前领域".
class TopicHintBubble : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 160;
    static constexpr int kPointerHeight = 6;
    static inline const QString kHint = QStringLiteral("试试点我获取推荐话题");
    static inline const QString kTag = QStringLiteral("基于当前领域");

    explicit TopicHintBubble(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace mofan
