/*
 * Assembles a smaller editor than the article's on a state owned elsewhere. The constructor places
 * the caret, gathers the builders, creates the editor and its overlays, replaces the key lists,
 * and then applies the user's bindings and the appearance. Two subscriptions repeat those last two
 * steps on each change, through a guarded pointer to this widget.
 */
#include "editor/page/video_description_editor.h"

#include "core/cloud/image_cache_service.h"
#include "editor/actions/block_options.h"
#include "editor/callout/callout_block.h"
#include "editor/code/code_block.h"
#include "editor/commands/document_editor_shortcuts.h"
#include "editor/commands/editor_command_shortcuts.h"
#include "editor/localization/editor_localizations.h"
#include "editor/image/image_block_component.h"
#include "editor/page/editor_auto_focus.h"
#include "kit/theme/theme_colors_of.h"
#include "platform/files/file_picker_service.h"
#include "platform/editor/commands/standard_command_shortcuts.h"
#include "platform/editor/state/editor_state.h"
#include "platform/editor/view/editor_widget.h"
#include "platform/editor/view/overlays/editor_overlays.h"
#include "shell/appearance/document_appearance_cubit.h"

#include <QPointer>

namespace mofan {

VideoDescriptionEditor::VideoDescriptionEditor(EditorState& state, VideoDescriptionEditorOptions options,
                                               QWidget* parent)
    : QWidget(parent), state_(state), options_(std::move(options))
{
    setObjectName(QStringLiteral("videoDescriptionEditor"));
    const EditorAutoFocus computed = computeAutoFocus(state_);
    // The document alone decides here; there is no option to override it.
    autoFocus_ = computed.autoFocus;
    if (autoFocus_ && computed.position)
        state_.updateSelectionWithReason(Selection::collapsed(*computed.position));

    // Images, callouts and code as in the article, so a description written
    // there shows the same here.
    BlockComponentBuilders builders = videoDescriptionBlockBuilders();
    addCalloutBlockBuilder(builders);
    addCodeBlockBuilder(builders);
    // Both fallbacks are made before the image builder below, which takes its own shares of them.
    if (!options_.imageCache)
        options_.imageCache = std::make_shared<ImageCacheService>();
    if (!options_.imageFiles)
        options_.imageFiles = std::make_shared<FilePickerService>();
    builders[QStringLiteral("image")] = std::make_shared<ImageBlockBuilder>(
        options_.imageCache, ImageSources{options_.imageCache, options_.imageFiles, options_.cloudImages});
    editor_ = new EditorWidget(state_, std::move(builders), this);
    editor_->setObjectName(QStringLiteral("videoDescriptionText"));
    // Set on the editor itself, so it no longer inherits a right-to-left direction from its
    // parents. That is why applyAppearance() can use a fixed padding without working out a start
    // side.
    editor_->setLayoutDirection(Qt::LeftToRight);
    editor_->setFooterHeight(kFooterHeight);
    editor_->setFooterTap(EditorWidget::focusEndOfDocument);

    EditorOverlayOptions overlayOptions;
    overlayOptions.texts = editorLocalizations();
    // This editor defines no page hooks, hence the null.
    overlayOptions.contextMenu = documentEditorContextMenu(nullptr, editor_->sharedHooks());
    overlays_ = new EditorOverlays(*editor_, std::move(overlayOptions));
    // Typed characters go in as they are (no markdown rules, no slash menu);
    // the keys are the standard ones and nothing else.
    editor_->keyboard().characterShortcuts().clear();
    // Has to come before applyShortcuts(): assigning the list afterwards would throw away the
    // user's bindings.
    editor_->keyboard().commandShortcuts() = standardCommandShortcuts(editor_->sharedHooks());

    QPointer<VideoDescriptionEditor> self(this);
    if (options_.shortcuts) {
        shortcutChanges_ = options_.shortcuts->listen([self] {
            if (self)
                self->applyShortcuts();
        });
        applyShortcuts();
    }
    if (options_.documentAppearance) {
        appearanceChanges_ = options_.documentAppearance->listen([self](const DocumentAppearance&) {
            if (self)
                self->applyAppearance();
        });
    }
    applyAppearance();
}

VideoDescriptionEditor::~VideoDescriptionEditor()
{
    // The callbacks use editor_, so they end first. The editor is then deleted here, while
    // options_ still exists, and not by QWidget's destructor, which runs after the members are
    // gone.
    shortcutChanges_.cancel();
    appearanceChanges_.cancel();
    delete editor_;
}

// Needs options_.shortcuts to be set. Both calls come from the constructor's branch that checked
// it, and it is not replaced later.
void VideoDescriptionEditor::applyShortcuts()
{
    options_.shortcuts->applyTo(editor_->keyboard().commandShortcuts());
}

void VideoDescriptionEditor::applyAppearance()
{
    // Without an appearance source, a default-built DocumentAppearance gives the font size and
    // direction.
    const DocumentAppearance appearance =
        options_.documentAppearance ? options_.documentAppearance->state() : DocumentAppearance{};
    EditorStyle style = documentEditorStyle(appearance, kVideoDescriptionPadding);
    // Stored colour ids follow the theme the editor is drawn in.
    style.resolveColorId = [editor = QPointer<EditorWidget>(editor_)](const Node& node, const QString& text) {
        return resolveColorId(themeColorsOf(editor), node, text);
    };
    editor_->setEditorStyle(std::move(style));
}

void VideoDescriptionEditor::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // No layout manages the editor, so its size follows this widget's only through this call.
    editor_->setGeometry(rect());
}

void VideoDescriptionEditor::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Takes the focus on the first show only; later shows leave it where it is.
    if (autoFocus_ && !focusedOnce_) {
        focusedOnce_ = true;
        editor_->setFocus(Qt::OtherFocusReason);
    }
}

} // namespace mofan
