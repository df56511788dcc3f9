#pragma once
// A studio's members as up to three overlapping round avatars with a badge
// counting the others ("+2", "还有 2 个成员"). Over the stack the avatars
// spread apart (1.0 to 1.2 in 200 ms) and the avatar under the pointer grows
// (1.0 to 1.1 in 150 ms), both on the member cards' curve, and run back when
// the pointer leaves. Each avatar shows its virtual human's picture when we
// ship it, else a person icon, with a dot in the status colour. Scaled
// avatars and the badge reach beyond the stack's own box, so the widget keeps
// overflowMargin() around it (stackWidth() is the box's width).
#include "studio/models/studio_records.h"

#include <QImage>
#include <QPixmap>
#include <QList>
#include <QWidget>

#include <memory>

namespace mofan {

class ClockAnimation;

// The name a member goes by: its nickname, else its virtual human's name,
// else `fallback`.
QString memberDisplayName(const AIStudioMember& member, const QString& fallback = QStringLiteral("Unknown"));
// The member's virtual-human picture, when the text names a picture we ship;
// a null image otherwise.
QImage memberPicture(const AIStudioMember& member);
// The person icon drawn on a see-through picture, for avatars to paint.
QPixmap personGlyph(int size, const QColor& colour, qreal devicePixelRatio);
// The status colour of the widget's theme.
QColor memberStatusColour(AIStudioMemberStatus status, const QWidget* widget);

class MemberHoverAvatar : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kHoverMs = 150;
    static constexpr double kHoverScale = 1.1;

    MemberHoverAvatar(AIStudioMember member, int size, int margin, QWidget* parent = nullptr);
    ~MemberHoverAvatar() override;

    const AIStudioMember& member() const { return member_; }
    bool isHovered() const { return hovered_; }
    double scale() const;
    bool showsPicture() const { return !picture_.isNull(); }
    const ClockAnimation& hoverAnimation() const { return *hover_; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    AIStudioMember member_;
    int size_;
    int margin_;
    QImage picture_;
    QPixmap glyph_;
    bool hovered_ = false;
    std::unique_ptr<ClockAnimation> hover_;
};

class MemberAvatarStack : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxShown = 3;
    static constexpr double kDefaultOverlap = 0.33;
    static constexpr qint64 kSpreadMs = 200;
    static constexpr double kSpread = 1.2;
    static constexpr int kBadgeSize = 20;

    MemberAvatarStack(QList<AIStudioMember> members, int avatarSize = 40, double overlap = kDefaultOverlap,
                      QWidget* parent = nullptr);
    ~MemberAvatarStack() override;

    // (size + (shown - 1) x (1 - overlap) x size) x the hover value.
    double stackWidth() const;
    int overflowMargin() const { return margin_; }
    double hoverValue() const;
    QList<MemberHoverAvatar*> avatars() const { return avatars_; }
    // The "+n" badge, or null when every member is shown.
    QWidget* badge() const { return badge_; }
    QString badgeText() const;
    const ClockAnimation& spreadAnimation() const { return *spread_; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void place();

    QList<AIStudioMember> members_;
    int size_;
    double step_; // the share of a size between two avatars' left edges
    int margin_;
    QList<MemberHoverAvatar*> avatars_;
    QWidget* badge_ = nullptr;
    int rest_ = 0;
    std::unique_ptr<ClockAnimation> spread_;
};

} // namespace mofan
