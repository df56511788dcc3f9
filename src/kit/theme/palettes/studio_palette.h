#pragma once
// The two constant colour sets of the studio, member and capability screens,
// one per mode: the letter avatars' fourteen colours, the member statuses,
// the capability counts' three states, the screens' grounds, inks and lines,
// and the feature guide's. Views ask which set they got (isDark) and pick by
// it; the set of a widget comes from studioPaletteOf (studio/views).
#include <QColor>

#include <array>

namespace mofan {

struct StudioPalette {
    bool isDark = false;

    // Indexed by the letter's first code unit modulo 14.
    std::array<QColor, 14> letterAvatar;

    QColor accent;      // the member and capability screens' blue
    QColor accentDeep;  // where the accent gradient ends
    QColor onAccent;    // text and icons on the accent and on avatars
    QColor success;     // a count with everything mounted, an active capability
    QColor warning;     // a count with nothing mounted, an inactive capability
    QColor neutral;     // a count of no capabilities
    QColor danger;      // deleting
    QColor collaboration;

    // AIStudioMemberStatus, in its order: all, online, offline.
    std::array<QColor, 3> memberStatus;

    QColor ground;      // behind the cards
    QColor card;
    QColor cardRaised;  // a tile or field inside a card
    QColor border;
    QColor text;
    QColor secondaryText;
    QColor tertiaryText;
    QColor hoverFill;
    QColor shadow;
    QColor confirmBarrier; // under the settings tab's questions

    // The studio home: StudioStatus in its order (active, paused, archived),
    // the list's ground and the studio cards at rest and hovered.
    std::array<QColor, 3> studioStatus;
    QColor listGround;
    QColor studioCard;
    QColor studioCardHover;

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

    static const StudioPalette& light();
    static const StudioPalette& dark();
    static const StudioPalette& of(bool dark) { return dark ? StudioPalette::dark() : light(); }
};

} // namespace mofan
