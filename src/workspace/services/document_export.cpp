/*
 * Turns an editor document into Markdown and the Markdown into a PDF or Word file on disk.
 * exportMarkdown signs the image addresses in a copy of the document, and writeDocumentExport then
 * takes its text to renderMarkdownPdf, which builds the PDF locally, or to fetchWordFile, which
 * asks the server for the file. A refused Word request comes back as a left result, while an
 * unusable reply is thrown.
 */
#include "workspace/services/document_export.h"

#include "core/api/token_api_client.h"
#include "core/cloud/file_download.h"
#include "core/cloud/object_key.h"
#include "core/cloud/object_storage.h"
#include "core/launch/download_settings.h"
#include "core/launch/font_setup.h"
#include "core/user/current_user.h"
#include "platform/editor/convert/document_markdown_encoder.h"
#include "platform/pdf/pdf_writer.h"
#include "records/json_read.h"
#include "workspace/services/markdown_pdf_converter.h"

#include <QUrl>

#include <exception>
#include <stdexcept>

namespace mofan {

namespace {

constexpr int kFileNameLength = 20;

// Spaces, dots and slashes fail the test, so a name built from kept characters has no path
// separator and no extension of its own.
bool isKeptCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9')
        || (u >= 0x4E00 && u <= 0x9FA5);
}


// The host of the user's storage domain ("https://cdn.example.com" or a bare
// host); empty when the user has none.
QCoro::Task<QString> storageDomainHost()
{
    const auto user = co_await readCurrentUser();
    if (!user || !user->configs || !user->configs->aliyunDomain)
        co_return QString();
    const QString domain = user->configs->aliyunDomain.value().trimmed();
    // fromUserInput adds a scheme to a bare host. The plain QUrl constructor would read such text
    // as a path, and host() would be empty.
    const QUrl url = QUrl::fromUserInput(domain);
    co_return url.host().toLower();
}

QCoro::Task<QString> signedImageUrlFor(QString address, QString storageHost)
{
    // Text that is no web address is used as the object key itself. An address on another host is
    // returned unchanged, and so is every web address when the user has no storage host. On the
    // storage host only the path counts: "/a/b.png" becomes the key "a/b.png", and a query is
    // dropped.
    QString key = address;
    if (isWebAddress(address)) {
        const QUrl url(address);
        if (storageHost.isEmpty() || url.host().toLower() != storageHost)
            co_return address;
        key = url.path();
        while (key.startsWith(QLatin1Char('/')))
            key.remove(0, 1);
    }
    co_return co_await ObjectStorage::instance().signObjectUrl(key, kSignedImageSeconds);
}

// Goes depth first, so images come out in document order. The pointers hold only while the tree
// keeps its nodes; signDocumentImageUrls changes nothing but attributes.
void collectImages(Node& node, std::vector<Node*>& out)
{
    if (node.type() == QStringLiteral("image"))
        out.push_back(&node);
    for (const auto& child : node.children())
        collectImages(*child, out);
}

// The check handed to ensureFontFile: it turns the exception of an unreadable font into false.
bool loadsAsFont(const QString& file)
{
    try {
        loadPdfFont(file);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

QString exportFileExtension(ExportFileType type)
{
    return type == ExportFileType::pdf ? QStringLiteral("pdf") : QStringLiteral("docx");
}

QString exportFileName(const QString& title)
{
    QString out;
    for (const QChar c : title) {
        if (isKeptCharacter(c))
            out += c;
    }
    // The cut comes after the filter, so 20 counts kept characters only: "Q1: plan" gives
    // "Q1plan". A title without a kept character gives an empty name.
    return out.left(kFileNameLength);
}

QCoro::Task<QString> signedImageUrl(QString address)
{
    const QString host = co_await storageDomainHost();
    co_return co_await signedImageUrlFor(address, host);
}

QCoro::Task<> signDocumentImageUrls(EditorDocument& document)
{
    // Read once for the whole document, so the images do not each ask for the user again.
    const QString host = co_await storageDomainHost();
    std::vector<Node*> images;
    collectImages(document.root(), images);
    for (Node* image : images) {
        const Json& url = image->attribute("url");
        if (!url.is_string())
            continue;
        const QString signedUrl = co_await signedImageUrlFor(QString::fromStdString(url.get<std::string>()), host);
        image->setAttribute("url", jsonText(signedUrl));
    }
}

QCoro::Task<QByteArray> renderMarkdownPdf(QString markdown)
{
    const auto& downloads = DownloadSettings::instance();
    const QString regularName = QString::fromLatin1(kRegularFontFile);
    const QString emojiName = QString::fromLatin1(kEmojiFontFile);
    const QString regularFile = co_await ensureFontFile(regularName, downloads.fontAddress(regularName), loadsAsFont);
    const QString emojiFile = co_await ensureFontFile(emojiName, downloads.fontAddress(emojiName), loadsAsFont);
    const QString regular = loadPdfFont(regularFile);
    const QString emoji = loadPdfFont(emojiFile);
    const MarkdownPdfConverter converter(regular, QStringList{regular, emoji});
    const PdfDocument document = co_await converter.convertMarkdownToPdf(markdown);
    co_return co_await document.save();
}

QCoro::Task<Result<QByteArray>> fetchWordFile(QString markdown)
{
    Json body = Json::object();
    body["content"] = jsonText(markdown);
    const TokenApiClient client = co_await createSignedInTokenClient();
    const auto reply = co_await client.postJson(QString::fromLatin1(kExportWordPath), body);
    if (reply.isLeft())
        co_return Result<QByteArray>::left(reply.failure());
    // Absent data becomes a null Json and fails the string test below, so it ends in the same
    // exception as data of another kind.
    const Json data = reply.value().data.valueOr(Json());
    if (!data.is_string())
        throw std::runtime_error("The Word export reply holds no file");
    // With this option a foreign character fails the decoding. The default would skip it and yield
    // a damaged file.
    const auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromStdString(data.get<std::string>()),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        throw std::runtime_error("The Word export reply is no Base64 text");
    co_return Result<QByteArray>::right(*decoded);
}

QCoro::Task<QString> exportMarkdown(const EditorDocument& document)
{
    // Copied before the first suspension: signing must not change the
    // addresses on screen, and the caller's document need not outlive this.
    EditorDocument copy = readEditorDocument(writeEditorDocument(document));
    // Has to finish before the encoding, which takes the addresses as they stand in the copy.
    co_await signDocumentImageUrls(copy);
    co_return encodeDocumentMarkdown(copy);
}

QCoro::Task<Result<bool>> writeDocumentExport(QString markdown, ExportFileType type, QString path)
{
    if (type == ExportFileType::pdf) {
        const QByteArray pdf = co_await renderMarkdownPdf(markdown);
        writeFileAtomically(path, pdf);
        co_return Result<bool>::right(true);
    }
    // Nothing is written until the whole file is in memory, so a refused request leaves a file
    // already at `path` as it was.
    const Result<QByteArray> word = co_await fetchWordFile(markdown);
    if (word.isLeft())
        co_return Result<bool>::left(word.failure());
    writeFileAtomically(path, word.value());
    co_return Result<bool>::right(true);
}

} // namespace mofan
