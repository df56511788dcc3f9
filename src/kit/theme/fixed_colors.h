#pragma once
// The colours the design fixes instead of taking them from the built-in colour
// set: the signal colours of toasts and buttons, the greys of placeholders,
// scrims, decorations and the few fixed colours of single screens. Most are
// the same in both modes. Widgets read them as themeOf(widget).fixedColors;
// painters without a widget take the set of their mode.
#include <QColor>

#include <array>

#include "kit/theme/brightness.h"

namespace mofan {

struct FixedColors {
    QColor clear; // fully transparent: no fill, no side
    // White text and icons on a strong fill (status colours, gradients, the
    // accent, badges), in both modes.
    QColor onFill;
    // Black, taken at an opacity for shadows, scrims and shades.
    QColor shade;
    // The mode's strongest ink, black (white in the dark mode), taken at an
    // opacity for faint text and press shades.
    QColor ink;
    // White laid at an opacity over a picture: glass sheens and light borders.
    QColor sheen;

    // The accents of toasts (their border, and the tint of the theme's
    // surface behind the message), lighter in the dark mode.
    QColor toastSuccessAccent;
    QColor toastErrorAccent;
    QColor toastInfoAccent;
    QColor toastWarningAccent;

    // Buttons of the signal kinds, and the label on a filled one.
    QColor secondaryButton;
    QColor successButton;
    QColor warningButton;
    QColor dangerButton;
    QColor infoButton;
    QColor onFilledButton;
    QColor loadingButtonTint; // kinds without a fill, while loading

    // Inputs.
    QColor inputErrorBorder;
    QColor inputDisabledBorder;
    QColor findUnderline;

    // Placeholders and hover tints.
    QColor imageFallback;
    QColor imageLoading;
    QColor imageShimmerBase;
    QColor skeletonBase;
    QColor skeletonHighlight;
    QColor hoverHighlight;
    QColor focusOverlay;
    QColor dashedOutline;
    QColor clearBadgeHover; // behind the clear badge of a select box
    // Laid over a picture while it uploads or is hovered, and what is shown on it.
    QColor imageVeil;
    QColor onImageVeil;

    // Sidebar entries: the current page's, and one under the pointer.
    QColor navSelected;
    QColor navHovered;
    // Panel toggles that are off, and arrows with nowhere to go.
    QColor toggleOff;
    QColor arrowDisabled;
    QColor linkChip; // the link chip's label; its fill and border are this grey, faded

    // Workspace documents: the selected card of the list, the labels of the
    // card menu, the border and (dark mode) the fill of an unselected grid
    // card, and the video mark.
    QColor viewCardSelected;
    QColor viewMenuText;
    QColor viewGridBorder;
    QColor viewGridFill; // invalid in light mode: hoverBG3 serves (in dark it is too close to the page)
    QColor viewVideoMark; // invalid in dark mode: the primary colour serves
    QColor newDocumentFill; // the sidebar's new-document buttons

    // Scrims.
    QColor dialogBarrier;
    QColor cropShade;

    // The generation progress overlay: its dimming, the frosted card, the
    // count-down chip and the count-down colours (plenty of time, little left).
    QColor progressBarrier;
    QColor progressCardFill;
    QColor progressCardBorder;
    QColor progressCardShadow;
    QColor progressChipFill;
    QColor progressSpinner; // invalid in light mode: the primary colour serves
    QColor countdownPlenty;
    QColor countdownShort;

    // Decorations.
    QColor sparkleStar;
    std::array<QColor, 8> gradientBorder; // the turning border's colours at its eight stops

    // The video player's own chrome.
    QColor videoBackdrop;
    QColor videoControlsBackground;
    QColor videoControlsText;
    // The publish dialog's video slot: its fill and frame.
    QColor videoSlotFill;
    QColor videoSlotBorder;

