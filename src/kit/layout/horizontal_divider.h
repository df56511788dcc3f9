#pragma once
// A horizontal line 1 px thick across the width, in the theme's divider
// colour, kept `inset` px from the left and right edges.
#include <QWidget>

namespace mofan {

class HorizontalDivider : public QWidget {
    Q_OBJECT
public:
    explicit HorizontalDivider(int inset = 0, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int inset_;
};

} // namespace mofan
