#pragma once
// A studio's picture where it is shown by name: a rounded square in one of
// fourteen colours with the name's upper-cased initial in white. The same
// name always gives the same letter and colour; a blank name shows "?". Its
// soft shadow in the same colour needs room, so the widget keeps
// kShadowMargin around the square (avatarRect).
#include <QColor>
#include <QString>
#include <QWidget>

namespace mofan {

// The initial: the trimmed name's first character, a whole code point (an
// emoji is never cut in half); "?" for a blank name.
QString letterAvatarLetter(const QString& name);
// Index into the fourteen colours: the lower-cased letter's first UTF-16
// code unit modulo 14.
int letterAvatarColourIndex(const QString& name);

class LetterAvatar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kShadowMargin = 8;

    LetterAvatar(QString name, int size, double cornerRadius, QWidget* parent = nullptr);

    QString name() const { return name_; }
    void setName(const QString& name);
    int avatarSize() const { return size_; }
    double cornerRadius() const { return radius_; }
    QString letter() const;
    // In the theme the avatar is shown in (both sets hold the same fourteen).
    QColor colour() const;
    QRect avatarRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString name_;
    int size_;
    double radius_;
};

} // namespace mofan
