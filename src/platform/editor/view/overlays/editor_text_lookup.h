#pragma once
// The overlays' built-in texts by name ("textColor", "fontColorBlue" ...).
// The application may look them up in its own translations; without a
// lookup, or where it gives nothing, the English text is shown.
#include <QString>

#include <functional>
#include <optional>

namespace mofan {

using EditorTextLookup = std::function<std::optional<QString>(const QString& name)>;

inline QString editorText(const EditorTextLookup& lookup, const char* name, const char* english)
{
    if (lookup) {
        if (auto text = lookup(QString::fromUtf8(name)))
            return *text;
    }
    return QString::fromUtf8(english);
}

} // namespace mofan
