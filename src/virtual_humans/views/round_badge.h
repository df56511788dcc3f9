#pragma once
// A small primary disc with a mark in the colour on primary: a cross (the
// close badge of a chosen domain chip) or a check (the chosen avatar tile).
#include <QAbstractButton>

namespace mofan {

class RoundBadge : public QAbstractButton {
    Q_OBJECT
public:
    enum class Mark { cross, check };

    RoundBadge(Mark mark, int size, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Mark mark_;
};

} // namespace mofan
