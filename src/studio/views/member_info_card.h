#pragma once
// The header card of a member's details ("成员概览"): the member's picture
// (or the placeholder) with its status dot, nickname and status chip, role,
// join time and capability count, beside the picture or, in a narrow pane,
// under it. Also the capability count chip alone, with its three states the
// member rows share, the status chip the removal question shows too, and the
// join-time text.
#include "studio/models/studio_records.h"

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QWidget>

#include <functional>

class QBoxLayout;

namespace mofan {

class GeneralText;
struct StudioPalette;

// The calendar days from t to today where the user is:
// "今天 HH:mm", "昨天 HH:mm", "n天前" below a week, else "yyyy/MM/dd", in
// local time. A time in the future reads as today.
QString formatMemberJoinTime(const QDateTime& t);

// No capabilities, some but none mounted, or some mounted.
enum class CapabilityCountState { none, unmounted, mounted };
CapabilityCountState capabilityCountState(std::int64_t total, std::int64_t mounted);
// "2/5 个能力", or "0/0 个能力" without capabilities.
QString capabilityCountText(std::int64_t total, std::int64_t mounted);
QColor capabilityCountColour(CapabilityCountState state, const StudioPalette& colours);

// The member's capability count: bolt and count in the count state's colour on
// its tint, and the mounted share as a bar. Its own class, not a TintedChip,
// for the bar; the pill is the kit's (paintTintedChip).
class MemberCapabilityChip : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBarWidth = 40;
    static constexpr int kBarHeight = 3;

    explicit MemberCapabilityChip(const AIStudioMember& member, QWidget* parent = nullptr);

    QString text() const;
    CapabilityCountState countState() const { return state_; }
    QColor colour() const;
    bool hasBar() const { return total_ > 0; }
    // The filled share of the bar.
    double barShare() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void restyle();

    std::int64_t total_;
    std::int64_t mounted_;
    CapabilityCountState state_;
    GeneralText* label_ = nullptr;
    QWidget* icon_ = nullptr;
};

// The member's status: dot and label in the status colour on its tint. Its
// own class, not a TintedChip, for the dot before the label; the pill is the
// kit's (paintTintedChip).
class MemberStatusChip : public QWidget {
    Q_OBJECT
public:
    MemberStatusChip(AIStudioMemberStatus status, QWidget* parent = nullptr);
    QString label() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AIStudioMemberStatus status_;
};

// The picture: the virtual human's picture cover-fitted, else the accent
// gradient with a person icon; the status dot at its lower right.
class MemberPictureTile : public QWidget {
    Q_OBJECT
public:
    MemberPictureTile(const AIStudioMember& member, int size, double radius, QWidget* parent = nullptr);
    bool showsPlaceholder() const { return picture_.isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AIStudioMemberStatus status_;
    int size_;
    double radius_;
    QImage picture_;
    QPixmap glyph_;
};

class MemberInfoCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPictureSize = 100;

    // `onChanged` is the pane's: it runs when the card changed the member.
    explicit MemberInfoCard(AIStudioMember member, std::function<void()> onChanged = {}, QWidget* parent = nullptr);

    const AIStudioMember& member() const { return member_; }
    QString nameText() const;
    QString roleText() const;
    QString joinText() const;
    MemberPictureTile* picture() const { return picture_; }
    MemberCapabilityChip* capabilityChip() const { return chip_; }
    // The facts stand under the picture rather than beside it (the card
    // does so by itself when it gets narrow).
    bool isStacked() const;
    void setStacked(bool stacked);

Q_SIGNALS:
    // The card's height changed with its stacking.
    void stackingChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    AIStudioMember member_;
    QBoxLayout* body_ = nullptr;
    std::function<void()> onChanged_;
    GeneralText* name_ = nullptr;
    GeneralText* role_ = nullptr;
    GeneralText* join_ = nullptr;
    MemberPictureTile* picture_ = nullptr;
    MemberCapabilityChip* chip_ = nullptr;
};

} // namespace mofan
