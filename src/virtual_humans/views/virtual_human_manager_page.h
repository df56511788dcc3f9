#pragma once
// The page of "/ai_virtual_human": the user's virtual humans as a grid of
// cards on the left (two parts of the width) and, on the right (five parts),
// what the selection asks for: the create form (-3), the one-click
// generation view (-4), the detail view of one persona or, while editing, its
// edit form; the hint for -1 and for a position outside the list. While the
// list loads the page shows a spinner, after a failed load the error and
// "Retry", for an empty list "没有可用的虚拟人".
//
// The page makes its bloc's load start by being built, and closes the bloc
// when it goes. Views inside it reach the bloc through VirtualHumanManagerPage::of;
// the detail views' memory sections are made with `memory`.
#include "virtual_humans/state/ai_virtual_human_state.h"
#include "virtual_humans/views/memory_screen_parts.h"

#include "records/broadcast.h"

#include <QWidget>

#include <memory>

class QStackedLayout;

namespace mofan {

class GeneralButton;
class GeneralText;
class VirtualHumanGrid;
class VirtualHumanListBloc;

class VirtualHumanManagerPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kGridStretch = 2;
    static constexpr int kDetailStretch = 5;

    VirtualHumanManagerPage(std::shared_ptr<VirtualHumanListBloc> bloc, MemoryScreenParts memory,
                            QWidget* parent = nullptr);
    ~VirtualHumanManagerPage() override;

    // The page that `widget` lies in; nullptr outside one.
    static VirtualHumanManagerPage* of(QWidget* widget);

    const std::shared_ptr<VirtualHumanListBloc>& bloc() const { return bloc_; }
    bool isEditing() const { return editing_; }

    // What the page shows now: nullptr for what it does not show.
    VirtualHumanGrid* grid() const { return grid_; }
    QWidget* detail() const { return detail_; }
    GeneralText* messageText() const { return message_; }
    GeneralButton* retryButton() const { return retry_; }
    bool showsSpinner() const;

private:
    enum class Content { loading, failed, empty, shown };
    struct DetailKey {
        int selectedIndex;
        bool editing;
        bool operator==(const DetailKey&) const = default;
    };

    void render(const AIVirtualHumanState& state);
    void showContent(Content content);
    void renderDetail(const AIVirtualHumanState& state);
    void select(int index);
    void setEditing(bool editing);

    std::shared_ptr<VirtualHumanListBloc> bloc_;
    MemoryScreenParts memory_;
    Subscription subscription_;
    bool editing_ = false;
    QStackedLayout* stack_ = nullptr;
    QWidget* loadingPage_ = nullptr;
    QWidget* messagePage_ = nullptr;
    GeneralText* message_ = nullptr;
    GeneralButton* retry_ = nullptr;
    QWidget* panes_ = nullptr;
    VirtualHumanGrid* grid_ = nullptr;
    QWidget* detailPane_ = nullptr;
    QWidget* detail_ = nullptr;
    std::optional<DetailKey> detailKey_;
    std::optional<VirtualHuman> detailRecord_;
};

} // namespace mofan
