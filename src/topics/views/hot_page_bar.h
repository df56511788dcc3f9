#pragma once
// The bar over a hot-topic page: a back button that goes back in the route
// history, the page's title filling the width, then the page's actions.
#include <QWidget>

namespace mofan {

class TooltipIconButton;

class HotPageBar : public QWidget {
    Q_OBJECT
public:
    HotPageBar(QWidget* title, QList<QWidget*> actions, QWidget* parent = nullptr);

    TooltipIconButton* backButton() const { return back_; }

private:
    TooltipIconButton* back_ = nullptr;
};

} // namespace mofan
