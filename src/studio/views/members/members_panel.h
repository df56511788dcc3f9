#pragma once
// The members tab of a studio: at the left (280 px) the header, the member
// list, the search field and "添加成员"; at the right the selected member's
// detail pane. The members load after the first frame unless the page's
// AIStudioCubit already holds them for this studio; onMembersUpdated always
// loads them again. The selection follows the newest copy of its member.
#include "studio/models/studio_records.h"
#include "studio/state/studio_makers.h"

#include "records/broadcast.h"

#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace mofan {

class AIStudioCubit;
class AppTextField;
class ClockAnimation;
class GeneralButton;
class GeneralText;
class MemberDetailPane;
class MemberListView;

// The animation set a panel owns: five controllers (250, 150, 400, 150 and
// 800 ms, the last repeating from the start) and two keyed maps, all
// released with the set.
class PanelAnimations {
public:
    PanelAnimations();
    ~PanelAnimations();
    PanelAnimations(const PanelAnimations&) = delete;
    PanelAnimations& operator=(const PanelAnimations&) = delete;

    ClockAnimation& controller(int index) { return *controllers_.at(std::size_t(index)); }
    std::map<QString, std::unique_ptr<ClockAnimation>>& keyed() { return keyed_; }
    std::map<QString, std::function<void()>>& callbacks() { return callbacks_; }
    void dispose();

private:
    std::vector<std::unique_ptr<ClockAnimation>> controllers_;
    std::map<QString, std::unique_ptr<ClockAnimation>> keyed_;
    std::map<QString, std::function<void()>> callbacks_;
};

class MembersPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kListWidth = 280;

    // `makers` go to the detail pane's capability centre.
    MembersPanel(AIStudio studio, std::shared_ptr<AIStudioCubit> cubit, StudioMakers makers, QWidget* parent = nullptr);
    ~MembersPanel() override;

    // Loads the members unless the cubit holds them (or loads, or failed)
    // for this studio; always with force.
    void ensureDataLoaded(bool force = false);
    // The studio as the page's latest load has it (its name after an edit).
    void setStudio(const AIStudio& studio);
    // Loads the members again; the calls of one turn (a change told to the
    // panel by more than one path) share one load.
    void onMembersUpdated();
    void selectMember(const AIStudioMember& member);
    void clearMemberFilters();
    void openAddVirtualHumansDialog();

    const std::optional<AIStudioMember>& selectedMember() const { return selected_; }
    QString searchText() const { return searchText_; }
    MemberListView* list() const { return list_; }
    MemberDetailPane* detail() const { return detail_; }
    AppTextField* searchField() const { return search_; }
    QWidget* searchClear() const { return searchClear_; }
    GeneralButton* addButton() const { return add_; }
    PanelAnimations& animations() { return animations_; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setSearchText(const QString& text);
    void followMembers();

    AIStudio studio_;
    std::shared_ptr<AIStudioCubit> cubit_;
    Subscription subscription_;
    std::optional<AIStudioMember> selected_;
    QString searchText_;
    bool started_ = false;
    bool reloadedThisTurn_ = false;
    PanelAnimations animations_;
    QWidget* listPane_ = nullptr;
    GeneralText* subtitle_ = nullptr;
    MemberListView* list_ = nullptr;
    MemberDetailPane* detail_ = nullptr;
    AppTextField* search_ = nullptr;
    QWidget* searchClear_ = nullptr;
    GeneralButton* add_ = nullptr;
};

} // namespace mofan
