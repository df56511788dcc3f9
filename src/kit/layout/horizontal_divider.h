#pragma once
// A horizontal line 1 px thick across its width, in the theme's divider
// colour.
#include <QWidget>

namespace mofan {

class HorizontalDivider : public QWidget {
    Q_OBJECT
public:
    explicit HorizontalDivider(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace mofan
