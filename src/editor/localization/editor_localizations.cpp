#include "editor/localization/editor_localizations.h"

#include "kit/i18n/localization.h"

namespace mofan {

EditorTextLookup editorLocalizations()
{
    // Looked up each time a text is shown, so the language in use now counts.
    return [](const QString& name) -> std::optional<QString> {
        const QString key = QStringLiteral("editor.") + name;
        const Localization& localization = Localization::instance();
        if (!localization.contains(key))
            return std::nullopt;
        return localization.text(key);
    };
}

} // namespace mofan
