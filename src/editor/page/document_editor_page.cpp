/*
 * Builds the article page around an EditorState that it refers to but does not own. The
 * constructor collects the block builders, creates the editor widget from them, fills the hooks
 * and key lists, then lays the overlays over that widget. The hooks reach the overlays through a
 * guarded page pointer at call time, so they can be set before the overlays exist. Two
 * subscriptions later re-apply key bindings and appearance to the same editor, and the event
 * handlers keep geometry, first focus and layout direction in step.
 */
#include "editor/page/document_editor_page.h"

#include "core/cloud/image_cache_service.h"
#include "core/state/run_detached.h"
#include "editor/actions/block_actions_bar.h"
#include "editor/callout/callout_block.h"
#include "editor/clipboard/clipboard_with_formatting.h"
#include "editor/code/code_block.h"
#include "editor/commands/document_editor_shortcuts.h"
#include "editor/commands/editor_command_shortcuts.h"
#include "editor/find/find_replace_panel.h"
#include "editor/image/image_block_component.h"
#include "editor/ai/document_editor_ai_entries.h"
#include "editor/page/editor_auto_focus.h"
#include "editor/localization/editor_localizations.h"
#include "editor/slash_menu/slash_menu_items.h"
#include "kit/theme/theme_colors_of.h"
#include "platform/files/file_picker_service.h"
#include "platform/editor/state/editor_state.h"
#include "platform/editor/view/editor_widget.h"
#include "platform/editor/commands/toolbar_selection.h"
#include "platform/editor/view/overlays/editor_overlays.h"
#include "platform/editor/view/overlays/standard_floating_toolbar_items.h"
#include "shell/appearance/document_appearance_cubit.h"

#include <QEvent>
#include <QPointer>

#include <algorithm>

