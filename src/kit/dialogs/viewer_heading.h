#pragma once
// The heading of a full-window viewer (charts, pictures, videos of a
// creation): the creation icon, the title in bold on one line cut with an
// ellipsis, an optional widget after it (where the item comes from) and a
// close button.
#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QLabel;

namespace mofan {

class ViewerHeading : public QWidget {
    Q_OBJECT
public:
    static constexpr int kIconSize = 36;

    struct Params {
        QString title;
        // Invalid: the theme's text and icon colours.
        QColor textColor {};
        std::function<void()> onClose {};
    };

    explicit ViewerHeading(Params params, QWidget* parent = nullptr);

    QLabel* titleLabel() const { return title_; }
    QWidget* closeButton() const { return close_; }
    QWidget* trailing() const { return trailing_; }
    // Puts the widget between the title and the close button in place of the
    // one there before (deleted); null leaves the place empty.
    void setTrailing(QWidget* widget);

private:
    QHBoxLayout* row_ = nullptr;
    QLabel* title_ = nullptr;
    QWidget* trailing_ = nullptr;
    QWidget* close_ = nullptr;
};

} // namespace mofan
