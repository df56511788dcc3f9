#pragma once
// The round badge of the studio screens' notices: a white icon on a circle in
// a fill read from the theme at each paint; its own class rather than a
// TintedChip because the fill is full strength (a gradient, a status colour).
#include <QBrush>
#include <QWidget>

#include <functional>

namespace mofan {

class StudioIconBadge : public QWidget {
    Q_OBJECT
public:
    using Fill = std::function<QBrush(const QWidget* badge)>;
    StudioIconBadge(int size, int icon, Fill fill, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Fill fill_;
};

} // namespace mofan