namespace mofan {

namespace {

bool isTextDirectionItem(const FloatingToolbarItem& item)
{
    return item.id.startsWith(QStringLiteral("editor.text_direction_"));
}

// The component's items the page shows, in the order it shows them.
const char* const kPageFloatingItems[] = {
    "editor.h1",           "editor.h2",         "editor.h3",        "editor.underline",
    "editor.bold",         "editor.italic",     "editor.strikethrough", "editor.bulleted_list",
    "editor.numbered_list", "editor.textColor", "editor.highlightColor", "editor.link",
    "editor.quote",
};

// Names the four formats whose show rule floatingToolbarItems() replaces; the link and the colours
// are not among them and keep the component's own rule.
bool isFormatItem(const QString& id)
{
    return id == u"editor.underline" || id == u"editor.bold" || id == u"editor.italic" || id == u"editor.strikethrough";
}

} // namespace

// Picks from the standard list by id, so the order comes from kPageFloatingItems and not from the
// component. The direction items are matched by id prefix instead and keep the component's order.
std::vector<FloatingToolbarItem> DocumentEditorPage::floatingToolbarItems(const DocumentEditorAiEntries* ai,
                                                                          Qt::LayoutDirection direction)
{
    std::vector<FloatingToolbarItem> items = ai ? ai->floatingToolbarItems() : std::vector<FloatingToolbarItem>{};
    const QStringList textTypes = documentEditorTextTypes();
    std::vector<FloatingToolbarItem> standard = standardFloatingToolbarItems(editorLocalizations(), textTypes);
    for (const char* id : kPageFloatingItems) {
        const auto found = std::ranges::find(standard, QString::fromLatin1(id), &FloatingToolbarItem::id);
        // An id the component does not offer is skipped, which shortens the toolbar.
        if (found == standard.end())
            continue;
        // A copy, so `standard` stays whole for the later searches and the direction pass.
        FloatingToolbarItem item = *found;
        // A selection over a text and an image keeps the formats.
        if (isFormatItem(item.id))
            item.isShown = [textTypes](EditorState& state) { return anyTextBlockSelected(state, textTypes); };
        items.push_back(std::move(item));
    }
    if (direction == Qt::RightToLeft) {
        for (FloatingToolbarItem& item : standard) {
            // Moving out is fine here: the id is read before the move and `standard` is not used
            // afterwards.
            if (isTextDirectionItem(item))
                items.push_back(std::move(item));
        }
    }
    return items;
}

// The order of steps counts: the builder map must be complete before it is moved into the editor,
// and the editor must exist before the key lists, the overlays, followShortcuts() and
// applyAppearance() use it.
DocumentEditorPage::DocumentEditorPage(EditorState& state, DocumentEditorPageOptions options, QWidget* parent)
    : QWidget(parent), state_(state), options_(std::move(options)), hooks_(std::make_shared<DocumentEditorHooks>())
{
    setObjectName(QStringLiteral("documentEditorPage"));
    const EditorAutoFocus computed = computeAutoFocus(state_);
    // The option overrides the computed flag but not the position. Forced on for a document with
    // text, the position is empty and the selection stays as it was; forced off, an empty document
    // gets no caret.
    autoFocus_ = options_.autoFocus.value_or(computed.autoFocus);
    if (autoFocus_ && computed.position)
        state_.updateSelectionWithReason(Selection::collapsed(*computed.position));

    // Written back into the options so that the image builder, its sources and the paste hook
    // below share one cache.
    if (!options_.imageCache)
        options_.imageCache = std::make_shared<ImageCacheService>();
    BlockComponentBuilders builders = documentEditorBlockBuilders();
    addCalloutBlockBuilder(builders, options_.emojiStore);
    addCodeBlockBuilder(builders);
    if (!options_.imageFiles)
        options_.imageFiles = std::make_shared<FilePickerService>();
    const auto imageBuilder = std::make_shared<ImageBlockBuilder>(
        options_.imageCache, ImageSources{options_.imageCache, options_.imageFiles, options_.cloudImages});
    builders[QStringLiteral("image")] = imageBuilder;
    if (options_.aiEntries) {
        // Assigned after the page's own builders, so an AI builder with the same type key replaces
        // the earlier one.
        for (auto& [type, builder] : options_.aiEntries->blockBuilders(state_))
            builders[type] = std::move(builder);
    }
    // Runs while the map is still the page's, after the last builder went in. The callback uses
    // overlays_, which is set only near the end of the constructor.
    installBlockActions(builders, [page = QPointer<DocumentEditorPage>(this)](EditorState&) {
        if (page)
            page->overlays_->showSelectionMenu(false);
    });
    editor_ = new EditorWidget(state_, std::move(builders), this);
    editor_->setObjectName(QStringLiteral("documentEditor"));
    editor_->setFooterHeight(kFooterHeight);
    editor_->setFooterTap(EditorWidget::focusEndOfDocument);

    // The article's key lists; the page's commands reach the overlays
    // through its hooks.
    QPointer<DocumentEditorPage> self(this);
    hooks_->showSlashMenu = [self](EditorState&) {
        if (self)
            self->overlays_->showSelectionMenu(true);
    };
    // The bool is ignored: both values open the same panel.
    hooks_->showFindDialog = [self](EditorState&, bool) {
        if (self)
            self->overlays_->findPanel().open();
    };
    hooks_->copyWithFormatting = [](EditorState& editorState) { copyWithFormatting(editorState); };
    // The lambda holds its own share of the cache, and the paste is handed to runDetached(), so
    // the hook returns without a result to wait for.
    hooks_->pasteWithFormatting = [self, images = options_.imageCache](EditorState& editorState) {
        if (self)
            runDetached(pasteWithFormatting(EditorPasteTarget{&editorState, images, self.data()}));
    };
    const auto editorHooks = editor_->sharedHooks();
    // Both lists are replaced whole here; applyShortcuts() later edits the command list in place,
    // so this has to come first.
    editor_->keyboard().characterShortcuts() = documentEditorCharacterShortcuts(editorHooks, hooks_);
    editor_->keyboard().commandShortcuts() = documentEditorCommandShortcuts(editorHooks, hooks_);

    EditorOverlayOptions overlayOptions;
    overlayOptions.texts = editorLocalizations();
    // The slash menu's items and insertImageAndOpenMenu() use this same object.
    imageMenus_ = imageBuilder->placeholderMenus();
    overlayOptions.selectionMenuItems = slashMenuItems({options_.aiEntries, imageMenus_, options_.emojiStore});
    overlayOptions.selectionMenuStyle = slashMenuStyle();
    // Remembered so that changeEvent() can tell a real change of direction from a repeated event.
    toolbarDirection_ = layoutDirection();
    overlayOptions.floatingToolbarItems = floatingToolbarItems(options_.aiEntries.get(), toolbarDirection_);
    overlayOptions.findPanelBuilder = [](EditorState& editorState, std::function<void()> onDismiss, QWidget* host) {
        return new FindReplacePanel(editorState, std::move(onDismiss), host);
    };
    overlayOptions.contextMenu = documentEditorContextMenu(hooks_, editorHooks);
    overlays_ = new EditorOverlays(*editor_, std::move(overlayOptions));

    followShortcuts(options_.shortcuts);
    if (options_.documentAppearance) {
        appearanceChanges_ = options_.documentAppearance->listen([self](const DocumentAppearance&) {
            if (self)
                self->applyAppearance();
        });
    }
    // Called with or without an appearance source, since the padding and the colour resolver must
    // be set either way.
    applyAppearance();
}

DocumentEditorPage::~DocumentEditorPage()
{
    // Both callbacks end in methods that use editor_, so they are cancelled before it is deleted.
    shortcutChanges_.cancel();
    appearanceChanges_.cancel();
    // The editor refers to the state and goes before the page's members.
    delete editor_;
}

void DocumentEditorPage::insertImageAndOpenMenu()
{
    insertImagePlaceholderAndOpenMenu(state_, imageMenus_);
}

void DocumentEditorPage::followShortcuts(std::shared_ptr<EditorCommandShortcuts> shortcuts)
{
    options_.shortcuts = std::move(shortcuts);
    // Ends the old subscription even when the new source is null; bindings already applied then
    // stay, but the old source's rebindings no longer arrive.
    shortcutChanges_.cancel();
    if (!options_.shortcuts)
        return;
    QPointer<DocumentEditorPage> self(this);
    shortcutChanges_ = options_.shortcuts->listen([self] {
        if (self)
            self->applyShortcuts();
    });
    applyShortcuts();
}

void DocumentEditorPage::applyShortcuts()
{
    if (options_.shortcuts)
        options_.shortcuts->applyTo(editor_->keyboard().commandShortcuts());
}

// Reads the current state instead of taking it as an argument, so the constructor, the
// subscription and changeEvent() can all call it.
void DocumentEditorPage::applyAppearance()
{
    const DocumentAppearance appearance =
        options_.documentAppearance ? options_.documentAppearance->state() : DocumentAppearance{};
    // The block bar stands in the margin at the blocks' start, never over
    // their text: a narrower margin there is widened to its room.
    QMarginsF padding = options_.padding;
    // Only the start side is raised, and only if it is too narrow: with a room of 40, a margin of
    // 4 becomes 40 and one of 48 stays 48.
    const qreal room = BlockActionsBar::kStartRoom;
    if (layoutDirection() == Qt::RightToLeft)
        padding.setRight(std::max(padding.right(), room));
    else
        padding.setLeft(std::max(padding.left(), room));
    EditorStyle style = documentEditorStyle(appearance, padding);
    // Stored colour ids follow the theme the editor is drawn in.
    style.resolveColorId = [editor = QPointer<EditorWidget>(editor_)](const Node& node, const QString& text) {
        // The theme is looked up at each call instead of being captured, so the resolver does not
        // hold on to old colours.
        return resolveColorId(themeColorsOf(editor), node, text);
    };
    editor_->setEditorStyle(std::move(style));
}

void DocumentEditorPage::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The toolbar's items and the widened margin both depend on the direction, so both are redone.
    if (event->type() == QEvent::LayoutDirectionChange && layoutDirection() != toolbarDirection_) {
        toolbarDirection_ = layoutDirection();
        overlays_->setFloatingToolbarItems(floatingToolbarItems(options_.aiEntries.get(), toolbarDirection_));
        applyAppearance();
    }
}

void DocumentEditorPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The editor sits in no layout; this call is what makes it fill the page.
    editor_->setGeometry(rect());
}

void DocumentEditorPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Focus is asked for on the first show only, so hiding and showing the page again does not
    // take it from another widget.
    if (autoFocus_ && !focusedOnce_) {
        focusedOnce_ = true;
        editor_->setFocus(Qt::OtherFocusReason);
    }
}

} // namespace mofan
