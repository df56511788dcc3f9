/*
 * Paints a user's avatar as a bundled SVG picture or as a tinted circle with initials. The
 * constructor makes the choice once, and from then on a non-null picture_ tells paintEvent() and
 * initials() which of the two applies. The letters, their size and the circle's colour are worked
 * out from displayName() each time they are asked for, so they follow the current theme and
 * translation.
 */
#include "kit/images/user_avatar.h"

#include "core/config/asset_path.h"
#include "kit/i18n/localization.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "kit/theme/with_opacity.h"

#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

namespace mofan {

namespace {

constexpr double kPictureRadius = 5;
constexpr double kCircleOpacity = 0.5;
constexpr int kLargeInitialsSize = typeStep::kHeadlineSmall;
constexpr int kSmallTwoLettersSize = typeStep::kMicro;
constexpr int kSmallOneLetterSize = typeStep::kSubtitle;

// The first character of a word, whole also when it takes two UTF-16 units.
QString firstCharacter(const QString& word)
{
    // front() needs a word that is not empty, which initialsOf() ensures by skipping empty parts.
    return word.left(word.front().isHighSurrogate() && word.size() > 1 ? 2 : 1);
}

} // namespace

UserAvatar::UserAvatar(const QString& iconName, const QString& userName, bool large, QWidget* parent)
    : QWidget(parent), userName_(userName), large_(large)
{
    setFixedSize(large ? kLargeSize : kSmallSize, large ? kLargeSize : kSmallSize);
    // Clicks go through to the widget that holds the avatar.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The name comes with the user record from the server: only a picture
    // that ships under the emoji folder is read.
    if (!iconName.isEmpty()) {
        if (auto path = bundledAssetFilePath(QStringLiteral("assets/images/emoji/") + iconName + QStringLiteral(".svg"))) {
            picture_ = new QSvgRenderer(*path, this);
            // A file that does not parse is dropped, so the initials show instead of an empty
            // square.
            if (!picture_->isValid()) {
                delete picture_;
                picture_ = nullptr;
            }
        }
    }
}

bool UserAvatar::showsPicture() const
{
    return picture_ != nullptr;
}

QString UserAvatar::displayName() const
{
    return userName_.isEmpty() ? i18n("defaultUsername") : userName_;
}

QString UserAvatar::initialsOf(const QString& name)
{
    QString letters;
    // Repeated spaces make no empty words: "blue  green red" gives "BG". A name of spaces alone
    // gives no letters.
    const QStringList words = name.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < words.size() && i < 2; ++i)
        letters += firstCharacter(words[i]);
    return letters.toUpper();
}

QString UserAvatar::initials() const
{
    return showsPicture() ? QString() : initialsOf(displayName());
}

QFont UserAvatar::initialsFont() const
{
    QFont f = font();
    // Counts code points of the finished initials, so one letter stored in two UTF-16 units is
    // still one, while a "ß" that upper-cases to "SS" counts as two.
    const bool twoLetters = initialsOf(displayName()).toUcs4().size() >= 2;
    f.setPixelSize(large_ ? kLargeInitialsSize : (twoLetters ? kSmallTwoLettersSize : kSmallOneLetterSize));
    return f;
}

QColor UserAvatar::circleColor() const
{
    // A sum of the code units: the same name gets the same colour in every run.
    const auto& circles = themeOf(this).fixedColors.avatarCircles;
    std::size_t sum = 0;
    for (QChar c : displayName())
        sum += c.unicode();
    // "Ab" sums to 65 + 98 = 163, which among five colours would pick index 3. The list must not
    // be empty, and changing its length gives names other colours.
    return withOpacity(circles[sum % circles.size()], kCircleOpacity);
}

void UserAvatar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    if (picture_) {
        QPainterPath clip;
        clip.addRoundedRect(box, kPictureRadius, kPictureRadius);
        p.setClipPath(clip);
        picture_->render(&p, box);
        return;
    }
    p.setPen(Qt::NoPen);
    p.setBrush(circleColor());
    p.drawEllipse(box);
    p.setPen(themeOf(this).fixedColors.avatarInitials);
    p.setFont(initialsFont());
    p.drawText(box, Qt::AlignCenter, initials());
}

} // namespace mofan
