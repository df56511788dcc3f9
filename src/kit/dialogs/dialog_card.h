#pragma once
// The face of a dialog shown with showModalDialog: a card of the theme's
// surface colour with rounded corners, the rest of its rectangle see-through.
#include <QFrame>

namespace mofan {

class DialogCard : public QFrame {
    Q_OBJECT
public:
    static constexpr int kCornerRadius = 12;

    explicit DialogCard(QWidget* parent = nullptr, int cornerRadius = kCornerRadius);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int cornerRadius_;
};

} // namespace mofan
