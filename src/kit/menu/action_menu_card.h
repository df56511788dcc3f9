#pragma once
// A scrollable card for a column of actions: the content on the scheme's
// surface colour with 64/36 inner spacing, clipped to radius 6, at least 400
// wide, with 12 of space around.
#include <QWidget>

class QScrollArea;

namespace mofan {

class ActionMenuCard : public QWidget {
    Q_OBJECT
public:
    explicit ActionMenuCard(QWidget* content, QWidget* parent = nullptr);

    QScrollArea* scrollArea() const { return scroll_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyTheme();
    QScrollArea* scroll_ = nullptr;
    QWidget* box_ = nullptr;
};

} // namespace mofan
