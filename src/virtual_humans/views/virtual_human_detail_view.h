#pragma once
// The detail view of one virtual human in the manager page's detail pane:
// its avatar, headline and profile, its memory documents when it is one of
// the user's own, and the buttons to edit or delete it. The page builds a
// fresh one whenever the selected position changes; onEdit switches the page
// to the edit form.
//
// For now the view holds the record and onEdit and shows nothing of its own.
#include "virtual_humans/models/virtual_human.h"

#include <QWidget>

#include <functional>

namespace mofan {

class VirtualHumanDetailView : public QWidget {
    Q_OBJECT
public:
    VirtualHumanDetailView(VirtualHuman human, std::function<void()> onEdit, QWidget* parent = nullptr);

    const VirtualHuman& virtualHuman() const { return human_; }
    void edit() const;

private:
    VirtualHuman human_;
    std::function<void()> onEdit_;
};

} // namespace mofan
