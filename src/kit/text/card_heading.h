#pragma once
// The heading of a card in a side column (a creation's chart and media
// cards): an icon and the title on at most two lines, over a line along the
// bottom in the divider colour.
#include <QMargins>
#include <QString>
#include <QWidget>

class QLabel;

namespace mofan {

class CardHeading : public QWidget {
    Q_OBJECT
public:
    static constexpr int kIconSize = 20;

    // Takes the icon.
    CardHeading(QWidget* icon, const QString& title, QMargins margins, QWidget* parent = nullptr);

    QLabel* titleLabel() const { return title_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* title_ = nullptr;
};

} // namespace mofan
