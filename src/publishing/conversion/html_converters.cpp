/*
 * Renders document blocks as HTML fragments for Baijiahao, Toutiao and Zhihu. A block's text is
 * escaped first, then wrapped in the marks of its first run where the dialect keeps them, and last
 * put into the platform's own tags. Images are rendered by coroutines that catch standard
 * exceptions and give an empty fragment, whereas a table error leaves the renderer. The small
 * functions at the top hold what the converters share, and bjhHtmlFromDocument runs a whole
 * document through the Baijiahao converter.
 */
#include "publishing/conversion/html_converters.h"

#include "core/cloud/image_cache_service.h"
#include "core/logging/log.h"
#include "core/sites/platform_sites.h"
#include "platform/editor/model/node.h"
#include "publishing/conversion/html_marks.h"
#include "publishing/conversion/table_grid.h"
#include "workspace/models/document_walk.h"
#include "publishing/services/platform_api_client.h"
#include "records/json_parse.h"

#include <QRandomGenerator>

#include <cmath>
#include <stdexcept>
#include <utility>

namespace mofan {

namespace {

// These are UTF-8 literals and must be decoded with fromUtf8. QLatin1String would garble them in
// the log.
const char* const kBjhImageFailure = "百家号图片解析失败：";
const char* const kToutiaoImageFailure = "头条内容区图片上传失败：";

// The basis of the text renderers below. Escaping comes before any tag is added, since escaping
// afterwards would turn the tags themselves into visible text.
QString escapedTextOf(const Node& block)
{
    return escapeHtml(blockPlainText(block));
}

// The rich marks are strong, em, u, s and the link with Toutiao's attributes. The first run
// decides for the whole block.
QString richBlockText(const Node& block)
{
    return applyRichMarks(block, escapedTextOf(block));
}

// The plain marks are only b, i and a bare link, so underline and strikethrough are lost here.
QString plainMarkedText(const Node& block)
{
    return applyPlainMarks(block, escapedTextOf(block));
}

// The function passed as marked picks the dialect: richBlockText for Baijiahao and Toutiao,
// plainMarkedText for Zhihu. The item pointers must not be null.
QString htmlListItems(const std::vector<const Node*>& items, QString (*marked)(const Node&))
{
    QString out;
    for (const Node* item : items) {
        out += QLatin1String("<li>");
        out += marked(*item);
        out += QLatin1String("</li>");
    }
    return out;
}

// "<pre>" without a language, else the language as the pre element's lang.
QString languageCodeBlock(const Node& block)
{
    // A language that is not a string counts as none. It becomes an attribute value and so gets
    // the attribute escape, while the code gets the full text escape and no marks.
    const Json& language = block.attribute("language");
    const QString name = language.is_string() ? QString::fromStdString(language.get_ref<const std::string&>()) : QString();
    if (name.isEmpty())
        return QLatin1String("<pre>") + escapedTextOf(block) + QLatin1String("</pre>");
    return QLatin1String("<pre lang=\"") + escapeHtmlAttribute(name) + QLatin1String("\">") + escapedTextOf(block)
        + QLatin1String("</pre>");
}

QString plainBlockquote(const Node& block)
{
    return QLatin1String("<blockquote>") + plainMarkedText(block) + QLatin1String("</blockquote>");
}

// Whole pixels, halves away from zero.
QString roundedPixels(double pixels)
{
    // Adding 0.0 turns a negative zero into a plain one: -0.3 rounds to -0.0 and would otherwise
    // print as "-0". A width of 80.5 gives "81".
    return QString::number(std::round(pixels) + 0.0, 'f', 0);
}

// The image's "url"; "" when it has none. Throws when it holds no text.
QString imageAddressOf(const Node& block)
{
    const Json& url = block.attribute("url");
    if (url.is_null())
        return {};
    // The throw ends up in the catch of the calling renderImage, so a malformed address costs the
    // one image and not the article.
    if (!url.is_string())
        throw std::runtime_error("the image's \"url\" is no text");
    return QString::fromStdString(url.get_ref<const std::string&>());
}

// A value of a platform's reply as the reply gives it: a text as it is, any
// other value in its JSON form, nothing as "".
QString replyValueText(const Json& object, const char* key)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return {};
    if (it->is_string())
        return QString::fromStdString(it->get_ref<const std::string&>());
    return QString::fromStdString(it->dump());
}

// Builds Toutiao's image block from the upload reply. Only "image_url" is required, and its
// absence throws so that renderImage can log the reason. A missing uri, width or height just
// leaves its attribute empty.
QString toutiaoImageHtml(const HttpReply& reply)
{
    const Json body = parseJsonText(reply.body);
    if (!body.is_object())
        throw std::runtime_error("the reply is no JSON object");
    const auto data = body.find("data");
    if (data == body.end() || !data->is_object())
        throw std::runtime_error("the reply has no \"data\"");
    const QString url = replyValueText(*data, "image_url");
    if (url.isEmpty())
        throw std::runtime_error("the reply's \"data\" has no \"image_url\"");
    // The sizes may come as numbers or as text: 640 and "640" both end up as img_width="640".
    return QLatin1String("<div class=\"pgc-img\"><img src=\"") + escapeHtmlAttribute(url)
        + QLatin1String("\" class=\"\" image_type=\"\" mime_type=\"\" web_uri=\"")
        + escapeHtmlAttribute(replyValueText(*data, "image_uri")) + QLatin1String("\" img_width=\"")
        + escapeHtmlAttribute(replyValueText(*data, "image_width")) + QLatin1String("\" img_height=\"")
        + escapeHtmlAttribute(replyValueText(*data, "image_height"))
        + QLatin1String("\"><p class=\"pgc-img-caption\"></p></div>");
}

// Unlike the Toutiao version, a reply without a usable "original_src" gives an empty fragment
// instead of throwing, as Zhihu's failures are not logged. A missing watermark address only leaves
// its attribute empty.
QString zhihuImageHtml(const HttpReply& reply)
{
    const Json body = parseJsonText(reply.body);
    if (!body.is_object())
        return {};
    const auto original = body.find("original_src");
    if (original == body.end() || !original->is_string() || original->get_ref<const std::string&>().empty())
        return {};
    const QString source = escapeHtmlAttribute(QString::fromStdString(original->get_ref<const std::string&>()));
    return QLatin1String("<img src =\"") + source + QLatin1String("\" data-original-src=\"") + source
        + QLatin1String("\" data-watermark-src=\"") + escapeHtmlAttribute(replyValueText(body, "watermark_src"))
        + QLatin1String("\"> ");
}

// An identifier for one Baijiahao heading, from the system's secure source.
QString bjhHeadingIdentifier()
{
    // Four 32-bit words, each padded to 8 hex digits, always give 32 characters: the word 0x1f
    // becomes "0000001f". Without the padding the length would vary.
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    QString id;
    for (quint32 word : words)
        id += QStringLiteral("%1").arg(word, 8, 16, QLatin1Char('0'));
    return id;
}

} // namespace

