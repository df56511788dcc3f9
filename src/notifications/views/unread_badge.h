#pragma once
// The red mark over the notification button: a dot of 8 in a ring of the
// surface colour while fewer than 100 notifications are unread, "99+" in
// tiny white type from 100 on.
#include <QWidget>

#include <cstdint>

namespace mofan {

class UnreadBadge : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDotSize = 8;
    static constexpr int kMaxShown = 99;
    static constexpr int kRing = 2;

    explicit UnreadBadge(QWidget* parent = nullptr);

    void setCount(std::int64_t count);
    std::int64_t count() const { return count_; }
    // What the badge carries: "" (a plain dot) or "99+".
    QString text() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont textFont() const;

    std::int64_t count_ = 0;
};

} // namespace mofan
