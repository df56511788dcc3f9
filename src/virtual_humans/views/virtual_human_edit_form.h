#pragma once
// The form that changes one of the user's virtual humans, shown by the
// manager page instead of the detail view while the page is editing. It
// starts from the stored record; after saving or cancelling it sends
// AIVirtualHumanEvent.initWithIndex with listIndex and calls onDone.
//
// For now the form holds its arguments and shows nothing of its own.
#include "virtual_humans/models/virtual_human.h"

#include <QWidget>

#include <functional>

namespace mofan {

class VirtualHumanEditForm : public QWidget {
    Q_OBJECT
public:
    VirtualHumanEditForm(VirtualHuman human, int listIndex, std::function<void()> onDone, QWidget* parent = nullptr);

    const VirtualHuman& virtualHuman() const { return human_; }
    int listIndex() const { return listIndex_; }
    void done() const;

private:
    VirtualHuman human_;
    int listIndex_;
    std::function<void()> onDone_;
};

} // namespace mofan
