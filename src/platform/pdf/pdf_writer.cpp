/*
 * Turns a list of PDF elements into the bytes of a PDF file by way of a QTextDocument. writePdf
 * puts a QPdfWriter on a memory buffer, has a DocumentBuilder append the elements at a text
 * cursor, and then draws the finished document page by page through a window that slides down it.
 * Element sizes are in points and pass through units() on their way into the layout. The font
 * lookup shares one table across the process behind a mutex, while a document is built from
 * objects local to the call.
 */
#include "platform/pdf/pdf_writer.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFontDatabase>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <stdexcept>

namespace mofan {

namespace {

// Sizes in points.
constexpr double kHeaderBottomMargin = 6;
constexpr double kBulletBottomMargin = 5.67;
// Becomes the document's indent width, so one list level moves in by 14.17 + 5.67 = 19.84 points.
constexpr double kBulletIndent = 14.17 + 5.67; // bullet's left and right margins
constexpr double kCheckboxSize = 10;
constexpr double kCheckboxGap = 6;
constexpr double kCellPadding = 4;
constexpr double kTableBorder = 1;
constexpr int kImageResolution = 4; // pixels per point of drawn checkboxes

// The text layout reads its lengths as pixels at 96 dots per inch and scales
// them to the device; a writer at that resolution keeps the two equal.
constexpr int kDeviceDpi = 96;
constexpr double units(double points)
{
    return points * kDeviceDpi / 72.0;
}

// insertText would turn a plain line feed into a new block and so cut a heading or a list item in
// two; the Unicode line separator only breaks the line.
QString flowText(QString text)
{
    // Line breaks inside a run stay inside its paragraph.
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return text;
}

QTextCharFormat charFormat(const PdfTextStyle& style)
{
    QTextCharFormat format;
    QFont font;
    // With no families given, the default font's family stays in place.
    if (!style.fonts.families.isEmpty())
        font.setFamilies(style.fonts.families);
    font.setPointSizeF(style.fontSize);
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setUnderline(style.underline);
    font.setStrikeOut(style.lineThrough);
    // Copies the font's properties into the format even where they were left at their defaults,
    // not just the ones set above.
    format.setFont(font, QTextCharFormat::FontPropertiesAll);
    format.setForeground(style.color.value_or(QColor(Qt::black)));
    if (style.background)
        format.setBackground(*style.background);
    return format;
}

// No alignment prints like left alignment; the return after the switch serves both.
Qt::Alignment alignment(PdfAlign align)
{
    switch (align) {
    case PdfAlign::right:
        return Qt::AlignRight;
    case PdfAlign::center:
        return Qt::AlignHCenter;
    case PdfAlign::justify:
        return Qt::AlignJustify;
    case PdfAlign::none:
    case PdfAlign::left:
        break;
    }
    return Qt::AlignLeft;
}

QImage checkboxImage(bool checked)
{
    // 10 points at 4 pixels each give a 40 pixel square. Rows place the image at 10 points wide,
    // so the extra pixels add sharpness, not size.
    const int side = int(kCheckboxSize * kImageResolution);
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const double line = kImageResolution;
    painter.setPen(QPen(Qt::black, line));
    // A pen stroke straddles its path, so the rectangle sits half a line inside: with a side of 40
    // and a line of 4 it runs from 2 to 38, and the stroke fills 0 to 40 without being cut off at
    // the edge.
    painter.drawRect(QRectF(line / 2, line / 2, side - line, side - line));
    if (checked) {
        QPainterPath tick;
        // The tick's corners are shares of the side; for 40 pixels they are (8, 20.8), (16.8,
        // 29.6) and (32, 11.2).
        tick.moveTo(side * 0.2, side * 0.52);
        tick.lineTo(side * 0.42, side * 0.74);
        tick.lineTo(side * 0.8, side * 0.28);
        painter.setPen(QPen(Qt::black, line * 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(tick);
    }
    return image;
}

// Builds the text document: one block per paragraph-like element, tables and
// boxes as frames; the document's own pagination flows it over the pages.
class DocumentBuilder {
public:
    // Both checkbox pictures are registered up front under their URLs, so a row just names the one
    // it needs.
    DocumentBuilder(QTextDocument& document, const PdfPageFormat& page)
        : document_(document), cursor_(&document), page_(page)
    {
        document_.addResource(QTextDocument::ImageResource, checkboxUrl(true), checkboxImage(true));
        document_.addResource(QTextDocument::ImageResource, checkboxUrl(false), checkboxImage(false));
    }

    // Also called again from within, for the children of groups and table cells. `width` is the
    // room in points at this depth; tables divide it among their columns and pictures shrink to
    // it.
    void add(const std::vector<PdfElement>& elements, double width)
    {
        // The visit picks the addOne overload by the element's type, so a new kind of element
        // needs an overload before this compiles.
        for (const PdfElement& element : elements)
            std::visit([&](const auto& value) { addOne(value, width); }, element.value);
    }

private:
    static QUrl checkboxUrl(bool checked)
    {
        return QUrl(checked ? QStringLiteral("mofan-pdf:checkbox-on") : QStringLiteral("mofan-pdf:checkbox-off"));
    }

    // A new paragraph, or the empty one that follows a table or a frame.
    void startBlock(const QTextBlockFormat& format, const QTextCharFormat& charFormat = {})
    {
        // Taking over the waiting empty block avoids a blank paragraph at the start of the
        // document, at the top of a cell or box, and after a table.
        if (fresh_) {
            cursor_.setBlockFormat(format);
            cursor_.setBlockCharFormat(charFormat);
            fresh_ = false;
        } else {
            cursor_.insertBlock(format, charFormat);
        }
    }

    void insertRuns(const std::vector<PdfRun>& runs)
    {
        for (const PdfRun& run : runs)
            cursor_.insertText(flowText(run.text), charFormat(run.style));
    }

    void addOne(const PdfRichText& text, double)
    {
        QTextBlockFormat format;
        format.setAlignment(alignment(text.align));
        format.setBottomMargin(units(text.bottomMargin));
        startBlock(format, text.runs.empty() ? QTextCharFormat() : charFormat(text.runs.front().style));
        insertRuns(text.runs);
    }

    void addOne(const PdfHeader& header, double)
    {
        static constexpr double kSizes[] = {32, 28, 20, 17, 14, 10};
        // Levels outside 1 to 6 move to the nearer end, so level 0 prints at 32 points and level 9
        // at 10, and the index into the table stays in range.
        const int level = std::clamp(header.level, 1, 6);
        QTextBlockFormat format;
        format.setHeadingLevel(level);
        format.setBottomMargin(units(kHeaderBottomMargin));
        // Works on a copy since the element is const. Size and weight are overruled for each run;
        // its color, families and other decorations stay.
        std::vector<PdfRun> runs = header.runs;
        for (PdfRun& run : runs) {
            run.style.bold = true;
            run.style.fontSize = kSizes[level - 1];
        }
        startBlock(format, runs.empty() ? QTextCharFormat() : charFormat(runs.front().style));
        insertRuns(runs);
    }

    void addOne(const PdfBulletItem& item, double)
    {
        QTextBlockFormat format;
        format.setBottomMargin(units(kBulletBottomMargin));
        // The block gets the run's format as well, because the layout draws the bullet from the
        // block's format and not from the text after it.
        startBlock(format, charFormat(item.run.style));
        QTextListFormat list;
        list.setStyle(QTextListFormat::ListDisc);
        list.setIndent(1);
        // Puts the block just started into a new list, so each item is a list of its own; with
        // discs there is no numbering to carry on from one to the next.
        cursor_.createList(list);
        cursor_.insertText(flowText(item.run.text), charFormat(item.run.style));
    }

    void addOne(const PdfCheckboxRow& row, double)
    {
        QTextBlockFormat format;
        format.setBottomMargin(units(kBulletBottomMargin));
        startBlock(format, charFormat(row.run.style));
        QTextImageFormat box;
        // The name has to equal the URL registered in the constructor, or the layout finds no
        // picture for it.
        box.setName(checkboxUrl(row.checked).toString());
        box.setWidth(units(kCheckboxSize));
        box.setHeight(units(kCheckboxSize));
        box.setVerticalAlignment(QTextCharFormat::AlignMiddle);
        cursor_.insertImage(box);
        // The gap is one space whose letter spacing adds 6 points (8 units) to its own width. It
        // has a format of its own so that the row's text is not spaced out too.
        QTextCharFormat gap = charFormat(row.run.style);
        gap.setFontLetterSpacingType(QFont::AbsoluteSpacing);
        gap.setFontLetterSpacing(units(kCheckboxGap));
        cursor_.insertText(QStringLiteral(" "), gap);
        cursor_.insertText(flowText(row.run.text), charFormat(row.run.style));
    }

    void addOne(const PdfTable& table, double width)
    {
        // The longest row decides the number of columns; shorter rows leave their last cells
        // empty.
        int columns = 0;
        for (const auto& row : table.rows)
            columns = std::max(columns, int(row.size()));
        // Leaves before the cursor is touched, so a table without cells adds nothing and `fresh_`
        // stays true to the current block.
        if (table.rows.empty() || columns == 0)
            return;
        QTextTableFormat format;
        format.setBorder(units(kTableBorder));
        format.setBorderBrush(Qt::black);
        format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        format.setBorderCollapse(true);
        format.setCellSpacing(0);
        format.setCellPadding(units(kCellPadding));
        format.setHeaderRowCount(0);
        format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
        // A paragraph already in use is left alone; the table gets a block of its own behind it.
        if (!fresh_)
            cursor_.insertBlock();
        QTextTable* textTable = cursor_.insertTable(int(table.rows.size()), columns, format);
        // Room for a cell's contents, less padding and border: 481.9 points over three columns
        // leave 160.63 - 8 - 1 = 151.63. The floor of 1 keeps the width positive for the picture
        // scaling when there are many columns.
        const double cellWidth = std::max(1.0, width / columns - 2 * kCellPadding - kTableBorder);
        for (int r = 0; r < int(table.rows.size()); ++r) {
            for (int c = 0; c < int(table.rows[r].size()); ++c) {
                // The cursor is fetched anew for each cell, since the contents of the previous
                // one, a nested table for instance, may have left it elsewhere. A new cell holds
                // one empty block, hence `fresh_`.
                cursor_ = textTable->cellAt(r, c).firstCursorPosition();
                fresh_ = true;
                add(table.rows[r][c], cellWidth);
            }
        }
        leave(textTable);
    }

    void addOne(const PdfImage& image, double width)
    {
        QImage picture;
        // With an error text given, the bytes are not even tried, and the null picture leads to
        // the text below.
        if (image.errorText.isEmpty())
            picture.loadFromData(image.bytes);
        if (picture.isNull()) {
            const QString text = image.errorText.isEmpty() ? undecodablePictureText(image.bytes) : image.errorText;
            addOne(PdfRichText{{PdfRun{text, image.errorStyle}}}, width);
            return;
        }
        // The running number gives each picture its own name; with a shared one, a later picture
        // would replace an earlier one.
        const QUrl name(QStringLiteral("mofan-pdf:image-%1").arg(++images_));
        document_.addResource(QTextDocument::ImageResource, name, picture);
        // Pixels as points, shrunk to fit the width and one page's height.
        const double maxHeight = page_.height - 2 * page_.margin - 2;
        // The 1.0 keeps small pictures from growing. On a default page a 1000 by 500 picture is
        // limited by its width: 481.9 / 1000 = 0.4819, which prints it at 481.9 by 240.95 points.
        const double scale = std::min({1.0, width / picture.width(), maxHeight / picture.height()});
        QTextImageFormat format;
        format.setName(name.toString());
        format.setWidth(units(picture.width() * scale));
        format.setHeight(units(picture.height() * scale));
        QTextBlockFormat block;
        block.setAlignment(Qt::AlignHCenter);
        startBlock(block);
        cursor_.insertImage(format);
    }

    void addOne(const PdfBox& box, double width)
    {
        QTextFrameFormat format;
        format.setBackground(box.background);
        format.setPadding(units(box.padding));
        format.setBorder(0);
        format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
        if (!fresh_)
            cursor_.insertBlock();
        QTextFrame* frame = cursor_.insertFrame(format);
        // insertFrame leaves the cursor in the frame's empty first block, which startBlock then
        // takes over.
        fresh_ = true;
        QTextBlockFormat block;
        block.setNonBreakableLines(false);
        startBlock(block, charFormat(box.run.style));
        cursor_.insertText(flowText(box.run.text), charFormat(box.run.style));
        (void)width;
        leave(frame);
    }

    // A group brings no frame or spacing; its children land as if they stood in its place.
    void addOne(const PdfGroup& group, double width) { add(group.children, width); }

    // Continues in the empty paragraph after the frame.
    void leave(QTextFrame* frame)
    {
        // The frame's last position is still inside it, so one step to the next block is needed to
        // get out. For a nested table that block belongs to the outer cell.
        cursor_ = frame->lastCursorPosition();
        cursor_.movePosition(QTextCursor::NextBlock);
        fresh_ = true;
    }

    QTextDocument& document_;
    QTextCursor cursor_;
    PdfPageFormat page_;
    // True while the cursor stands in an empty block that no element has claimed. Code that moves
    // the cursor into such a block must set it, or a blank paragraph appears.
    bool fresh_ = true;
    int images_ = 0;
};

} // namespace

QString loadPdfFont(const QString& file)
{
    static QMutex mutex;
    static QHash<QString, QString> families;
    // Held through the loading too, so two threads asking for the same file cannot both add it to
    // the font database.
    const QMutexLocker lock(&mutex);
    if (const auto known = families.constFind(file); known != families.cend())
        return *known;
    const int id = QFontDatabase::addApplicationFont(file);
    const QStringList names = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    // Covers a file that was refused and one that yields no family. The failure is not stored, so
    // a later call tries the file again.
    if (names.isEmpty())
        throw std::runtime_error(("Cannot read the font " + file).toStdString());
    families.insert(file, names.front());
    return names.front();
}

QString undecodablePictureText(const QByteArray& bytes)
{
    return QStringLiteral("图片无法解码（%1 字节，不是可识别的图片格式）").arg(bytes.size());
}

QByteArray writePdf(const std::vector<PdfElement>& content, const PdfPageFormat& page)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The block ends the writer's life before the bytes are checked. Inside it the document is
        // declared after the writer, and so destroyed first, because its layout points at the
        // writer.
        QPdfWriter writer(&buffer);
        writer.setResolution(kDeviceDpi);
        writer.setPageSize(QPageSize(QSizeF(page.width, page.height), QPageSize::Point));
        // The margin is part of the document's root frame; a margin here as well would be applied
        // on top of it.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
        writer.setCreator(QStringLiteral("墨帆"));

        QTextDocument document;
        // Text is measured with the writer's metrics, so line breaks do not depend on a screen.
        document.documentLayout()->setPaintDevice(&writer);
        document.setUndoRedoEnabled(false);
        document.setIndentWidth(units(kBulletIndent));
        QTextFrameFormat root = document.rootFrame()->frameFormat();
        root.setMargin(units(page.margin)); // the layout repeats top and bottom on every page
        document.rootFrame()->setFrameFormat(root);
        document.setPageSize(QSizeF(units(page.width), units(page.height)));

        DocumentBuilder builder(document, page);
        builder.add(content, page.width - 2 * page.margin);

        QPainter painter;
        if (!painter.begin(&writer))
            throw std::runtime_error("The PDF writer cannot start a page");
        // Empty content still gives a file with one page.
        const int pages = std::max(1, document.pageCount());
        for (int i = 0; i < pages; ++i) {
            // Beginning to paint opens the first page, so a new one is asked for from the second
            // round on.
            if (i > 0 && !writer.newPage())
                throw std::runtime_error("The PDF writer cannot add a page");
            // The part of the long document that falls on this page; on A4 the second starts at
            // about 1122.5 units. The translation moves it up to the page's top, and save and
            // restore keep the shifts from adding up.
            const QRectF view(0, i * units(page.height), units(page.width), units(page.height));
            painter.save();
            painter.translate(0, -view.top());
            painter.setClipRect(view);
            QAbstractTextDocumentLayout::PaintContext context;
            context.clip = view;
            context.palette.setColor(QPalette::Text, Qt::black);
            document.documentLayout()->draw(&painter, context);
            painter.restore();
        }
        // Ending the painter completes the file, so a failure at that stage is caught here.
        if (!painter.end())
            throw std::runtime_error("The PDF writer failed");
    }
    if (bytes.isEmpty())
        throw std::runtime_error("The PDF writer wrote nothing");
    return bytes;
}

} // namespace mofan
