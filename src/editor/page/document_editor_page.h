#pragma once
// The article editor: the block editor on one editor state with the app's
// builders, style and placeholders, the article's key lists and context
// menu, the slash menu, the floating toolbar (ending with the text-direction
// items while the layout runs right to left), the find and replace panel on
// ctrl+f and ctrl+h, and a tap area below the last block that puts the caret
// in an empty paragraph at the end. Saving is the owner's: it listens to the
// state's transactions.
#include "editor/page/editor_page_style.h"
#include "records/broadcast.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

namespace mofan {

class CloudImageLibrary;
class DocumentAppearanceCubit;
class DocumentEditorAiEntries;
class EditorCommandShortcuts;
class EditorOverlays;
class EditorState;
class EditorWidget;
class FilePickerService;
class ImageCacheService;
class ImagePlaceholderMenus;
class KeyValueStore;
struct DocumentEditorHooks;
struct FloatingToolbarItem;

struct DocumentEditorPageOptions {
    // Whether the editor takes the focus as it opens; unset: when the
    // document has no text yet (the caret then goes to its first text block).
    std::optional<bool> autoFocus;
    QMarginsF padding = kDocumentEditorPadding;
    // Text size and default text direction; 16 and none without it.
    std::shared_ptr<DocumentAppearanceCubit> documentAppearance;
    // The user's key bindings; a rebinding reaches the open page at once.
    // The built-in bindings without it.
    std::shared_ptr<EditorCommandShortcuts> shortcuts;
    // The AI blocks and entries, when the AI features are there.
    std::shared_ptr<const DocumentEditorAiEntries> aiEntries;
    // Where pasted pictures are uploaded from; one over the environment's
    // image cache folder without it.
    std::shared_ptr<ImageCacheService> imageCache;
    // Where the image menu's local files are picked (the system's dialog
    // without it) and its cloud tab's library (the tab is left out without
    // one).
    std::shared_ptr<FilePickerService> imageFiles;
    std::shared_ptr<CloudImageLibrary> cloudImages;
    // The emoji picker's tables and usage list; the app's preferences store
    // without it.
    std::shared_ptr<KeyValueStore> emojiStore;
};

class DocumentEditorPage : public QWidget {
    Q_OBJECT

public:
    static constexpr int kFooterHeight = 200;

    // The state outlives the page.
    explicit DocumentEditorPage(EditorState& state, DocumentEditorPageOptions options = {}, QWidget* parent = nullptr);
    ~DocumentEditorPage() override;

    EditorState& state() const { return state_; }
    EditorWidget* editor() const { return editor_; }
    EditorOverlays& overlays() const { return *overlays_; }
    // Whether the editor took (or takes, once shown) the focus as it opened.
    bool autoFocus() const { return autoFocus_; }
    // The AI blocks and entries the page was given; null without them.
    const DocumentEditorAiEntries* aiEntries() const { return options_.aiEntries.get(); }
    // The toolbar's image entry: an empty image block at the caret, then its
    // source menu.
    void insertImageAndOpenMenu();
    // The editor takes the user's bindings of `shortcuts` now and every
    // rebinding at once (none: the bindings stay as they are).
    void followShortcuts(std::shared_ptr<EditorCommandShortcuts> shortcuts);

    // The floating toolbar's items for a layout direction: the AI entries,
    // then the headings, the formats (shown while any selected block is a
    // text block), the lists, the colours, the link and the quote, and the
    // text directions only for right to left (at the end). No inline code.
    static std::vector<FloatingToolbarItem> floatingToolbarItems(const DocumentEditorAiEntries* ai,
                                                                 Qt::LayoutDirection direction);

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void applyShortcuts();
    void applyAppearance();

    EditorState& state_;
    DocumentEditorPageOptions options_;
    std::shared_ptr<DocumentEditorHooks> hooks_;
    std::shared_ptr<ImagePlaceholderMenus> imageMenus_;
    EditorWidget* editor_ = nullptr;
    EditorOverlays* overlays_ = nullptr;
    Qt::LayoutDirection toolbarDirection_ = Qt::LeftToRight;
    bool autoFocus_ = false;
    bool focusedOnce_ = false;
    Subscription shortcutChanges_;
    Subscription appearanceChanges_;
};

} // namespace mofan
