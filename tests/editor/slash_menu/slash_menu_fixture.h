#pragma once
// The article editor with its slash menu, typed into through the shared
// typing helper: the AI image block's maker handed in as the AI layer hands
// it (recording what it was asked for), the emoji picker's store in a
// temporary folder.
#include "editor/editor_page_fixture.h"
#include "support/typed_keys.h"

#include "core/storage/preferences_key_value_store.h"
#include "editor/ai/document_editor_ai_entries.h"
#include "editor/emoji/emoji_picker.h"
#include "editor/slash_menu/slash_emoji_picker.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/built_in_theme.h"
#include "platform/editor/view/overlays/selection_menu.h"
#include "records/json.h"

#include <QTemporaryDir>

namespace mofan::test {

inline const std::string kSlashEmptyParagraph = R"({"type":"paragraph","data":{"delta":[]}})";

class SlashAiStandIn : public DocumentEditorAiEntries {
public:
    BlockComponentBuilders blockBuilders(EditorState&) const override { return {}; }
    std::vector<FloatingToolbarItem> floatingToolbarItems() const override { return {}; }
    std::unique_ptr<Node> createAiImageBlock(const QString& prompt, const Json* selectionBackup) const override
    {
        prompts << prompt;
        backups += selectionBackup ? 1 : 0;
        return Node::create(QStringLiteral("ai_image_generator"), {{"prompt", prompt.toStdString()}});
    }

    mutable QStringList prompts;
    mutable int backups = 0;
};

class SlashMenuPageTest : public EditorPageTest {
protected:
    void openSlash(const std::string& blocks, std::optional<Selection> caret, bool withAi = true,
                   QSize size = {720, 520})
    {
        DocumentEditorPageOptions options;
        options.autoFocus = false;
        options.emojiStore = store;
        if (withAi)
            options.aiEntries = ai;
        openPage(blocks, std::move(options), size, std::move(caret));
        editor()->setFocus();
    }
    SelectionMenu* menu() const { return page->overlays().selectionMenu(); }
    void typeKeys(const QString& text) const { typeKeysInto(editor(), text); }
    QStringList shown(const QString& typed)
    {
        typeKeys(typed);
        return menu() ? menu()->shownNames() : QStringList();
    }
    // Types the slash and the filter, moves down `down` rows and chooses.
    void choose(const QString& typed, int down = 0)
    {
        typeKeys(typed);
        ASSERT_TRUE(menu()) << typed.toStdString();
        for (int i = 0; i < down; ++i)
            press(Qt::Key_Down);
        press(Qt::Key_Return);
    }
    SlashEmojiPopup* emojiPopup() const { return frame->findChild<SlashEmojiPopup*>(); }
    // The open popup's picker once its tables are loaded.
    EmojiPickerMenu* loadedPicker() const
    {
        SlashEmojiPopup* popup = emojiPopup();
        if (!popup || !pumpUntil([&] { return popup->picker()->panel()->isLoaded(); }))
            return nullptr;
        return popup->picker();
    }
    void setTheme(Brightness brightness) const
    {
        frame->setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), brightness));
        QCoreApplication::sendPostedEvents();
    }

    QTemporaryDir dir;
    std::shared_ptr<KeyValueStore> store = std::make_shared<PreferencesKeyValueStore>(dir.filePath("prefs.json"));
    std::shared_ptr<SlashAiStandIn> ai = std::make_shared<SlashAiStandIn>();
};

} // namespace mofan::test