// --- Baijiahao and Toutiao ---

QString RichHtmlConverter::renderParagraph(const Node& block)
{
    return QLatin1String("<p>") + richBlockText(block) + QLatin1String("</p>");
}

// To-do lists and toggle lists have no form in this dialect and leave nothing in the body.
QString RichHtmlConverter::renderTodoList()
{
    return {};
}

QString RichHtmlConverter::renderToggleList()
{
    return {};
}

QString RichHtmlConverter::renderDivider()
{
    return QStringLiteral("<hr>");
}

// Places the cells in a flat array by grid position first and writes the rows afterwards, so a
// position without a cell stays empty and still gets its td. Cell text is escaped but carries no
// marks.
QString RichHtmlConverter::renderTable(const Node& block)
{
    const TableGrid grid = readTableGrid(block);
    std::vector<QString> texts(std::size_t(grid.rows * grid.columns));
    double tableWidth = 0;
    QStringList columnWidths;
    for (const PlacedTableCell& cell : grid.cells) {
        texts[grid.indexOf(cell.row, cell.column)] = escapedTextOf(*cell.text);
        // Only the first row sets the widths. They are appended in the order of grid.cells, so
        // that row's cells must come from left to right for columnWidths[column] to fit its
        // column. The total adds the unrounded widths: two columns of 80.4 are written as 80 each,
        // but the table as 161.
        if (cell.row == 0) {
            const double width = tableCellWidth(cell);
            tableWidth += width;
            columnWidths.append(roundedPixels(width));
        }
    }
    // Guards the columnWidths[column] lookup below, which would otherwise run past the end of the
    // list. No catch here holds this error back, so it reaches the caller.
    if (columnWidths.size() < grid.columns)
        throw DocumentConversionError("the table's first row has fewer widths than the table has columns");

    QString out = QLatin1String("<div class=\"tableWrapper\"><table style=\"width: ") + roundedPixels(tableWidth)
        + QLatin1String("px;\"><colgroup>");
    for (const QString& width : columnWidths)
        out += QLatin1String("<col style=\"width: ") + width + QLatin1String("px;\">");
    out += QLatin1String("</colgroup><tbody>");
    for (qint64 row = 0; row < grid.rows; ++row) {
        out += QLatin1String("<tr>");
        for (qint64 column = 0; column < grid.columns; ++column) {
            const QString& text = texts[grid.indexOf(row, column)];
            out += QLatin1String("<td data-colwidth=\"") + columnWidths[column];
            // An empty cell gets a line break in place of an empty paragraph.
            if (text.isEmpty())
                out += QLatin1String("\"><br></td>");
            else
                out += QLatin1String("\"><p>") + text + QLatin1String("</p></td>");
        }
        out += QLatin1String("</tr>");
    }
    out += QLatin1String("</tbody></table></div>");
    return out;
}

