#pragma once
// A rounded box in a fill (and a border) that its children sit on; the
// colours are read from the box each time it paints, so they follow the theme.
#include <QColor>
#include <QWidget>

#include <functional>

namespace mofan {

class RoundedBox : public QWidget {
public:
    using Color = std::function<QColor(const QWidget*)>;

    explicit RoundedBox(Color fill, Color border = {}, double radius = 8, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    Color fill_;
    Color border_;
    double radius_;
};

} // namespace mofan
