/*
 * Settles which way a block's text runs. A value is picked first and interpreted afterwards, so
 * the block's own setting and the editor's default go through the same checks.
 */
#include "platform/editor/view/text_direction.h"

#include "platform/editor/model/node.h"

namespace mofan {

std::optional<Qt::LayoutDirection> firstStrongDirection(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t code = text[i].unicode();
        // A character beyond U+FFFF takes two UTF-16 units. They are joined so that its own class
        // is looked up: the Adlam letter U+1E900 then counts as right-to-left.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        switch (QChar::direction(code)) {
        case QChar::DirL: return Qt::LeftToRight;
        case QChar::DirR:
        case QChar::DirAL: return Qt::RightToLeft;
        // Digits, spaces and punctuation decide nothing, so the scan goes on.
        default: break;
        }
    }
    return std::nullopt;
}

Qt::LayoutDirection resolveTextDirection(const Node& node, const std::optional<QString>& defaultDirection,
                                         Qt::LayoutDirection layoutDirection,
                                         std::optional<Qt::LayoutDirection> lastDirection)
{
    QString value;
    // Any string on the block hides the default, even an unknown one, which then ends at the
    // layout direction.
    if (const Json& own = node.attribute("textDirection"); own.is_string())
        value = QString::fromStdString(own.get<std::string>());
    else if (defaultDirection)
        value = *defaultDirection;
    if (value == u"ltr")
        return Qt::LeftToRight;
    if (value == u"rtl")
        return Qt::RightToLeft;
    if (value == u"auto") {
        if (const auto found = firstStrongDirection(node.plainText()))
            return *found;
        // Keeps a block whose text was just emptied from flipping sides.
        return lastDirection.value_or(layoutDirection);
    }
    return layoutDirection;
}

} // namespace mofan
