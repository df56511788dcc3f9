#pragma once
// What the standard commands need from the view, the platform and the
// converters. The view fills these when it takes the editor into use; the
// command lists hold a shared pointer and read the hooks each time a command
// runs. A hook left empty makes its command fall back as noted.
#include "platform/editor/model/document.h"

#include <QtCore/QString>
#include <QtCore/QUrl>

#include <functional>
#include <optional>

namespace mofan {

class EditorState;

struct EditorCommandHooks {
    // The caret place one visual line above (direction -1) or below (+1)
    // `from`, possibly in another block; nothing at the first (last) line of
    // the document. Without the hook a block counts as one line.
    std::function<std::optional<Position>(const Position& from, int direction)> positionOnAdjacentLine;
    // Scrolls the editor by one page up (-1) or down (+1).
    std::function<void(int direction)> scrollByPage;

    // Opens the slash menu at the caret (the "/" is typed already).
    std::function<void(EditorState&)> showSlashMenu;
    // Opens the link menu for a selection inside one block; `isLink` tells
    // whether all of it is a link already.
    std::function<void(EditorState&, const Selection&, bool isLink)> showLinkMenu;
    // Opens a web address with the system (only http, https and mailto reach it).
    std::function<void(const QUrl&)> openUrl;

    // The system clipboard. Without them copy, cut and paste do nothing.
    std::function<void(const QString& plainText, const QString& html)> writeClipboard;
    std::function<QString()> readClipboardText;
    std::function<QString()> readClipboardHtml;

    // Document <-> HTML. Without them copies carry plain text only and pastes
    // read the plain text.
    std::function<QString(const Document&)> encodeHtml;
    std::function<std::optional<Document>(const QString& html)> decodeHtml;
};

} // namespace mofan
