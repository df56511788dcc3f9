#pragma once
// The round rank of a hot item (1-based) in bold white: red for the first,
// orange for the second, yellow for the third, grey after.
#include <QWidget>

namespace mofan {

class HotRankBadge : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSize = 24;

    explicit HotRankBadge(int rank, QWidget* parent = nullptr);

    int rank() const { return rank_; }
    QColor fillColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int rank_;
};

} // namespace mofan