// The numbering starts at 1 for each list, whatever number the items had in the document.
QString RichHtmlConverter::renderNumberedList(const std::vector<const Node*>& items)
{
    return QLatin1String("<ol start=\"1\">") + htmlListItems(items, richBlockText) + QLatin1String("</ol>");
}

QString RichHtmlConverter::renderBulletedList(const std::vector<const Node*>& items)
{
    return QLatin1String("<ul>") + htmlListItems(items, richBlockText) + QLatin1String("</ul>");
}

// Each call draws a new identifier, so converting the same document twice gives different HTML.
QString BjhHtmlConverter::renderHeading(const Node& block)
{
    return QLatin1String("<h3 data-diagnose-id=\"") + bjhHeadingIdentifier() + QLatin1String("\" >") + richBlockText(block)
        + QLatin1String("</h3>");
}

// Nothing is fetched or uploaded, which is why the headers go unused. An image without an address
// is skipped silently, and only an address that is not text is logged.
QCoro::Task<QString> BjhHtmlConverter::renderImage(const Node& block, OutsideHeaders /*headers*/)
{
    try {
        const QString address = imageAddressOf(block);
        if (address.isEmpty())
            co_return QString();
        co_return QLatin1String("<p class=\"bjh-image-container cant-justify\"><img src=\"")
            + escapeHtmlAttribute(address) + QLatin1String("\" data-bjh-type=\"IMG\"></p>");
    } catch (const std::exception& error) {
        logDebug(QString::fromUtf8(kBjhImageFailure) + QString::fromUtf8(error.what()));
    }
    co_return QString();
}

// Quotes take the plain marks, so bold is b here but strong in a Baijiahao paragraph.
QString BjhHtmlConverter::renderQuote(const Node& block)
{
    return plainBlockquote(block);
}

QString BjhHtmlConverter::renderCode(const Node& block)
{
    return languageCodeBlock(block);
}

ToutiaoHtmlConverter::ToutiaoHtmlConverter(std::shared_ptr<ImageCacheService> imageCache)
    : imageCache_(std::move(imageCache))
{
}

QString ToutiaoHtmlConverter::renderHeading(const Node& block)
{
    return QLatin1String("<h1 spellcheck=\"false\" class=\"pgc-h-arrow-right\" >") + richBlockText(block)
        + QLatin1String("</h1>");
}

