#pragma once
// The colours of the studio screens (home, detail page, members, capabilities,
// generation, the feature guide), read from the theme the view is shown in.
// A field the theme already names (the status roles, white on a fill, the
// shade) takes that role; the rest are the studio's own hues, a value per
// mode where the modes differ.
#include <QColor>

#include <array>

#include "kit/theme/colour_role.h"

class QWidget;

namespace mofan {

struct AppTheme;

struct StudioPalette {
    bool isDark = false;

    // Indexed by the letter's first code unit modulo 14.
    std::array<QColor, 14> letterAvatar;

    QColor accent;      // the member and capability screens' blue
    QColor accentDeep;  // where the accent gradient ends
    QColor onAccent;    // text and icons on the accent, on avatars and filled buttons
    QColor success;     // a count with everything mounted, an active capability
    QColor warning;     // a count with nothing mounted; the 20-item notice
    QColor neutral;     // a count of no capabilities
    QColor danger;      // deleting
    QColor collaboration; // green: the collaboration mode, the badge "智能协作"

    // AIStudioMemberStatus, in its order: all, online, offline.
    std::array<QColor, 3> memberStatus;

    QColor ground;      // behind the cards
    QColor card;        // cards and dialogs
    QColor cardRaised;  // a tile or field inside a card
    QColor border;
    QColor text;
    QColor secondaryText;
    QColor tertiaryText;
    QColor hintText;    // the capability forms' hints and placeholders
    QColor hoverFill;
    QColor shadow;      // opaque: sites take it at their opacity
    QColor confirmBarrier; // under the settings tab's questions

    // The capability screens: the orange of an inactive capability, the
    // preview's "禁用" button, a capability's or member's card, a form's field.
    QColor inactiveStatus;
    QColor disableFill;
    QColor capabilityCard;
    QColor fieldFill;

    // The studio home: StudioStatus in its order (active, paused, archived),
    // the list's ground and the studio cards at rest and hovered.
    std::array<QColor, 3> studioStatus;
    QColor listGround;
    QColor studioCard;
    QColor studioCardHover;

    // A studio's detail page: the three tabs' accents, the overview's
    // statistics, the member avatars' gradient, muted texts, the settings
    // tab's amber (clearing the members) and red (deleting the studio).
    QColor overviewAccent;
    QColor membersAccent;
    QColor settingsAccent;
    QColor completed;
    QColor created;
    QColor avatarFrom;
    QColor avatarTo;
    QColor muted;
    QColor amber;
    QColor red;

    // The feature guide.
    QColor guideBlue;
    QColor guideDotIdle;
    QColor guideBackdropFrom;
    QColor guideBackdropTo;
    QColor guideCardFrom;
    QColor guideCardTo;
    QColor guideFrame;  // the picture frame's ground
    QColor guideTitleFrom;
    QColor guideTitleTo;

    static StudioPalette of(const AppTheme& theme);
    // By the theme the widget is shown in.
    static StudioPalette of(const QWidget* widget);

    bool operator==(const StudioPalette&) const = default;
};

// The palette's colours as colour roles, for text formats and chips.
namespace studioRole {
QColor text(const AppTheme& theme);
QColor secondaryText(const AppTheme& theme);
QColor tertiaryText(const AppTheme& theme);
QColor hintText(const AppTheme& theme);
QColor accent(const AppTheme& theme);
QColor onAccent(const AppTheme& theme);
QColor success(const AppTheme& theme);
QColor warning(const AppTheme& theme);
QColor danger(const AppTheme& theme);
QColor inactiveStatus(const AppTheme& theme); // an inactive capability's orange
} // namespace studioRole

} // namespace mofan
