/*
 * Moves the editor's content to and from the system clipboard through a single QMimeData object.
 * Writing checks the picture's format, then sets each form that is present; reading looks for the
 * same forms and falls back to a decoded bitmap when no encoded picture is offered. Both
 * directions take their picture types from one format table.
 */
#include "platform/clipboard/editor_clipboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <array>
#include <memory>
#include <stdexcept>

namespace mofan {

namespace {

constexpr std::array kEditorClipboardImageFormats = {"png", "jpeg", "gif"};

// Raw bytes of the in-app format read as UTF-8, malformed sequences replaced.
QString inAppJsonText(const QMimeData& data)
{
    const QString format = QString::fromLatin1(kInAppJsonClipboardFormat);
    return QString::fromUtf8(data.data(format));
}

} // namespace

// The match is exact: "jpeg" gives "image/jpeg", while "jpg" or "PNG" gives an empty string.
QString editorClipboardImageMimeType(const QString& format)
{
    for (const char* known : kEditorClipboardImageFormats) {
        if (format == QLatin1String(known))
            return QStringLiteral("image/") + format;
    }
    return {};
}

void writeEditorClipboard(const EditorClipboardData& data)
{
    // A picture without bytes counts as none, so its format is not checked either.
    const bool withImage = data.image && !data.image->bytes.isEmpty();
    QString imageType;
    if (withImage) {
        imageType = editorClipboardImageMimeType(data.image->format);
        if (imageType.isEmpty())
            throw std::invalid_argument(("unsupported image format: " + data.image->format).toStdString());
    }
    auto item = std::make_unique<QMimeData>();
    if (data.plainText)
        item->setText(*data.plainText);
    if (data.html)
        item->setHtml(*data.html);
    if (data.inAppJson)
        item->setData(QString::fromLatin1(kInAppJsonClipboardFormat), data.inAppJson->toUtf8());
    if (withImage)
        item->setData(imageType, data.image->bytes);
    // The clipboard takes ownership.
    QGuiApplication::clipboard()->setMimeData(item.release());
}

EditorClipboardData readEditorClipboard()
{
    EditorClipboardData out;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return out;
    if (data->hasText())
        out.plainText = data->text();
    if (data->hasHtml())
        out.html = data->html();
    if (data->hasFormat(QString::fromLatin1(kInAppJsonClipboardFormat)))
        out.inAppJson = inAppJsonText(*data);
    // The table's order decides: with png and gif both on offer, png is taken. The bytes are
    // handed on as they are, without decoding.
    for (const char* format : kEditorClipboardImageFormats) {
        const QString type = editorClipboardImageMimeType(QString::fromLatin1(format));
        if (data->hasFormat(type)) {
            out.image = EditorClipboardImage{QString::fromLatin1(format), data->data(type)};
            return out;
        }
    }
    if (data->hasImage()) {
        const QImage image = qvariant_cast<QImage>(data->imageData());
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // If the bitmap is null or cannot be encoded, the picture stays unset and the texts are
        // still returned.
        if (!image.isNull() && image.save(&buffer, "PNG"))
            out.image = EditorClipboardImage{QStringLiteral("png"), bytes};
    }
    return out;
}

} // namespace mofan
