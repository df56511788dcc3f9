#include "kit/icons/material_icon.h"

#include "kit/icons/svg_icon.h"

#include <QByteArray>

namespace mofan {

namespace {

// Outlines on the icons' 24 x 24 grid.
const char* outline(int codePoint)
{
    switch (codePoint) {
    case material::kArrowBackIosNew:
        return "M17.77 3.77 16 2 6 12l10 10 1.77-1.77L9.54 12z";
    case material::kArrowForwardIos:
    case material::kMenuChevron:
        return "M6.23 20.23 8 22l10-10L8 2 6.23 3.77 14.46 12z";
    case material::kExpandMore:
        return "M16.59 8.59 12 13.17 7.41 8.59 6 10l6 6 6-6z";
    case material::kChevronRight:
        return "M10 6 8.59 7.41 13.17 12l-4.58 4.59L10 18l6-6z";
    case material::kEdit:
        return "M3 17.25V21h3.75L17.81 9.94l-3.75-3.75L3 17.25zM20.71 7.04a1 1 0 0 0 0-1.41l-2.34-2.34a1 1 0 0 "
               "0-1.41 0l-1.83 1.83 3.75 3.75 1.83-1.83z";
    case material::kDelete:
        return "M6 19c0 1.1.9 2 2 2h8c1.1 0 2-.9 2-2V7H6v12zM19 4h-3.5l-1-1h-5l-1 1H5v2h14V4z";
    case material::kVisibility:
        return "M12 4.5C7 4.5 2.73 7.61 1 12c1.73 4.39 6 7.5 11 7.5s9.27-3.11 11-7.5c-1.73-4.39-6-7.5-11-7.5zM12 "
               "17c-2.76 0-5-2.24-5-5s2.24-5 5-5 5 2.24 5 5-2.24 5-5 5zm0-8c-1.66 0-3 1.34-3 3s1.34 3 3 3 3-1.34 "
               "3-3-1.34-3-3-3z";
    case material::kClose:
        return "M19 6.41 17.59 5 12 10.59 6.41 5 5 6.41 10.59 12 5 17.59 6.41 19 12 13.41 17.59 19 19 17.59 13.41 "
               "12z";
    case material::kAdd:
        return "M19 13h-6v6h-2v-6H5v-2h6V5h2v6h6v2z";
    case material::kCloudUpload:
        return "M19.35 10.04C18.67 6.59 15.64 4 12 4 9.11 4 6.6 5.64 5.35 8.04 2.34 8.36 0 10.91 0 14c0 3.31 2.69 6 "
               "6 6h13c2.76 0 5-2.24 5-5 0-2.64-2.05-4.78-4.65-4.96zM14 13v4h-4v-4H7l5-5 5 5h-3z";
    case material::kUploadFile:
        return "M14 2H6c-1.1 0-2 .9-2 2v16c0 1.1.9 2 2 2h12c1.1 0 2-.9 2-2V8l-6-6zm4 18H6V4h7v5h5v11zM8 15.01l1.41 "
               "1.41L11 14.84V19h2v-4.16l1.59 1.59L16 15.01 12.01 11z";
    case material::kTextFields:
        return "M2.5 4v3h5v12h3V7h5V4h-13zm19 5h-9v3h3v7h3v-7h3V9z";
    case material::kInfo:
        return "M12 2C6.48 2 2 6.48 2 12s4.48 10 10 10 10-4.48 10-10S17.52 2 12 2zm1 15h-2v-6h2v6zm0-8h-2V7h2v2z";
    case material::kCheckCircle:
        return "M12 2C6.48 2 2 6.48 2 12s4.48 10 10 10 10-4.48 10-10S17.52 2 12 2zm-2 15-5-5 1.41-1.41L10 14.17l7.59-"
               "7.59L19 8l-9 9z";
    case material::kStars:
        return "M11.99 2C6.47 2 2 6.48 2 12s4.47 10 9.99 10C17.52 22 22 17.52 22 12S17.52 2 11.99 2zm4.24 16L12 "
               "15.45 7.77 18l1.12-4.81-3.73-3.23 4.92-.42L12 5l1.92 4.53 4.92.42-3.73 3.23L16.23 18z";
    case material::kPictureAsPdf:
        return "M20 2H8c-1.1 0-2 .9-2 2v12c0 1.1.9 2 2 2h12c1.1 0 2-.9 2-2V4c0-1.1-.9-2-2-2zm-8.5 7.5c0 .83-.67 "
               "1.5-1.5 1.5H9v2H7.5V7H10c.83 0 1.5.67 1.5 1.5v1zm5 2c0 .83-.67 1.5-1.5 1.5h-2.5V7H15c.83 0 1.5.67 "
               "1.5 1.5v3zm4-3H19v1h1.5V11H19v2h-1.5V7h3v1.5zM9 9.5h1v-1H9v1zM4 6H2v14c0 1.1.9 2 2 2h14v-2H4V6zm10 "
               "5.5h1v-3h-1v3z";
    case material::kDescription:
        return "M14 2H6c-1.1 0-2 .9-2 2v16c0 1.1.9 2 2 2h12c1.1 0 2-.9 2-2V8l-6-6zm2 16H8v-2h8v2zm0-4H8v-2h8v2zm-3-"
               "5V3.5L18.5 9H13z";
    case material::kArticle:
        return "M19 3H5c-1.1 0-2 .9-2 2v14c0 1.1.9 2 2 2h14c1.1 0 2-.9 2-2V5c0-1.1-.9-2-2-2zm-5 14H7v-2h7v2zm3-"
               "4H7v-2h10v2zm0-4H7V7h10v2z";
    case material::kGridOn:
        return "M20 2H4c-1.1 0-2 .9-2 2v16c0 1.1.9 2 2 2h16c1.1 0 2-.9 2-2V4c0-1.1-.9-2-2-2zM8 20H4v-4h4v4zm0-6H4v-"
               "4h4v4zm0-6H4V4h4v4zm6 12h-4v-4h4v4zm0-6h-4v-4h4v4zm0-6h-4V4h4v4zm6 12h-4v-4h4v4zm0-6h-4v-4h4v4zm0-"
               "6h-4V4h4v4z";
    case material::kTableChart:
        return "M10 10.02h5V21h-5zM17 21h3c1.1 0 2-.9 2-2v-9h-5v11zm3-18H5c-1.1 0-2 .9-2 2v3h19V5c0-1.1-.9-2-2-"
               "2zM3 19c0 1.1.9 2 2 2h3V10H3v9z";
    case material::kInsertDriveFile:
        return "M6 2c-1.1 0-2 .9-2 2v16c0 1.1.9 2 2 2h12c1.1 0 2-.9 2-2V8l-6-6H6zm7 7V3.5L18.5 9H13z";
    default:
        return nullptr;
    }
}

} // namespace

SvgIcon* materialIcon(int codePoint, int size, QColor color, QWidget* parent)
{
    QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\">";
    if (const char* d = outline(codePoint))
        svg += QByteArray("<path d=\"") + d + "\"/>";
    svg += "</svg>";
    return SvgIcon::fromData(svg, QSize(size, size), color, parent);
}

} // namespace mofan
