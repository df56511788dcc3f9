/*
 * Builds the table of colours that the design fixes per mode instead of taking them from a theme's
 * colour set. A single function fills the table from the brightness: some entries choose between a
 * dark and a light value, others are the same in both modes, and the filled buttons borrow the
 * status colours. Translucent entries are washes whose final look depends on what lies beneath
 * them. A few entries are deliberately left as an invalid QColor in one mode, which is not the
 * same as transparent.
 */
#include "kit/theme/fixed_colors.h"

#include "kit/theme/status_colors.h"
#include "kit/theme/with_opacity.h"

namespace mofan {

namespace {

// Material swatches.
constexpr QRgb kGrey100 = 0xFFF5F5F5;
constexpr QRgb kGrey200 = 0xFFEEEEEE;
constexpr QRgb kGrey300 = 0xFFE0E0E0;
constexpr QRgb kGrey400 = 0xFFBDBDBD;
constexpr QRgb kGrey500 = 0xFF9E9E9E;
constexpr QRgb kGrey600 = 0xFF757575;
constexpr QRgb kGrey700 = 0xFF616161;
constexpr QRgb kGrey800 = 0xFF424242;
constexpr QRgb kRed300 = 0xFFE57373;
constexpr QRgb kRed500 = 0xFFF44336;
constexpr QRgb kRed600 = 0xFFE53935;
constexpr QRgb kBlue500 = 0xFF2196F3;
constexpr QRgb kPurple500 = 0xFF9C27B0;
constexpr QRgb kGreen500 = 0xFF4CAF50;
constexpr QRgb kOrange500 = 0xFFFF9800;
constexpr QRgb kYellow500 = 0xFFFFEB3B;
constexpr QRgb kDeepOrange500 = 0xFFFF5722;
constexpr QRgb kBlueGrey200 = 0xFFBBC3CD;
constexpr QRgb kAmber700 = 0xFFFFA000;

std::array<QColor, 8> borderGradient(bool dark)
{
    // The first and last colours are the same in both lists, so the run closes without a visible
    // seam when it is drawn round a border. The names are parsed at run time: a misspelt one
    // compiles but gives an invalid colour.
    if (dark) {
        return {QColor("blueviolet"),    QColor("mediumpurple"), QColor("mediumslateblue"),
                QColor("slateblue"),     QColor("darkslateblue"), QColor("steelblue"),
                QColor("cadetblue"),     QColor("blueviolet")};
    }
    return {QColor("lightpink"),     QColor("gold"),        QColor("palegreen"),
            QColor("paleturquoise"), QColor("lightblue"),   QColor("papayawhip"),
            QColor("khaki"),         QColor("lightpink")};
}

// Material primaries (500) with enough contrast for white initials.
std::array<QColor, 16> avatarCirclePalette()
{
    // The array length is part of the return type. Taking an entry out without lowering the 16
    // still compiles and leaves an invalid colour in the last place.
    return {QColor(0xFFF44336), QColor(0xFFE91E63), QColor(0xFF9C27B0), QColor(0xFF673AB7),
            QColor(0xFF3F51B5), QColor(0xFF2196F3), QColor(0xFF03A9F4), QColor(0xFF00BCD4),
            QColor(0xFF009688), QColor(0xFF4CAF50), QColor(0xFF8BC34A), QColor(0xFFCDDC39),
            QColor(0xFFFF9800), QColor(0xFFFF5722), QColor(0xFF795548), QColor(0xFF607D8B)};
}

} // namespace

// The result depends on the brightness alone, so two themes of the same mode get equal fixed
// colours, whatever their colour sets hold.
FixedColors FixedColors::forBrightness(Brightness brightness)
{
    const bool dark = brightness == Brightness::dark;
    FixedColors c;
    c.clear = QColor(Qt::transparent);
    c.onFill = QColor(Qt::white);
    c.shade = QColor(Qt::black);
    // Ink turns with the mode, black on light and white on dark, whereas onFill, shade and sheen
    // above and below stay put.
    c.ink = dark ? QColor(Qt::white) : QColor(Qt::black);
    c.sheen = QColor(Qt::white);

    // The toast accents are paler in dark mode and deeper in light mode, so each stands out from
    // its ground. The QColor constructor used here ignores the alpha byte of the number, so these
    // are opaque either way.
    c.toastSuccessAccent = dark ? QColor(0xFF4ADE80) : QColor(0xFF16A34A);
    c.toastErrorAccent = dark ? QColor(0xFFF87171) : QColor(0xFFDC2626);
    c.toastInfoAccent = dark ? QColor(0xFF60A5FA) : QColor(0xFF2563EB);
    c.toastWarningAccent = dark ? QColor(0xFFFBBF24) : QColor(0xFFD97706);

    c.secondaryButton = QColor(kGrey200);
    // Read from StatusColors instead of repeated here, so a filled button keeps the same colour as
    // the status it stands for when those values change.
    const StatusColors status = StatusColors::forBrightness(brightness);
    c.successButton = status.success;
    c.warningButton = status.warning;
    c.dangerButton = status.danger;
    c.infoButton = status.info;
    c.onFilledButton = QColor(Qt::white);
    c.loadingButtonTint = withOpacity(QColor(kGrey500), 0.1);

    c.inputErrorBorder = QColor(kRed500);
    c.inputDisabledBorder = QColor(kGrey200);
    c.findUnderline = QColor(kRed500);

    c.imageFallback = withOpacity(QColor(kGrey500), 0.4);
    c.imageLoading = withOpacity(QColor(kGrey500), 0.1);
    c.imageShimmerBase = withOpacity(Qt::black, 0.12);
    // The highlight is lighter than the base in both modes: grey 600 over 800 in dark, grey 100
    // over 300 in light. Change them as a pair, or the difference between the two may vanish.
    c.skeletonBase = dark ? QColor(kGrey800) : QColor(kGrey300);
    c.skeletonHighlight = dark ? QColor(kGrey600) : QColor(kGrey100);
    // White lightens a dark ground but would not show on a white one, so light mode uses a grey
    // wash of the same strength.
    c.hoverHighlight = dark ? withOpacity(Qt::white, 0.1) : withOpacity(QColor(kGrey500), 0.1);
    c.focusOverlay = withOpacity(QColor(kGrey500), 0.35);
    c.dashedOutline = withOpacity(QColor(kGrey500), 0.3);
    c.clearBadgeHover = dark ? withOpacity(Qt::white, 0.1) : withOpacity(Qt::black, 0.05);
    c.imageVeil = withOpacity(Qt::black, 0.5);
    c.onImageVeil = QColor(Qt::white);

    // The strengths run in opposite directions: in dark mode the hover wash is the denser one (0.4
    // against 0.2), in light mode the selected one is (0.2 against 0.1).
    c.navSelected = dark ? withOpacity(Qt::black, 0.2) : withOpacity(QColor(kGrey500), 0.2);
    c.navHovered = dark ? withOpacity(Qt::black, 0.4) : withOpacity(QColor(kGrey500), 0.1);
    c.toggleOff = QColor(kGrey500);
    // Black shows less on a dark ground, so dark mode takes three times the opacity to mark the
    // selection.
    c.viewCardSelected = withOpacity(Qt::black, dark ? 0.3 : 0.1);
    c.viewMenuText = dark ? QColor(kGrey300) : QColor(kGrey800);
    c.viewGridBorder = withOpacity(QColor(kGrey500), dark ? 0.3 : 0.15);
    // Light mode has no fill of its own here: the colour is invalid, so code that reads it has to
    // test isValid() before painting with it. The video mark below does the same for dark mode.
    c.viewGridFill = dark ? withOpacity(Qt::white, 0.12) : QColor();
    c.viewVideoMark = dark ? QColor() : QColor(Qt::black);
    c.newDocumentFill = dark ? QColor(0xFF3A3A3E) : QColor(kGrey200);
    c.arrowDisabled = withOpacity(QColor(kGrey500), 0.4);
    c.linkChip = QColor(0xFF6B7280);

    // The last argument is an alpha from 0 to 255, not a fraction: 102 is 0.4 of 255.
    c.dialogBarrier = QColor(0, 0, 0, 102);
    // 0.7 * 255 is 178.5, which qRound takes to an alpha of 179.
    c.cropShade = QColor(0, 0, 0, qRound(0.7 * 255));

    c.progressBarrier = withOpacity(Qt::black, dark ? 0.3 : 0.2);
    // Dark mode dims the card with a little black, while light mode lays a stronger white over the
    // backdrop; the border is white in both, at 0.2 and 0.8.
    c.progressCardFill = dark ? withOpacity(Qt::black, 0.15) : withOpacity(Qt::white, 0.6);
    c.progressCardBorder = withOpacity(Qt::white, dark ? 0.2 : 0.8);
    c.progressCardShadow = withOpacity(Qt::black, 0.08);
    c.progressChipFill = withOpacity(Qt::black, dark ? 0.2 : 0.05);
    // Invalid in light mode, so the reader has to supply a spinner colour there.
    c.progressSpinner = dark ? QColor(Qt::white) : QColor();
    // The hue is the same in both modes and only the opacity drops to 0.9 in dark, while the short
    // countdown below switches to another red.
    c.countdownPlenty = withOpacity(QColor(255, 149, 0), dark ? 0.9 : 1.0);
    c.countdownShort = dark ? QColor(kRed300) : QColor(kRed600);

    // 0x8A is 138 of 255, so the star is white at roughly 0.54 in dark mode and solid in light.
    c.sparkleStar = dark ? QColor(255, 255, 255, 0x8A) : QColor(Qt::white);
    c.gradientBorder = borderGradient(dark);

    c.videoBackdrop = QColor(Qt::black);
    c.videoControlsBackground = QColor(0, 0, 0, 140);
    c.videoControlsText = QColor(Qt::white);
    c.videoSlotFill = withOpacity(Qt::black, 0.12);
    c.videoSlotBorder = withOpacity(Qt::black, 0.54);

    c.closedSignUpNote = QColor(0xFFBFBFBF);
    c.policyPage = QColor(Qt::white);
    c.policyText = QColor(Qt::black);
    c.outsidePage = QColor(Qt::white);
    c.bannerSloganEnd = QColor(kPurple500);
    c.invalidAccountTint = QColor(Qt::gray);
    c.coverStripTime = QColor(0xFF607D8B);
    // Light mode uses a valid, fully transparent colour here, not an invalid one, so it can be
    // painted without a check and leaves the surface as it was.
    c.elevationTint = dark ? withOpacity(Qt::white, 0.09) : QColor(Qt::transparent);
    c.personaSubtitle = QColor(kGrey500);
    c.builtInBadge = QColor(kOrange500);
    c.ownBadge = QColor(kGreen500);
    c.badgeText = QColor(Qt::white);

    c.pointsAccent = dark ? QColor(0xFFFF6E40) : QColor(0xFFFF5722);
    c.pointsHintArrow = dark ? QColor(0xFF333333) : QColor(Qt::white);
    c.pointsHintArrowStroke = withOpacity(QColor(kGrey500), 0.3);
    c.pointsHintBorder = withOpacity(QColor(kGrey500), 0.2);
    c.updateBadgeStart = QColor(0xFFFE6B8B);
    c.updateBadgeEnd = QColor(0xFFFF8E53);
    c.updateBadgeShadow = withOpacity(Qt::black, 0.1);
    // The same values as navHovered, but set separately: a change to one does not reach the other.
    c.menuEntryHover = dark ? withOpacity(Qt::black, 0.4) : withOpacity(QColor(kGrey500), 0.1);
    c.menuChevron = QColor(kGrey500);
    c.signOutHover = QColor(kRed500);

    c.avatarCircles = avatarCirclePalette();
    c.avatarInitials = QColor(Qt::white);

    // The first three ranks have their own colours and rankOther serves the rest, so rankText has
    // to be legible on all four.
    c.rankFirst = QColor(kRed500);
    c.rankSecond = QColor(kOrange500);
    c.rankThird = QColor(kYellow500);
    c.rankOther = QColor(kGrey500);
    c.rankText = QColor(Qt::white);
    c.coverPlaceholder = QColor(kGrey500);
    c.slideText = QColor(Qt::white);
    c.slideShade = withOpacity(Qt::black, 0.7);
    c.carouselControl = QColor(Qt::white);
    c.collectionsIcon = QColor(kDeepOrange500);
    c.collectionsEmpty = QColor(kGrey500);
    // The light value is translucent black, so it picks up some of the ground behind it; the dark
    // one is opaque.
    c.collectionAction = dark ? QColor(kBlueGrey200) : withOpacity(Qt::black, 0.87);
    c.collectionActionHover = QColor(kRed500);

    c.personaHeading = QColor(kBlue500);
    c.generationCost = QColor(kOrange500);
    c.generationDone = QColor(kGreen500);

    // The notification accents have one value per mode, apart from the red, which is shared. The
    // bell is the one that is translucent in dark mode and opaque in light.
    c.notificationAccent = dark ? QColor(0xFF0A84FF) : QColor(0xFF007AFF);
    c.notificationRed = QColor(0xFFFF3B30);
    c.notificationBell = dark ? withOpacity(Qt::white, 0.8) : QColor(0xFF475569);
    c.notificationGreen = dark ? QColor(0xFF30D158) : QColor(0xFF34C759);
    c.notificationOrange = dark ? QColor(0xFFFF9F0A) : QColor(0xFFFF9500);
    c.notificationPurple = dark ? QColor(0xFFBF5AF2) : QColor(0xFFAF52DE);
    c.notificationTeal = dark ? QColor(0xFF64D2FF) : QColor(0xFF32ADE6);
    c.notificationIndigo = dark ? QColor(0xFF5E5CE6) : QColor(0xFF5856D6);
    c.notificationGrey = dark ? QColor(0xFF98989D) : QColor(0xFF8E8E93);
    c.notificationBarrier = withOpacity(Qt::black, 0.3);
    c.notificationDetailBarrier = withOpacity(Qt::black, 0.5);

    c.reasoningAccent = QColor(kAmber700);
    // The same pair of reds as countdownShort, the paler one for dark mode.
    c.imageFailed = dark ? QColor(kRed300) : QColor(kRed600);

    c.historySelection = withOpacity(Qt::black, dark ? 0.3 : 0.1);
    c.creationEditedMark = QColor(kOrange500);
    c.actionCardCost = QColor(kOrange500);
    c.actionCardHover = withOpacity(Qt::black, 0.1);
    c.mediaViewerText = QColor(Qt::white);
    c.sourceChip = QColor(kGrey800);
    // Hovering lightens the chip, from grey 800 to 600, and neither colour depends on the mode.
    c.sourceChipHover = QColor(kGrey600);
    c.mediaTileSelected = QColor(kBlue500);
    c.mediaPlayMark = withOpacity(Qt::white, 0.7);

    // At 0.95 a trace of the content behind the toolbar still shows through, so its exact shade
    // varies with the page.
    c.editorToolbarBackground = dark ? withOpacity(QColor(kGrey800), 0.95) : withOpacity(Qt::white, 0.95);
    c.editorToolbarBorder = dark ? withOpacity(QColor(kGrey700), 0.5) : QColor(kGrey300);
    c.editorToolbarDivider = dark ? QColor(kGrey600) : QColor(kGrey300);
    c.editorToolbarDisabled = dark ? QColor(kGrey600) : QColor(kGrey400);
    // Hover moves away from the bar's own colour in each mode: lighter than the grey 800 bar in
    // dark, darker than the white bar in light.
    c.editorToolbarHover = dark ? QColor(kGrey700) : QColor(kGrey200);
    c.aiBadgeStart = QColor(kBlue500);
    c.aiBadgeEnd = QColor(kPurple500);
    c.aiButtonHover = dark ? withOpacity(Qt::white, 0.1) : withOpacity(Qt::black, 0.1);
    return c;
}

} // namespace mofan
