#pragma once
// The drafts' pager of the versions viewer: one page per version side by
// side, the one in view filling the pager. Pages are made by the pager's
// builder only once they come into view. A horizontal drag past a quarter of
// the width turns the page; moves made by the program run 300 ms
// (ease-in-out) on the app clock. The row of dots under it shows the page,
// its dot 24 px wide, and follows a change over 200 ms.
#include <QColor>
#include <QList>
#include <QWidget>

#include <functional>
#include <memory>

namespace mofan {

class ClockAnimation;

class VersionPager : public QWidget {
    Q_OBJECT
public:
    using PageBuilder = std::function<QWidget*(int index)>;

    VersionPager(int pageCount, int initialPage, PageBuilder build, QWidget* parent = nullptr);
    ~VersionPager() override;

    int pageCount() const { return static_cast<int>(pages_.size()); }
    // The page in view (the nearer one during a move).
    int currentPage() const;
    // Where the pager stands in pages (1.5: halfway from the second to the third).
    double position() const { return position_; }
    // The page made for `index`; null while it was never in view.
    QWidget* pageAt(int index) const;
    int builtPageCount() const;

    // Moves to the page over 300 ms; `animated` false jumps.
    void moveTo(int index, bool animated);
    // A settled page change, by a drag or a move; not for a jump.
    std::function<void(int)> onPageChanged;

    QSize sizeHint() const override { return {400, 300}; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();
    void settle(int index);

    PageBuilder build_;
    QList<QWidget*> pages_;
    double position_ = 0;
    int reported_ = -1;
    std::unique_ptr<ClockAnimation> move_;
    double moveFrom_ = 0;
    double moveTo_ = 0;
    bool dragging_ = false;
    double dragStartX_ = 0;
    double dragStartPosition_ = 0;
};

class VersionDots : public QWidget {
    Q_OBJECT
public:
    VersionDots(int count, int current, QColor accent, QColor idle, QWidget* parent = nullptr);
    ~VersionDots() override;

    void setCurrent(int index);
    int current() const { return current_; }
    // The dot's width now: 24 for the page shown, 8 for the others, between during a change.
    double dotWidth(int index) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int count_;
    int current_;
    int previous_ = -1;
    QColor accent_;
    QColor idle_;
    std::unique_ptr<ClockAnimation> change_;
};

} // namespace mofan
