#pragma once
// The user's avatar, 48 square when large, else 24. With an icon name it
// shows the emoji picture of that name with rounded corners; otherwise (and
// when no such picture ships) a circle in a colour picked by the user name,
// half transparent, with the upper-case first letters of the name's first two
// words in white. An empty name reads as the translation of "defaultUsername".
#include <QString>
#include <QWidget>

class QSvgRenderer;

namespace mofan {

class UserAvatar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLargeSize = 48;
    static constexpr int kSmallSize = 24;

    UserAvatar(const QString& iconName, const QString& userName, bool large, QWidget* parent = nullptr);

    // Whether the emoji picture is shown (else the initials).
    bool showsPicture() const;
    // What the circle shows; "" while the picture is shown.
    QString initials() const;
    QFont initialsFont() const;
    QColor circleColor() const;

    // The first letters, upper-case, of the first two space-separated words.
    static QString initialsOf(const QString& name);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString displayName() const;

    QString userName_;
    bool large_;
    QSvgRenderer* picture_ = nullptr;
};

} // namespace mofan
