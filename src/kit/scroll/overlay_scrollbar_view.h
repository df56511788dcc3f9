#pragma once
// A scroll view with 16 of room on its right and, over that room with 4 of
// space each side, an AutoHideScrollbar that follows the view's scrolling.
#include "kit/theme/spacing_steps.h"

#include <QColor>
#include <QWidget>

class QAbstractScrollArea;

namespace mofan {

class AutoHideScrollbar;

class OverlayScrollbarView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRightRoom = spaceStep::kLg;
    static constexpr int kScrollbarInset = spaceStep::kXs;

    OverlayScrollbarView(QAbstractScrollArea* scrollView, QColor thumbColor = {}, QWidget* parent = nullptr);

    QAbstractScrollArea* scrollView() const { return scrollView_; }
    AutoHideScrollbar* scrollbar() const { return scrollbar_; }

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QAbstractScrollArea* scrollView_;
    AutoHideScrollbar* scrollbar_;
};

} // namespace mofan
