#pragma once
// The one-click generation of a whole virtual human from a description,
// shown by the manager page while its selected index is -4. When its result
// is taken it sends AIVirtualHumanEvent.init and then setSelectedIndex -1 to
// the page's bloc.
//
// For now the view shows nothing of its own.
#include <QWidget>

namespace mofan {

class VirtualHumanGenerationView : public QWidget {
    Q_OBJECT
public:
    explicit VirtualHumanGenerationView(QWidget* parent = nullptr);
};

} // namespace mofan
