/*
 * Paints a name as a coloured rounded square with its initial. Both the drawn letter and the
 * colour index come from letterAvatarLetter, so they agree for a given name. Only the name can
 * change after construction; letter and colour are worked out again on each paint, so setName just
 * stores the name and asks for a repaint.
 */
#include "studio/views/letter_avatar.h"

#include "kit/theme/palettes/studio_palette.h"

#include <QPainter>

namespace mofan {

namespace {

constexpr double kLetterAvatarFontShare = 0.42;
constexpr int kLetterAvatarWeight = 600;
constexpr double kLetterAvatarShadowOpacity = 0.3;
constexpr double kLetterAvatarShadowDrop = 2;
constexpr int kLetterAvatarShadowSteps = 8; // the blur, one ring a pixel

} // namespace

QString letterAvatarLetter(const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("?");
    // An emoji such as U+1F600 takes two UTF-16 units, so both are kept; a high surrogate with no
    // partner counts as one unit.
    const int units = trimmed.at(0).isHighSurrogate() && trimmed.size() > 1 && trimmed.at(1).isLowSurrogate() ? 2 : 1;
    return trimmed.left(units);
}

int letterAvatarColourIndex(const QString& name)
{
    const QString lower = letterAvatarLetter(name).toLower();
    // "Anna" gives "a", 97 % 14 = 13; a blank name gives "?", 63 % 14 = 7. The letter is never
    // empty, so at(0) is valid.
    return int(lower.at(0).unicode() % 14);
}

LetterAvatar::LetterAvatar(QString name, int size, double cornerRadius, QWidget* parent)
    : QWidget(parent), name_(std::move(name)), size_(size), radius_(cornerRadius)
{
    setFixedSize(size_ + 2 * kShadowMargin, size_ + 2 * kShadowMargin);
    setAttribute(Qt::WA_TranslucentBackground);
}

void LetterAvatar::setName(const QString& name)
{
    name_ = name;
    update();
}

QString LetterAvatar::letter() const
{
    return letterAvatarLetter(name_).toUpper();
}

QColor LetterAvatar::colour() const
{
    return StudioPalette::of(this).letterAvatar[std::size_t(letterAvatarColourIndex(name_))];
}

QRect LetterAvatar::avatarRect() const
{
    return QRect(kShadowMargin, kShadowMargin, size_, size_);
}

void LetterAvatar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QColor fill = colour();
    const QRectF square(avatarRect());
    // The shadow: rings fading outwards, together about 30 % at the edge.
    for (int i = kLetterAvatarShadowSteps; i >= 1; --i) {
        QColor ring = fill;
        ring.setAlphaF(float(kLetterAvatarShadowOpacity * (kLetterAvatarShadowSteps - i + 1)
                             / (kLetterAvatarShadowSteps * kLetterAvatarShadowSteps) * 2));
        p.setBrush(ring);
        // The widest ring grows 4 px and drops 2, reaching 6 px below the square, within the 8 px
        // margin.
        const double grow = i * 0.5;
        p.drawRoundedRect(square.translated(0, kLetterAvatarShadowDrop).adjusted(-grow, -grow, grow, grow),
                          radius_ + grow, radius_ + grow);
    }
    p.setBrush(fill);
    p.drawRoundedRect(square, radius_, radius_);

    QFont font = this->font();
    // QFont refuses a pixel size of zero, hence the floor of 1 for tiny avatars.
    font.setPixelSize(std::max(1, int(size_ * kLetterAvatarFontShare)));
    font.setWeight(QFont::Weight(kLetterAvatarWeight));
    p.setFont(font);
    p.setPen(StudioPalette::of(this).onAccent);
    p.drawText(square, Qt::AlignCenter | Qt::TextDontClip, letter());
}

} // namespace mofan
