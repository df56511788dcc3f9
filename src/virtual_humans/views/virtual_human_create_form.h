#pragma once
// The form that makes a new virtual human, shown by the manager page while
// its selected index is -3. It takes no arguments; every visit starts fresh.
// After a successful creation it sends AIVirtualHumanEvent.init and then
// setSelectedIndex -1 to the page's bloc.
//
// For now the form shows nothing of its own.
#include <QWidget>

namespace mofan {

class VirtualHumanCreateForm : public QWidget {
    Q_OBJECT
public:
    explicit VirtualHumanCreateForm(QWidget* parent = nullptr);
};

} // namespace mofan
