#pragma once
// One clipboard exchange of the editor: plain text, HTML, the app's own block
// format and a picture, each optional. Every platform is reached through Qt's
// MIME types (on Windows Qt maps them to CF_UNICODETEXT, "HTML Format" and
// the registered picture formats).
#include <QByteArray>
#include <QString>

#include <optional>

namespace mofan {

// The app's own format: the UTF-8 JSON text {"document": <page>} of the
// copied blocks.
inline constexpr const char kInAppJsonClipboardFormat[] = "io.tidewell.InAppJsonType";

struct EditorClipboardImage {
    // "png", "jpeg" or "gif".
    QString format;
    QByteArray bytes;

    bool operator==(const EditorClipboardImage&) const = default;
};

struct EditorClipboardData {
    std::optional<QString> plainText;
    std::optional<QString> html;
    std::optional<QString> inAppJson;
    std::optional<EditorClipboardImage> image;

    bool operator==(const EditorClipboardData&) const = default;
};

// The MIME type of a picture format; empty for a format the editor does not
// exchange.
QString editorClipboardImageMimeType(const QString& format);

// Replaces the clipboard's content by one item offering each present form
// (the picture only with bytes). Throws std::invalid_argument
// "unsupported image format: <format>" for a picture that is not png, jpeg or
// gif, before anything is written.
void writeEditorClipboard(const EditorClipboardData& data);

// What the clipboard offers: the texts when present, and the first of png,
// jpeg and gif it holds. A picture offered only in another form (a bitmap
// from a screenshot tool) is read as png.
EditorClipboardData readEditorClipboard();

} // namespace mofan
