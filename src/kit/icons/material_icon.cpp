/*
 * Builds an icon widget for a numeric code point by wrapping a path from a table in a small SVG
 * document. materialIcon() asks outline() for the path data, gives the finished bytes to SvgIcon
 * and records the code point on the widget. The paths share a 24-unit square, so one size argument
 * scales them alike. Upper-case path commands take absolute coordinates and lower-case ones
 * offsets from the current point, which matters when a shape is moved or edited.
 */
#include "kit/icons/material_icon.h"

#include "kit/icons/svg_icon.h"

#include <QByteArray>

namespace mofan {

namespace {

// Outlines on the icons' 24 x 24 grid.
const char* outline(int codePoint)
{
    // Case labels must have distinct values, so a new constant equal to an existing one will not
    // compile. Constants that look alike are stacked on one return instead. The returned literals
    // have static lifetime, so the caller frees nothing.
    switch (codePoint) {
    // Pairs after M are further line ends: 17.77,3.77 to 16,2 to the tip at 6,12. The lower-case l
    // then goes 10 right and 10 down to 16,22, mirroring the upper arm about y = 12.
    case material::kArrowBackIosNew:
        return "M17.77 3.77 16 2 6 12l10 10 1.77-1.77L9.54 12z";
    // The chevron above mirrored about x = 12: the tip moves from 6 to 18 and the inner corner
    // from 9.54 to 14.46.
    case material::kArrowForwardIos:
    case material::kMenuChevron:
        return "M6.23 20.23 8 22l10-10L8 2 6.23 3.77 14.46 12z";
    // The offsets 6 6 and 6-6 lead from 6,10 to the tip at 12,16 and up to 18,10.
    case material::kExpandMore:
        return "M16.59 8.59 12 13.17 7.41 8.59 6 10l6 6 6-6z";
    // Runs from y = 6 to 18 where kArrowForwardIos runs from 2 to 22, so it looks smaller at the
    // same icon size.
    case material::kChevronRight:
        return "M10 6 8.59 7.41 13.17 12l-4.58 4.59L10 18l6-6z";
    // Two closed shapes, the shaft and the cap. The literals join into one string, and the break
    // falls inside the arguments of the second arc, so edit both halves together.
    case material::kEdit:
        return "M3 17.25V21h3.75L17.81 9.94l-3.75-3.75L3 17.25zM20.71 7.04a1 1 0 0 0 0-1.41l-2.34-2.34a1 1 0 0 "
               "0-1.41 0l-1.83 1.83 3.75 3.75 1.83-1.83z";
    // In "1.1.9" the second point starts a new number, giving 1.1 and .9. The lid ends at y = 6
    // and the can starts at 7, which leaves the gap between them.
    case material::kDelete:
        return "M6 19c0 1.1.9 2 2 2h8c1.1 0 2-.9 2-2V7H6v12zM19 4h-3.5l-1-1h-5l-1 1H5v2h14V4z";
    // SVG fills by winding direction unless told otherwise. The circle of radius 5 runs against
    // the outer outline and so becomes a hole; the one of radius 3 runs with the outline again and
    // is filled. Reversing one of them would change what is solid.
    case material::kVisibility:
        return "M12 4.5C7 4.5 2.73 7.61 1 12c1.73 4.39 6 7.5 11 7.5s9.27-3.11 11-7.5c-1.73-4.39-6-7.5-11-7.5zM12 "
               "17c-2.76 0-5-2.24-5-5s2.24-5 5-5 5 2.24 5 5-2.24 5-5 5zm0-8c-1.66 0-3 1.34-3 3s1.34 3 3 3 3-1.34 "
               "3-3-1.34-3-3-3z";
    // Three code points share this cross; the property set in materialIcon() still tells their
    // icons apart.
    case material::kClose:
    case material::kCloseRounded:
    case material::kHistoryPanelClose:
        return "M19 6.41 17.59 5 12 10.59 6.41 5 5 6.41 10.59 12 5 17.59 6.41 19 12 13.41 17.59 19 19 17.59 13.41 "
               "12z";
    // After z the current point is back at the start of the shape, so m12 4 counts from 4,9 and
    // lands on 16,13. The bars end level: 9 + 11, 13 + 7 and 4 + 16 are each 20.
    case material::kBarChart:
        return "M4 9h4v11H4zm12 4h4v7h-4zm-6-9h4v16h-4z";
    // The corners are 8,5 and 8,19, with the tip at 19,12.
    case material::kPlayArrow:
        return "M8 5v14l11-7z";
    // The second bar starts at 6 + 8, 19 - 14, which is 14,5, so the bars cover x from 6 to 10 and
    // from 14 to 18.
    case material::kPause:
        return "M6 19h4V5H6v14zm8-14v14h4V5h-4z";
    // Both arms are 2 units thick and reach from 5 to 19.
    case material::kAdd:
        return "M19 13h-6v6h-2v-6H5v-2h6V5h2v6h6v2z";
    case material::kStop:
        return "M6 6h12v12H6z";
    // Six dots of radius 2, centred at x = 9 and 15 and y = 6, 12 and 18. One literal ends in "c-"
    // and the next begins with "1.1", so no space may come between them.
    case material::kDragIndicator:
        return "M11 18c0 1.1-.9 2-2 2s-2-.9-2-2 .9-2 2-2 2 .9 2 2zm-2-8c-1.1 0-2 .9-2 2s.9 2 2 2 2-.9 2-2-.9-2-2-2zm0"
               "-6c-1.1 0-2 .9-2 2s.9 2 2 2 2-.9 2-2-.9-2-2-2zm6 4c1.1 0 2-.9 2-2s-.9-2-2-2-2 .9-2 2 .9 2 2 2zm0 2c-"
               "1.1 0-2 .9-2 2s.9 2 2 2 2-.9 2-2-.9-2-2-2zm0 6c-1.1 0-2 .9-2 2s.9 2 2 2 2-.9 2-2-.9-2-2-2z";
    // The small circle of radius 1.5 around 5.5,5.5 runs against the outline and becomes the hole
    // in the tag.
    case material::kLocalOffer:
        return "M21.41 11.58l-9-9C12.05 2.22 11.55 2 11 2H4c-1.1 0-2 .9-2 2v7c0 .55.22 1.05.59 1.42l9 9c.36.36.86.58 "
               "1.41.58.55 0 1.05-.22 1.41-.59l7-7c.37-.36.59-.86.59-1.41 0-.55-.23-1.06-.59-1.42zM5.5 7C4.67 7 4 "
               "6.33 4 5.5S4.67 4 5.5 4 7 4.67 7 5.5 6.33 7 5.5 7z";
    // The arrow is drawn against the direction of the cloud, so it is cut out of it rather than
    // painted on top.
    case material::kCloudUpload:
        return "M19.35 10.04C18.67 6.59 15.64 4 12 4 9.11 4 6.6 5.64 5.35 8.04 2.34 8.36 0 10.91 0 14c0 3.31 2.69 6 "
               "6 6h13c2.76 0 5-2.24 5-5 0-2.64-2.05-4.78-4.65-4.96zM14 13v4h-4v-4H7l5-5 5 5h-3z";
    // Three layers: the page, its inside cut out by the opposite direction, and an arrow drawn in
    // the page's direction, which is solid again.
    case material::kUploadFile:
        return "M14 2H6c-1.1 0-2 .9-2 2v16c0 1.1.9 2 2 2h12c1.1 0 2-.9 2-2V8l-6-6zm4 18H6V4h7v5h5v11zM8 15.01l1.41 "
               "1.41L11 14.84V19h2v-4.16l1.59 1.59L16 15.01 12.01 11z";
    // The two letters stand on one line: 4 + 3 + 12 and 9 + 3 + 7 both give 19.
    case material::kTextFields:
        return "M2.5 4v3h5v12h3V7h5V4h-13zm19 5h-9v3h3v7h3v-7h3V9z";
    // The stem is cut out from y = 11 to 17 and the dot from 7 to 9. kError turns this round, with
    // the bar from 7 to 13 and the dot from 15 to 17.
    case material::kInfo:
        return "M12 2C6.48 2 2 6.48 2 12s4.48 10 10 10 10-4.48 10-10S17.52 2 12 2zm1 15h-2v-6h2v6zm0-8h-2V7h2v2z";
    // The pairs after m are relative lines as well: from 10,17 by -5,-5 to 5,12, then on to
    // 6.41,10.59. The literal ends in a minus sign that belongs to the number in the next one.
    case material::kCheckCircle:
        return "M12 2C6.48 2 2 6.48 2 12s4.48 10 10 10 10-4.48 10-10S17.52 2 12 2zm-2 15-5-5 1.41-1.41L10 14.17l7.59-"
               "7.59L19 8l-9 9z";
    case material::kStars:
        return "M11.99 2C6.47 2 2 6.48 2 12s4.47 10 9.99 10C17.52 22 22 17.52 22 12S17.52 2 11.99 2zm4.24 16L12 "
               "15.45 7.77 18l1.12-4.81-3.73-3.23 4.92-.42L12 5l1.92 4.53 4.92.42-3.73 3.23L16.23 18z";
    // The shape that starts at 4,6 is the sheet behind: a strip 2 units wide to the left of the
    // front sheet and below it.
    case material::kPictureAsPdf:
        return "M20 2H8c-1.1 0-2 .9-2 2v12c0 1.1.9 2 2 2h12c1.1 0 2-.9 2-2V4c0-1.1-.9-2-2-2zm-8.5 7.5c0 .83-.67 "
               "1.5-1.5 1.5H9v2H7.5V7H10c.83 0 1.5.67 1.5 1.5v1zm5 2c0 .83-.67 1.5-1.5 1.5h-2.5V7H15c.83 0 1.5.67 "
               "1.5 1.5v3zm4-3H19v1h1.5V11H19v2h-1.5V7h3v1.5zM9 9.5h1v-1H9v1zM4 6H2v14c0 1.1.9 2 2 2h14v-2H4V6zm10 "
               "5.5h1v-3h-1v3z";
    // The text lines fill y from 16 to 18 and from 12 to 14. From 16,14 the offset -3,-5 leads to
    // 13,9, the inner corner of the folded edge.
    case material::kDescription:
    case material::kMarkdownFile:
        return "M14 2H6c-1.1 0-2 .9-2 2v16c0 1.1.9 2 2 2h12c1.1 0 2-.9 2-2V8l-6-6zm2 16H8v-2h8v2zm0-4H8v-2h8v2zm-3-"
               "5V3.5L18.5 9H13z";
    // Three lines at y = 7, 11 and 15, each 2 high; the last is 7 wide and the others 10, like the
    // end of a paragraph.
    case material::kArticle:
        return "M19 3H5c-1.1 0-2 .9-2 2v14c0 1.1.9 2 2 2h14c1.1 0 2-.9 2-2V5c0-1.1-.9-2-2-2zm-5 14H7v-2h7v2zm3-"
               "4H7v-2h10v2zm0-4H7V7h10v2z";
    // Nine holes of 4 by 4 start at 4, 10 and 16 in both directions, so the solid lines between
    // them are 2 units wide.
    case material::kGridOn:
        return "M20 2H4c-1.1 0-2 .9-2 2v16c0 1.1.9 2 2 2h16c1.1 0 2-.9 2-2V4c0-1.1-.9-2-2-2zM8 20H4v-4h4v4zm0-6H4v-"
               "4h4v4zm0-6H4V4h4v4zm6 12h-4v-4h4v4zm0-6h-4v-4h4v4zm0-6h-4V4h4v4zm6 12h-4v-4h4v4zm0-6h-4v-4h4v4zm0-"
               "6h-4V4h4v4z";
    case material::kTableChart:
        return "M10 10.02h5V21h-5zM17 21h3c1.1 0 2-.9 2-2v-9h-5v11zm3-18H5c-1.1 0-2 .9-2 2v3h19V5c0-1.1-.9-2-2-"
               "2zM3 19c0 1.1.9 2 2 2h3V10H3v9z";
    // The same page as kDescription without text lines. Here the fold is reached from 6,2 by 7,7,
    // which is again 13,9.
    case material::kInsertDriveFile:
    case material::kPlainFile:
        return "M6 2c-1.1 0-2 .9-2 2v16c0 1.1.9 2 2 2h12c1.1 0 2-.9 2-2V8l-6-6H6zm7 7V3.5L18.5 9H13z";
    // The s command takes its first control point from the curve before it, so the curves in front
    // of an s cannot be changed or removed on their own.
    case material::kNotificationsNone:
        return "M12 22c1.1 0 2-.9 2-2h-4c0 1.1.9 2 2 2zm6-6v-5c0-3.07-1.63-5.64-4.5-6.32V4c0-.83-.67-1.5-1.5-1.5"
               "s-1.5.67-1.5 1.5v.68C7.64 5.36 6 7.92 6 11v5l-2 2v1h16v-1l-2-2zm-2 1H8v-6c0-2.48 1.51-4.5 4-4.5"
               "s4 2.02 4 4.5v6z";
    case material::kRefresh:
        return "M17.65 6.35C16.2 4.9 14.21 4 12 4c-4.42 0-7.99 3.58-7.99 8s3.57 8 7.99 8c3.73 0 6.84-2.55 7.73-6h-2.08"
               "c-.82 2.33-3.04 4-5.65 4-3.31 0-6-2.69-6-6s2.69-6 6-6c1.66 0 3.14.69 4.22 1.78L13 11h7V4l-2.35 2.35z";
    case material::kDoneAll:
        return "M18 7l-1.41-1.41-6.34 6.34 1.41 1.41L18 7zm4.24-1.41L11.66 16.17 7.48 12l-1.41 1.41L11.66 19l12-12"
               "-1.42-1.41zM.41 13.41 6 19l1.41-1.41L1.83 12 .41 13.41z";
    // Drawn in the order left, right, middle: the offsets 12 and then -6 put the centres at x = 6,
    // 18 and 12.
    case material::kMoreHoriz:
        return "M6 10c-1.1 0-2 .9-2 2s.9 2 2 2 2-.9 2-2-.9-2-2-2zm12 0c-1.1 0-2 .9-2 2s.9 2 2 2 2-.9 2-2-.9-2-2-2z"
               "m-6 0c-1.1 0-2 .9-2 2s.9 2 2 2 2-.9 2-2-.9-2-2-2z";
    // Closing the badge returns to 23,12, so m-10 5 lands on 13,17 and cuts the same exclamation
    // mark as kError.
    case material::kNewReleases:
        return "M23 12l-2.44-2.78.34-3.68-3.61-.82-1.89-3.18L12 3 8.6 1.54 6.71 4.72l-3.61.81.34 3.68L1 12"
               "l2.44 2.78-.34 3.69 3.61.82 1.89 3.18L12 21l3.4 1.46 1.89-3.18 3.61-.82-.34-3.68L23 12z"
               "m-10 5h-2v-2h2v2zm0-4h-2V7h2v6z";
    // The second arrow is the first turned half round 12,12: the point 12,1 becomes 12,23 and 8,5
    // becomes 16,19.
    case material::kSync:
        return "M12 4V1L8 5l4 4V6c3.31 0 6 2.69 6 6 0 1.01-.25 1.97-.7 2.8l1.46 1.46C19.54 15.03 20 13.57 20 12"
               "c0-4.42-3.58-8-8-8zm0 14c-3.31 0-6-2.69-6-6 0-1.01.25-1.97.7-2.8L5.24 7.74C4.46 8.97 4 10.43 4 12"
               "c0 4.42 3.58 8 8 8v3l4-4-4-4v3z";
    // kAssignmentInd repeats this board and the hole in its clip, so a change to the board belongs
    // in both paths.
    case material::kAssignment:
        return "M19 3h-4.18C14.4 1.84 13.3 1 12 1c-1.3 0-2.4.84-2.82 2H5c-1.1 0-2 .9-2 2v14c0 1.1.9 2 2 2h14"
               "c1.1 0 2-.9 2-2V5c0-1.1-.9-2-2-2zm-7 0c.55 0 1 .45 1 1s-.45 1-1 1-1-.45-1-1 .45-1 1-1zm2 14H7v-2h7v2z"
               "m3-4H7v-2h10v2zm0-4H7V7h10v2z";
    // In place of the text lines the board has a head of radius 3 around 12,10 and shoulders below
    // it.
    case material::kAssignmentInd:
        return "M19 3h-4.18C14.4 1.84 13.3 1 12 1c-1.3 0-2.4.84-2.82 2H5c-1.1 0-2 .9-2 2v14c0 1.1.9 2 2 2h14"
               "c1.1 0 2-.9 2-2V5c0-1.1-.9-2-2-2zm-7 0c.55 0 1 .45 1 1s-.45 1-1 1-1-.45-1-1 .45-1 1-1zm0 4"
               "c1.66 0 3 1.34 3 3s-1.34 3-3 3-3-1.34-3-3 1.34-3 3-3zm6 12H6v-1.4c0-2 4-3.1 6-3.1s6 1.1 6 3.1V19z";
    case material::kError:
    case material::kHistoryResultError:
        return "M12 2C6.48 2 2 6.48 2 12s4.48 10 10 10 10-4.48 10-10S17.52 2 12 2zm1 15h-2v-2h2v2zm0-4h-2V7h2v6z";
    case material::kAlarm:
        return "M22 5.72l-4.6-3.86-1.29 1.53 4.6 3.86L22 5.72zM7.88 3.39 6.6 1.86 2 5.71l1.29 1.53 4.59-3.85z"
               "M12.5 8H11v6l4.75 2.85.75-1.23-4-2.37V8zM12 4c-4.97 0-9 4.03-9 9s4.02 9 9 9c4.97 0 9-4.03 9-9"
               "s-4.03-9-9-9zm0 16c-3.87 0-7-3.13-7-7s3.13-7 7-7 7 3.13 7 7-3.13 7-7 7z";
    // The triangle starts at 10,16.5, goes up to 7.5 and out to the tip at 16,12. It runs against
    // the disc and so is a hole.
    case material::kPlayCircle:
        return "M12 2C6.48 2 2 6.48 2 12s4.48 10 10 10 10-4.48 10-10S17.52 2 12 2zm-2 14.5v-9l6 4.5-6 4.5z";
    // The bars are holes from x = 9 to 11 and from 13 to 15, evenly placed about the centre.
    case material::kPauseCircle:
        return "M12 2C6.48 2 2 6.48 2 12s4.48 10 10 10 10-4.48 10-10S17.52 2 12 2zm-1 14H9V8h2v8zm4 0h-2V8h2v8z";
    // The space that opens the second literal is needed: without it 17 and 7 would join into 177.
    case material::kCancel:
        return "M12 2C6.47 2 2 6.47 2 12s4.47 10 10 10 10-4.47 10-10S17.53 2 12 2zm5 13.59L15.59 17 12 13.41 8.41 17"
               " 7 15.59 10.59 12 7 8.41 8.41 7 12 10.59 15.59 7 17 8.41 13.41 12 17 15.59z";
    case material::kPersonAdd:
        return "M15 12c2.21 0 4-1.79 4-4s-1.79-4-4-4-4 1.79-4 4 1.79 4 4 4zm-9-2V7H4v3H1v2h3v3h2v-3h3v-2H6zm9 4"
               "c-2.67 0-8 1.34-8 4v2h16v-2c0-2.66-5.33-4-8-4z";
    case material::kPersonRemove:
        return "M14 8c0-2.21-1.79-4-4-4S6 5.79 6 8s1.79 4 4 4 4-1.79 4-4zm3 2v2h6v-2h-6zM2 18v2h16v-2"
               "c0-2.66-5.33-4-8-4s-8 1.34-8 4z";
    case material::kAddBusiness:
        return "M15 17h2v-3h1v-2l-1-5H2l-1 5v2h1v6h9v-6h4v3zm-6 1H4v-4h5v4zM2 2h15v2H2zm18 16v-3h-2v3h-3v2h3v3h2"
               "v-3h3v-2z";
    // From the corner at 1,21 the offset 12,-3 leads to 13,18. The dot covers y from 16 to 18 and
    // the bar from 10 to 14.
    case material::kWarning:
        return "M1 21h22L12 2 1 21zm12-3h-2v-2h2v2zm0-4h-2v-4h2v4z";
    case material::kBolt:
        return "M11 21h-1l1-7H7.5c-.88 0-.33-.75-.31-.78C8.48 10.94 10.42 7.54 13.01 3h1l-1 7h3.51"
               "c.4 0 .62.19.4.66C12.97 17.55 11 21 11 21z";
    // The windows are 2 by 2 holes in a column, each 4 above the last, with their lower edges at
    // 19, 15, 11 and 7.
    case material::kBusiness:
        return "M12 7V3H2v18h20V7H12zM6 19H4v-2h2v2zm0-4H4v-2h2v2zm0-4H4V9h2v2zm0-4H4V5h2v2zm4 12H8v-2h2v2z"
               "m0-4H8v-2h2v2zm0-4H8V9h2v2zm0-4H8V5h2v2zm10 12h-8v-2h2v-2h-2v-2h2v-2h-2V9h8v10zm-2-8h-2v2h2v-2z"
               "m0 4h-2v2h2v-2z";
    // The hills are cut out of the frame; the last offset, 3.5,-4.5 from 5,18, returns to the
    // start at 8.5,13.5.
    case material::kImage:
        return "M21 19V5c0-1.1-.9-2-2-2H5c-1.1 0-2 .9-2 2v14c0 1.1.9 2 2 2h14c1.1 0 2-.9 2-2zM8.5 13.5l2.5 3.01L14.5 "
               "12l4.5 6H5l3.5-4.5z";
    case material::kFindBarReplace:
        return "M11 6c1.38 0 2.63.56 3.54 1.46L12 10h6V4l-2.05 2.05C14.68 4.78 12.93 4 11 4c-3.53 0-6.43 2.61-6.92 "
               "6H6.1c.46-2.28 2.48-4 4.9-4zm5.64 9.14c.66-.9 1.12-1.97 1.28-3.14H15.9c-.46 2.28-2.48 4-4.9 4-1.38 "
               "0-2.63-.56-3.54-1.46L10 12H4v6l2.05-2.05C7.32 17.22 9.07 18 11 18c1.55 0 2.98-.51 4.14-1.36L20 "
               "21.49 21.49 20l-4.85-4.86z";
    case material::kFindBarReplaceAll:
        return "M7 7h10v3l4-4-4-4v3H5v6h2V7zm10 10H7v-3l-4 4 4 4v-3h12v-6h-2v4z";
    // A lower-case m at the very start counts as absolute, so this begins at 7,10. The pairs after
    // it are offsets, to 12,15 and 17,10.
    case material::kArrowDropDown:
        return "m7 10 5 5 5-5z";
    case material::kCompareArrows:
        return "M9.01 14H2v2h7.01v3L13 15l-3.99-4v3zm5.98-1v-3H22V8h-7.01V5L11 9l3.99 4z";
    // The arrow tip is at 12,3, and the tray below it covers y from 18 to 20.
    case material::kFileUploadArrow:
        return "M9 16h6v-6h4l-7-7-7 7h4v6zm-4 2h14v2H5v-2z";
    // The head's tip is at 4,12; kSideArrowRight has its tip at 20,12, the same distance from the
    // other edge.
    case material::kSideArrowLeft:
        return "M20 11H7.83l5.59-5.59L12 4l-8 8 8 8 1.41-1.41L7.83 13H20v-2z";
    case material::kSideArrowRight:
        return "M12 4l-1.41 1.41L16.17 11H4v2h12.17l-5.58 5.59L12 20l8-8z";
    case material::kSwapHoriz:
        return "M6.99 11 3 15l3.99 4v-3H14v-2H6.99v-3zM21 9l-3.99-4v3H10v2h7.01v3L21 9z";
    // The last shape is the inside of the glass, cut out to leave an outline. kEmojiObjects has
    // the same bulb without it and is solid.
    case material::kLightbulbOutline:
        return "M9 21c0 .55.45 1 1 1h4c.55 0 1-.45 1-1v-1H9v1zm3-19C8.14 2 5 5.14 5 9c0 2.38 1.19 4.47 3 5.74V17"
               "c0 .55.45 1 1 1h6c.55 0 1-.45 1-1v-2.26c1.81-1.27 3-3.36 3-5.74 0-3.86-3.14-7-7-7zm2.85 11.1-.85.6"
               "V16h-4v-2.3l-.85-.6C7.8 12.16 7 10.63 7 9c0-2.76 2.24-5 5-5s5 2.24 5 5c0 1.63-.8 3.16-2.15 4.1z";
    case material::kTouchApp:
        return "M9 11.24V7.5C9 6.12 10.12 5 11.5 5S14 6.12 14 7.5v3.74c1.21-.81 2-2.18 2-3.74C16 5.01 13.99 3 11.5 3"
               "S7 5.01 7 7.5c0 1.56.79 2.93 2 3.74zm9.84 4.63-4.54-2.26c-.17-.07-.35-.11-.54-.11H13v-6c0-.83-.67-1.5"
               "-1.5-1.5S10 6.67 10 7.5v10.74l-3.43-.72c-.08-.01-.15-.03-.24-.03-.31 0-.59.13-.79.33l-.79.8 4.94 4.94"
               "c.27.27.65.44 1.06.44h6.79c.75 0 1.33-.55 1.44-1.28l.75-5.27c.01-.07.02-.14.02-.2 0-.62-.38-1.16-.91"
               "-1.38z";
    // The hole of 16 by 10 leaves a border 2 units wide at the sides and the bottom.
    case material::kFolderOpen:
        return "M20 6h-8l-2-2H4c-1.1 0-1.99.9-1.99 2L2 18c0 1.1.9 2 2 2h16c1.1 0 2-.9 2-2V8c0-1.1-.9-2-2-2zm0 12H4"
               "V8h16v10z";
    // The second bracket starts at 9.4 + 5.2 = 14.6, the mirror of 9.4 about x = 12; the tips are
    // at 2 and 22.
    case material::kCode:
        return "M9.4 16.6 4.8 12l4.6-4.6L8 6l-6 6 6 6 1.4-1.4zm5.2 0 4.6-4.6-4.6-4.6L16 6l6 6-6 6-1.4-1.4z";
    // The window is hollowed out first, and the prompt and the cursor bar are then solid inside
    // the hole.
    case material::kScriptFile:
        return "M20 4H4c-1.11 0-2 .9-2 2v12c0 1.1.89 2 2 2h16c1.1 0 2-.9 2-2V6c0-1.1-.89-2-2-2zm0 14H4V8h16v10z"
               "m-2-1h-6v-2h6v2zM7.5 17l-1.41-1.41L8.67 13l-2.59-2.59L7.5 9l4 4-4 4z";
    case material::kDataObject:
        return "M4 7v2c0 .55-.45 1-1 1H2v4h1c.55 0 1 .45 1 1v2c0 1.65 1.35 3 3 3h3v-2H7c-.55 0-1-.45-1-1v-2"
               "c0-1.3-.84-2.42-2-2.83v-.34C5.16 11.42 6 10.3 6 9V7c0-.55.45-1 1-1h3V4H7C5.35 4 4 5.35 4 7zm17 3"
               "c-.55 0-1-.45-1-1V7c0-1.65-1.35-3-3-3h-3v2h3c.55 0 1 .45 1 1v2c0 1.3.84 2.42 2 2.83v.34c-1.16.41-2 "
               "1.52-2 2.83v2c0 .55-.45 1-1 1h-3v2h3c1.65 0 3-1.35 3-3v-2c0-.55.45-1 1-1h1v-4h-1z";
    case material::kWebPage:
        return "M20 4H4c-1.1 0-1.99.9-1.99 2L2 18c0 1.1.9 2 2 2h16c1.1 0 2-.9 2-2V6c0-1.1-.9-2-2-2zm-5 14H4v-4h11v4z"
               "m0-5H4V9h11v4zm5 5h-4V9h4v9z";
    // Two upright and two level bars in one outline; the square from 10 to 14 in the middle is a
    // hole.
    case material::kStyleTag:
        return "M20 10V8h-4V4h-2v4h-4V4H8v4H4v2h4v4H4v2h4v4h2v-4h4v4h2v-4h4v-2h-4v-4h4zm-6 4h-4v-4h4v4z";
    case material::kEmojiSearch:
    case material::kSearch:
        return "M15.5 14h-.79l-.28-.27A6.47 6.47 0 0 0 16 9.5 6.5 6.5 0 1 0 9.5 16c1.61 0 3.09-.59 4.23-1.57l.27.28"
               "v.79l5 4.99L20.49 19l-4.99-5zm-6 0C7.01 14 5 11.99 5 9.5S7.01 5 9.5 5 14 7.01 14 9.5 11.99 14 9.5 14z";
    // kEmojiSmileys begins with this same ring; here the hands follow, there the face.
    case material::kEmojiRecent:
        return "M11.99 2C6.47 2 2 6.48 2 12s4.47 10 9.99 10C17.52 22 22 17.52 22 12S17.52 2 11.99 2zM12 20c-4.42 0"
               "-8-3.58-8-8s3.58-8 8-8 8 3.58 8 8-3.58 8-8 8zm.5-13H11v6l5.25 3.15.75-1.23-4.5-2.67z";
    // The right eye starts at 15.5,11, the left one 7 units before it, and the mouth at 12,17.5.
    case material::kEmojiSmileys:
        return "M11.99 2C6.47 2 2 6.48 2 12s4.47 10 9.99 10C17.52 22 22 17.52 22 12S17.52 2 11.99 2zM12 20c-4.42 0"
               "-8-3.58-8-8s3.58-8 8-8 8 3.58 8 8-3.58 8-8 8zm3.5-9c.83 0 1.5-.67 1.5-1.5S16.33 8 15.5 8 14 8.67 14"
               " 9.5s.67 1.5 1.5 1.5zm-7 0c.83 0 1.5-.67 1.5-1.5S9.33 8 8.5 8 7 8.67 7 9.5 7.67 11 8.5 11zm3.5 6.5"
               "c2.33 0 4.31-1.46 5.11-3.5H6.89c.8 2.04 2.78 3.5 5.11 3.5z";
    // Each toe is a circle of radius 2.5 made of two half arcs, because an arc that ends where it
    // starts draws nothing.
    case material::kEmojiAnimals:
        return "M4.5 7a2.5 2.5 0 1 1 0 5 2.5 2.5 0 0 1 0-5zm4.5-4a2.5 2.5 0 1 1 0 5 2.5 2.5 0 0 1 0-5zm6 0a2.5 2.5 0"
               " 1 1 0 5 2.5 2.5 0 0 1 0-5zm4.5 4a2.5 2.5 0 1 1 0 5 2.5 2.5 0 0 1 0-5zm-2.16 7.86c-.87-1.02-1.6-1.89"
               "-2.48-2.91-.46-.54-1.05-1.08-1.75-1.32-.37-.13-.74-.13-1.11-.13s-.75 0-1.12.13c-.7.24-1.28.78-1.75 "
               "1.32-.87 1.02-1.6 1.89-2.48 2.91-1.31 1.31-2.92 2.76-2.62 4.79.29 1.02 1.02 2.03 2.33 2.32.73.15 "
               "3.06-.44 5.54-.44h.18c2.48 0 4.81.58 5.54.44 1.31-.29 2.04-1.31 2.33-2.32.31-2.04-1.3-3.49-2.61-4.8z";
    case material::kEmojiFoods:
        return "M11 9H9V2H7v7H5V2H3v7c0 2.12 1.66 3.84 3.75 3.97V22h2.5v-9.03C11.34 12.84 13 11.12 13 9V2h-2v7zm5"
               "-3v8h2.5v8H21V2c-2.76 0-5 2.24-5 4z";
    case material::kEmojiActivities:
        return "M12 2C6.48 2 2 6.48 2 12s4.48 10 10 10 10-4.48 10-10S17.52 2 12 2zm1 3.3 1.35-.95a8.01 8.01 0 0 1"
               " 4.38 3.34l-.39 1.34-1.35.46L13 6.7V5.3zm-3.35-.95L11 5.3v1.4L7.01 9.49l-1.35-.46-.39-1.34a8.1 8.1 0"
               " 0 1 4.38-3.34zM7.08 17.11l-1.14.1A7.94 7.94 0 0 1 4 12c0-.12.01-.23.02-.35l1-.73 1.38.48 1.46 4.34"
               "-.78 1.37zm7.42 2.48c-.79.26-1.63.41-2.5.41s-1.71-.15-2.5-.41l-.69-1.49.64-1.1h5.11l.64 1.11-.7 "
               "1.48zM14.27 15H9.73l-1.35-4.02L12 8.44l3.63 2.54L14.27 15zm3.79 2.21-1.14-.1-.79-1.37 1.46-4.34 "
               "1.39-.47 1 .73c.01.11.02.22.02.34 0 1.99-.73 3.81-1.94 5.21z";
    // The wheels are holes of radius 1.5 around 6.5,14.5 and 17.5,14.5.
    case material::kEmojiTravel:
        return "M18.92 6.01C18.72 5.42 18.16 5 17.5 5h-11c-.66 0-1.21.42-1.42 1.01L3 12v8c0 .55.45 1 1 1h1c.55 0"
               " 1-.45 1-1v-1h12v1c0 .55.45 1 1 1h1c.55 0 1-.45 1-1v-8l-2.08-5.99zM6.5 16c-.83 0-1.5-.67-1.5-1.5S5.67"
               " 13 6.5 13s1.5.67 1.5 1.5S7.33 16 6.5 16zm11 0c-.83 0-1.5-.67-1.5-1.5s.67-1.5 1.5-1.5 1.5.67 1.5 "
               "1.5-.67 1.5-1.5 1.5zM5 11l1.5-4.5h11L19 11H5z";
    case material::kEmojiObjects:
        return "M9 21c0 .55.45 1 1 1h4c.55 0 1-.45 1-1v-1H9v1zm3-19C8.14 2 5 5.14 5 9c0 2.38 1.19 4.47 3 5.74V17"
               "c0 .55.45 1 1 1h6c.55 0 1-.45 1-1v-2.26c1.81-1.27 3-3.36 3-5.74 0-3.86-3.14-7-7-7z";
    case material::kEmojiSymbols:
        return "M12 21.35l-1.45-1.32C5.4 15.36 2 12.28 2 8.5 2 5.42 4.42 3 7.5 3c1.74 0 3.41.81 4.5 2.09C13.09 3.81"
               " 14.76 3 16.5 3 19.58 3 22 5.42 22 8.5c0 3.78-3.4 6.86-8.55 11.54L12 21.35z";
    case material::kEmojiFlags:
        return "M14.4 6 14 4H5v17h2v-7h5.6l.4 2h7V6z";
    // The gear is one long outline with a round hole of radius 3.6 around 12,12. Several literals
    // end in a bare command letter whose numbers open the next, so their order matters.
    case material::kSettings:
        return "M19.14 12.94c.04-.3.06-.61.06-.94 0-.32-.02-.64-.07-.94l2.03-1.58c.18-.14.23-.41.12-.61l-1.92-3.32c"
               "-.12-.22-.37-.29-.59-.22l-2.39.96c-.5-.38-1.03-.7-1.62-.94l-.36-2.54c-.04-.24-.24-.41-.48-.41h-3.84c"
               "-.24 0-.43.17-.47.41l-.36 2.54c-.59.24-1.13.57-1.62.94l-2.39-.96c-.22-.08-.47 0-.59.22L2.74 8.87c-.12"
               ".21-.08.47.12.61l2.03 1.58c-.05.3-.09.63-.09.94s.02.64.07.94l-2.03 1.58c-.18.14-.23.41-.12.61l1.92 "
               "3.32c.12.22.37.29.59.22l2.39-.96c.5.38 1.03.7 1.62.94l.36 2.54c.05.24.24.41.48.41h3.84c.24 0 .44-.17"
               ".47-.41l.36-2.54c.59-.24 1.13-.56 1.62-.94l2.39.96c.22.08.47 0 .59-.22l1.92-3.32c.12-.22.07-.47-.12"
               "-.61l-2.01-1.58zM12 15.6c-1.98 0-3.6-1.62-3.6-3.6s1.62-3.6 3.6-3.6 3.6 1.62 3.6 3.6-1.62 3.6-3.6 "
               "3.6z";
    // Two equal cards, from y = 3 to 11 and from 13 to 21, with a gap of 2 between them.
    case material::kViewAgenda:
        return "M20 13H3c-.55 0-1 .45-1 1v6c0 .55.45 1 1 1h17c.55 0 1-.45 1-1v-6c0-.55-.45-1-1-1zm0-10H3c-.55 0-1 "
               ".45-1 1v6c0 .55.45 1 1 1h17c.55 0 1-.45 1-1V4c0-.55-.45-1-1-1z";
    // As in kPictureAsPdf, a strip 2 units wide on the left and below stands for the sheet behind.
    case material::kPhotoLibrary:
        return "M22 16V4c0-1.1-.9-2-2-2H8c-1.1 0-2 .9-2 2v12c0 1.1.9 2 2 2h12c1.1 0 2-.9 2-2zm-11-4 2.03 2.71L16 "
               "11l4 5H8l3-4zM2 6v14c0 1.1.9 2 2 2h14v-2H4V6H2z";
    case material::kWhatshot:
        return "M13.5.67s.74 2.65.74 4.8c0 2.06-1.35 3.73-3.41 3.73-2.07 0-3.63-1.67-3.63-3.73l.03-.36C5.21 7.51 4 "
               "10.62 4 14c0 4.42 3.58 8 8 8s8-3.58 8-8C20 8.61 17.41 3.8 13.5.67zM11.71 19c-1.78 0-3.22-1.4-3.22-"
               "3.14 0-1.62 1.05-2.76 2.81-3.12 1.77-.36 3.6-1.21 4.62-2.58.39 1.29.59 2.65.59 4.04 0 2.65-2.15 "
               "4.8-4.8 4.8z";
    case material::kCheck:
        return "M9 16.17 4.83 12l-1.42 1.41L9 19 21 7l-1.41-1.41z";
    // This is the level arm of kAdd, so swapping the two icons leaves the bar where it was.
    case material::kRemove:
        return "M19 13H5v-2h14v2z";
    // The caller has to check for null: a code point without an outline ends here.
    default:
        return nullptr;
    }
}

} // namespace

SvgIcon* materialIcon(int codePoint, int size, QColor color, QWidget* parent)
{
    // The view box maps 24 units onto the icon's size, so at size 48 one unit is 2 pixels wide.
    QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\">";
    // A missing outline leaves the document without a path, so the caller still gets an icon
    // object of the usual size. QByteArray is needed here because two char pointers cannot be
    // added.
    if (const char* d = outline(codePoint))
        svg += QByteArray("<path d=\"") + d + "\"/>";
    svg += "</svg>";
    // The path names no fill of its own; the colour is handed to SvgIcon separately.
    SvgIcon* icon = SvgIcon::fromData(svg, QSize(size, size), color, parent);
    // Set for an unknown code point too, so the requested value can be read back from the widget
    // even when it has no outline.
    icon->setProperty("materialCodePoint", codePoint);
    return icon;
}

} // namespace mofan