// Downloads the picture to a cached file, uploads that file as multipart and renders the reply.
// The steps depend on each other, so the first one that throws ends the chain and the image is
// left out.
QCoro::Task<QString> ToutiaoHtmlConverter::renderImage(const Node& block, OutsideHeaders headers)
{
    QString failure;
    QString html;
    try {
        const QString address = imageAddressOf(block);
        if (address.isEmpty())
            co_return QString();
        // The local copy keeps the cache service alive in the coroutine's frame while the download
        // is awaited, even if the converter goes away. For the same reason the block is read only
        // before the first co_await.
        const std::shared_ptr<ImageCacheService> cache = imageCache_;
        const QString file = co_await cache->downloadImageToCache(address);
        const PlatformApiClient client(PlatformSites::origin(PlatformSite::toutiaoMediaPlatform));
        const QString path = QString::fromLatin1(kImageUploadPath);
        const HttpReply reply = co_await client.postMultipart(path, std::move(headers), file);
        html = toutiaoImageHtml(reply);
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    // Tested for null and not for empty: an exception with an empty message still gives a non-null
    // string and so counts as a failure.
    if (!failure.isNull()) {
        logDebug(QString::fromUtf8(kToutiaoImageFailure) + failure);
        co_return QString();
    }
    co_return html;
}

// The quote's text is escaped only, so its links and marks are dropped.
QString ToutiaoHtmlConverter::renderQuote(const Node& block)
{
    return QLatin1String("<blockquote class=\"pgc-blockquote-abstract\"><p>") + escapedTextOf(block)
        + QLatin1String("</p></blockquote>");
}

// The language is fixed to javascript, and the block's own language is not read.
QString ToutiaoHtmlConverter::renderCode(const Node& block)
{
    return QLatin1String("<pre language=\"javascript\" code_block=\"true\"><code>") + escapedTextOf(block)
        + QLatin1String("</code></pre>");
}

// --- Zhihu ---

ZhihuHtmlConverter::ZhihuHtmlConverter(ZhihuImageUpload upload) : upload_(std::move(upload)) {}

QString ZhihuHtmlConverter::renderParagraph(const Node& block)
{
    return QLatin1String("<p>") + plainMarkedText(block) + QLatin1String("</p>");
}

QString ZhihuHtmlConverter::renderHeading(const Node& block)
{
    // Counts the blocks above the heading but stops at two. A heading right under the root has one
    // ancestor and becomes h1, and one nested at any greater depth becomes h2.
    int ancestors = 0;
    for (const Node* above = block.parent(); above && ancestors < 2; above = above->parent())
        ++ancestors;
    const QString level = QString::number(ancestors);
    return QLatin1String("<h") + level + QLatin1Char('>') + plainMarkedText(block) + QLatin1String("</h") + level
        + QLatin1Char('>');
}

QCoro::Task<QString> ZhihuHtmlConverter::renderImage(const Node& block, OutsideHeaders headers)
{
    QString html;
    try {
        const QString address = imageAddressOf(block);
        if (address.isEmpty())
            co_return QString();
        // Copied into the coroutine's frame so that the callable outlives the wait. If it is a
        // lambda coroutine, its captures live in the callable itself and would be gone with the
        // converter.
        const ZhihuImageUpload upload = upload_;
        QCoro::Task<HttpReply> uploading = upload(address, std::move(headers));
        const HttpReply reply = co_await std::move(uploading);
        html = zhihuImageHtml(reply);
    } catch (const std::exception&) {
        // A failed image is left out without a word.
        html.clear();
    }
    co_return html;
}

QString ZhihuHtmlConverter::renderTodoList()
{
    return {};
}

QString ZhihuHtmlConverter::renderQuote(const Node& block)
{
    return plainBlockquote(block);
}

QString ZhihuHtmlConverter::renderTable(const Node& block)
{
    const TableGrid grid = readTableGrid(block);
    std::vector<QString> texts(std::size_t(grid.rows * grid.columns));
    double tableWidth = 0;
    for (const PlacedTableCell& cell : grid.cells) {
        // Zhihu cells keep their link, bold and italic, unlike those of the rich tables.
        texts[grid.indexOf(cell.row, cell.column)] = plainMarkedText(*cell.text);
        tableWidth += tableCellWidth(cell);
    }
    // The widths of all cells divided by the rows give the average row width. Two rows of three
    // cells at 150 make 900 / 2 = 450, so "normal", while exactly 400 is still "small". The row
    // check avoids a division by zero.
    const bool wide = grid.rows > 0 && tableWidth / double(grid.rows) > 400;
    QString out = QLatin1String("<table data-draft-node=\"block\" data-draft-type=\"table\" data-size=\"")
        + QLatin1String(wide ? "normal" : "small") + QLatin1String("\"><tbody>");
    for (qint64 row = 0; row < grid.rows; ++row) {
        out += QLatin1String("<tr>");
        for (qint64 column = 0; column < grid.columns; ++column)
            out += QLatin1String("<td>") + texts[grid.indexOf(row, column)] + QLatin1String("</td>");
        out += QLatin1String("</tr>");
    }
    out += QLatin1String("</tbody></table>");
    return out;
}

QString ZhihuHtmlConverter::renderToggleList()
{
    return {};
}

QString ZhihuHtmlConverter::renderDivider()
{
    return QStringLiteral("<hr />");
}

QString ZhihuHtmlConverter::renderCode(const Node& block)
{
    return languageCodeBlock(block);
}

// The same items as in the rich lists, but with the plain marks and without a start attribute.
QString ZhihuHtmlConverter::renderNumberedList(const std::vector<const Node*>& items)
{
    return QLatin1String("<ol>") + htmlListItems(items, plainMarkedText) + QLatin1String("</ol>");
}

QString ZhihuHtmlConverter::renderBulletedList(const std::vector<const Node*>& items)
{
    return QLatin1String("<ul>") + htmlListItems(items, plainMarkedText) + QLatin1String("</ul>");
}

QCoro::Task<QString> bjhHtmlFromDocument(Nullable<QString> content, OutsideHeaders headers)
{
    // The converter is handed over to convertDocument, which owns it from then on, so nothing here
    // may use it after the move.
    auto converter = std::make_unique<BjhHtmlConverter>();
    QString html = co_await convertDocument(std::move(converter), std::move(content), std::move(headers));
    co_return html;
}

} // namespace mofan
