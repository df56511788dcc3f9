#pragma once
// The detail view of one virtual human in the manager page's detail pane:
// its avatar, headline and profile section by section, its memory documents
// when it is one of the user's own, and the buttons to edit or delete it. A
// built-in persona is shown read-only. The page builds a fresh one whenever
// the selected position changes, with its list (which deletes) and what the
// memory section is made with; onEdit switches the page to the edit form.
#include "virtual_humans/models/virtual_human.h"
#include "virtual_humans/views/memory_screen_parts.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace mofan {

class GeneralButton;
class LottieView;
class MemoryDocumentsPage;
class ProfileSectionCard;
class VirtualHumanListBloc;

class VirtualHumanDetailView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kAvatarSize = 120;

    VirtualHumanDetailView(VirtualHuman human, std::shared_ptr<VirtualHumanListBloc> list, MemoryScreenParts memory,
                           std::function<void()> onEdit, QWidget* parent = nullptr);

    const VirtualHuman& virtualHuman() const { return human_; }
    void edit() const;

    // What the user sees; nullptr for what is not shown.
    const QList<ProfileSectionCard*>& sections() const { return sections_; }
    LottieView* avatar() const { return avatar_; }
    MemoryDocumentsPage* memorySection() const { return memory_; }
    GeneralButton* editButton() const { return edit_; }
    GeneralButton* deleteButton() const { return delete_; }

private:
    QWidget* buildBasicInfo();
    QWidget* buildKeyEvents();
    QWidget* buildFuturePlans();
    QWidget* buildExtraAttributes();
    QWidget* buildActions();
    void addSection(const QString& title, QWidget* content);

    VirtualHuman human_;
    // The page's, which owns it.
    std::weak_ptr<VirtualHumanListBloc> list_;
    std::function<void()> onEdit_;
    QWidget* column_ = nullptr;
    QList<ProfileSectionCard*> sections_;
    LottieView* avatar_ = nullptr;
    MemoryDocumentsPage* memory_ = nullptr;
    GeneralButton* edit_ = nullptr;
    GeneralButton* delete_ = nullptr;
};

} // namespace mofan
