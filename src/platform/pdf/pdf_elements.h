#pragma once
// What the PDF writer lays out: styled text runs, paragraphs, headers, bullet
// and checkbox rows, tables, pictures and boxes, flowed over pages in order.
#include <QByteArray>
#include <QColor>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>
#include <vector>

namespace mofan {

// Family names: the default first, then the fallbacks in order.
struct PdfFontSet {
    QStringList families;
};

struct PdfTextStyle {
    PdfFontSet fonts;
    double fontSize = 12; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool lineThrough = false;
    std::optional<QColor> color;
    std::optional<QColor> background;

    // Settings of `over` that are set win; decorations add up.
    PdfTextStyle mergedWith(const PdfTextStyle& over) const;
};

struct PdfRun {
    QString text;
    PdfTextStyle style;
};

enum class PdfAlign { none, left, right, center, justify };

struct PdfElement;

// Runs flowed as one paragraph over the full width.
struct PdfRichText {
    std::vector<PdfRun> runs;
    PdfAlign align = PdfAlign::none;
    double bottomMargin = 0;
};

struct PdfHeader {
    int level = 1;
    std::vector<PdfRun> runs;
};

struct PdfBulletItem {
    PdfRun run;
};

struct PdfCheckboxRow {
    bool checked = false;
    QString name; // form-field name; drawn boxes carry none
    PdfRun run;
};

// A cell's elements flow one after another.
struct PdfTable {
    std::vector<std::vector<std::vector<PdfElement>>> rows;
};

// Encoded picture bytes, decoded when drawn; a picture that cannot be decoded
// prints the reason in its place.
struct PdfImage {
    QByteArray bytes;
    QString errorText; // printed instead when the picture could not be had
    PdfTextStyle errorStyle;
};

struct PdfBox {
    PdfRun run;
    QColor background;
    double padding = 0;
};

// Elements kept together in order (a paragraph's text and what it holds).
struct PdfGroup {
    std::vector<PdfElement> children;
};

struct PdfElement {
    std::variant<PdfRichText, PdfHeader, PdfBulletItem, PdfCheckboxRow, PdfTable, PdfImage, PdfBox, PdfGroup> value;
};

struct PdfPageFormat {
    double width = 595.28;  // A4, points
    double height = 841.89;
    double margin = 56.69;  // 2 cm on every side
};

} // namespace mofan