    // Single screens.
    QColor closedSignUpNote; // the password sign-in's note under the login button
    QColor policyPage;       // the privacy policy is written for a white page
    QColor policyText;
    QColor outsidePage;      // the outside platforms' login pages, also written for a white page
    QColor bannerSloganEnd;  // the agents market's slogan runs from the primary colour to this purple
    QColor invalidAccountTint; // the grey an invalid account's avatar is washed in
    QColor coverStripTime;   // the frame times on the cover editor's black strip
    QColor elevationTint;    // laid over a raised card's surface in the dark mode, so it stands out
    QColor personaSubtitle;  // the role line of a virtual-human card
    QColor builtInBadge;     // "系统" on a built-in virtual human's card
    QColor ownBadge;         // "专属" on one of the user's own
    QColor badgeText;
    QColor personaHeading;   // key events and plans in a virtual human's profile
    QColor generationCost;   // the points a one-click generation costs
    QColor generationDone;   // the check mark of a finished generation

    // The header's user area: the points balance and its hint card's pointer
    // and outlines, the update badge, the user menu's entries.
    QColor pointsAccent;
    QColor pointsHintArrow;
    QColor pointsHintArrowStroke;
    QColor pointsHintBorder;
    QColor updateBadgeStart; // top left of its gradient
    QColor updateBadgeEnd;   // bottom right
    QColor updateBadgeShadow;
    QColor menuEntryHover;
    QColor menuChevron;
    QColor signOutHover; // the sign-out entry's label and icon under the pointer

    // Avatars without a picture: circles in a colour picked by the user name,
    // with the initials on them.
    std::array<QColor, 16> avatarCircles;
    QColor avatarInitials;

    // Hot topics: the rank circles (first, second, third, the rest) and their
    // number, a missing cover picture, the carousel's slide text, shade and
    // controls, the collections header icon and empty note, and the collection card's
    // buttons (at rest and under the pointer).
    QColor rankFirst;
    QColor rankSecond;
    QColor rankThird;
    QColor rankOther;
    QColor rankText;
    QColor coverPlaceholder;
    QColor slideText;
    QColor slideShade; // at the bottom edge, fading out upwards
    QColor carouselControl;
    QColor collectionsIcon;
    QColor collectionsEmpty;
    QColor collectionAction;
    QColor collectionActionHover;

    // The notification centre: its accent, its red, the bell of its button,
    // and the hues that tell the kinds of notification apart.
    QColor notificationAccent;
    QColor notificationRed; // unread marks and failures
    QColor notificationBell;
    QColor notificationGreen;
    QColor notificationOrange;
    QColor notificationPurple;
    QColor notificationTeal;
    QColor notificationIndigo;
    QColor notificationGrey;
    QColor notificationBarrier; // under the open notification panel
    QColor notificationDetailBarrier; // under a notification's detail dialog

    // AI answers: the reasoning's label and side line, and a picture whose
    // generation failed (its text, border and tint).
    QColor reasoningAccent;
    QColor imageFailed;

    // Instant creation: the shade of the open creation's row in the history,
    // the mark of a creation the user edited (its badge and dot), the points
    // cost of an action card and the hover shade over such a card.
    QColor historySelection;
    QColor creationEditedMark;
    QColor actionCardCost;
    QColor actionCardHover;
    // The media viewers of a creation, on the black barrier: their texts and
    // icons, the source chip (at rest and under the pointer), the frame of the
    // selected tile and the play mark over a video's picture.
    QColor mediaViewerText;
    QColor sourceChip;
    QColor sourceChipHover;
    QColor mediaTileSelected;
    QColor mediaPlayMark;

    // The editor's fixed toolbar: the bar and its second row, that row's top
    // border, the separators, disabled icons and a button under the pointer;
    // and the AI buttons of both toolbars: the badge's gradient (left to
    // right) and the background under the pointer.
    QColor editorToolbarBackground;
    QColor editorToolbarBorder;
    QColor editorToolbarDivider;
    QColor editorToolbarDisabled;
    QColor editorToolbarHover;
    QColor aiBadgeStart;
    QColor aiBadgeEnd;
    QColor aiButtonHover;

    static FixedColors forBrightness(Brightness brightness);

    bool operator==(const FixedColors&) const = default;
};

} // namespace mofan
