#pragma once
// The scroll area under the lists and grids that build their widgets only
// while in view: frameless, scrolling only vertically, with no background of
// its own; whatever may bring other entries into view (a resize, a scroll,
// being shown) lays them out again.
#include <QAbstractScrollArea>

namespace mofan {

class LazyScrollArea : public QAbstractScrollArea {
    Q_OBJECT
public:
    // A step of the scroll bar's arrows and of the wheel moves scrollStep px.
    explicit LazyScrollArea(int scrollStep, QWidget* parent = nullptr);

protected:
    // Builds what has come into view and places what is built.
    virtual void relayout() = 0;

    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void showEvent(QShowEvent* event) override;
};

} // namespace mofan
