#pragma once
// The right side of the members tab: a placeholder while no member is
// selected, else the member's card above its capability centre. A member of
// another virtual human brings the card area back to its top and the centre
// replaces its holders; another copy of the same member draws a new card only.
#include "studio/models/studio_records.h"
#include "studio/state/studio_makers.h"

#include <QWidget>

#include <functional>
#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace mofan {

class CapabilityManagementCenter;
class MemberInfoCard;

class MemberDetailPane : public QWidget {
    Q_OBJECT
public:
    struct Params {
        std::optional<AIStudioMember> member {};
        AIStudio studio {};
        std::function<void()> onMembersUpdated {};
        // The capability centre's holders.
        StudioMakers makers {};
    };

    explicit MemberDetailPane(Params params, QWidget* parent = nullptr);
    ~MemberDetailPane() override;

    void setMember(std::optional<AIStudioMember> member, AIStudio studio);

    bool showsPlaceholder() const { return placeholder_ && placeholder_->isVisibleTo(this); }
    MemberInfoCard* card() const { return card_; }
    CapabilityManagementCenter* centre() const { return centre_; }
    QScrollArea* cardArea() const { return cardArea_; }
    QWidget* placeholder() const { return placeholder_; }

private:
    void showMember();
    void rebuildCard();
    void sizeCardArea();

    Params params_;
    QVBoxLayout* column_ = nullptr;
    QWidget* placeholder_ = nullptr;
    QScrollArea* paneArea_ = nullptr;
    QScrollArea* cardArea_ = nullptr;
    QWidget* cardHolder_ = nullptr;
    MemberInfoCard* card_ = nullptr;
    QWidget* centreHolder_ = nullptr;
    CapabilityManagementCenter* centre_ = nullptr;
};

} // namespace mofan
