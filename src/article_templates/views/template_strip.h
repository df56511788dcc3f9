#pragma once
// One horizontal strip of the template picker: `count` items of 280 px with a
// 16 px gap after each, of which only those that come into view are built, so
// a strip of hundreds of templates costs what the visible ones cost. Arrow
// buttons over its edges show only towards where it can scroll, each a round
// button in the middle of its edge column that leaves the rest of the column
// to the cards; a press moves it by one item (280 + 16) within its range over
// 300 ms.
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QScrollArea;
class QScrollBar;

namespace mofan {

class ClockAnimation;
class TapArea;

class TemplateStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int kItemWidth = 280;
    static constexpr int kItemGap = 16;
    static constexpr int kItemExtent = kItemWidth + kItemGap;
    static constexpr int kHeight = 230;
    static constexpr int kArrowWidth = 40;
    static constexpr qint64 kScrollMs = 300;

    struct Params {
        int count = 0;
        // Builds item `index` (its parent is set by the strip).
        std::function<QWidget*(int index)> buildItem {};
        // Where the strip starts (kept by the picker across rebuilds).
        int initialOffset = 0;
        // Every change of the scroll position.
        std::function<void(int offset)> onScrolled {};
    };

    explicit TemplateStrip(Params params, QWidget* parent = nullptr);
    ~TemplateStrip() override;

    int count() const { return params_.count; }
    // The item at `index` when it has been built, else nullptr.
    QWidget* builtItem(int index) const;
    int builtCount() const;

    // The scroll position: its value and its maximum extent.
    QScrollBar* scrollBar() const;
    bool canScrollLeft() const { return canScrollLeft_; }
    bool canScrollRight() const { return canScrollRight_; }
    TapArea* leftArrow() const { return leftArrow_; }
    TapArea* rightArrow() const { return rightArrow_; }

    // The arrow buttons' step: towards the end (forward) or the start.
    void scrollByItem(bool forward);
    // What a step from `position` lands on within [0, maxExtent].
    static int scrollTarget(int position, int maxExtent, bool forward);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void onScrollChanged();
    void buildVisibleItems();
    void updateArrows();

    Params params_;
    QScrollArea* scroll_ = nullptr;
    QWidget* content_ = nullptr;
    std::vector<QPointer<QWidget>> items_;
    TapArea* leftArrow_ = nullptr;
    TapArea* rightArrow_ = nullptr;
    bool canScrollLeft_ = false;
    bool canScrollRight_ = false;
    // The start offset until the range first allows it.
    int pendingOffset_ = 0;
    std::unique_ptr<ClockAnimation> scrollAnimation_;
    int scrollFrom_ = 0;
    int scrollTo_ = 0;
};

} // namespace mofan
