#pragma once
// One button of the floating toolbar: a glyph in the theme's icon colour,
// in the primary colour while its format is active, with a hover box and a
// tooltip. It never takes the keyboard focus from the editor.
#include <QAbstractButton>

namespace mofan {

class FloatingToolbarButton : public QAbstractButton {
    Q_OBJECT

public:
    FloatingToolbarButton(QString glyph, QString tooltip, bool active, QWidget* parent);

    bool isActive() const { return active_; }
    QSize sizeHint() const override;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool active_;
    bool hovered_ = false;
};

} // namespace mofan
