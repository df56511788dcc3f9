#pragma once
// The editor of a video work's description: text blocks, tables, images,
// callouts and code as the article editor draws them, no
// markdown typing, slash menu or floating toolbar, always left to right, the
// standard keys with the user's bindings, the article's context menu and the
// tap area below the last block. Its one empty paragraph hints what to write.
#include "editor/page/editor_page_style.h"
#include "records/broadcast.h"

#include <QWidget>

#include <memory>

namespace mofan {

class CloudImageLibrary;
class DocumentAppearanceCubit;
class EditorCommandShortcuts;
class FilePickerService;
class ImageCacheService;
class EditorOverlays;
class EditorState;
class EditorWidget;

struct VideoDescriptionEditorOptions {
    // Text size and default text direction; 16 and none without it.
    std::shared_ptr<DocumentAppearanceCubit> documentAppearance;
    // The user's key bindings; the built-in ones without it.
    std::shared_ptr<EditorCommandShortcuts> shortcuts;
    // Where the image blocks load and pick their pictures; an image cache
    // and the system's file dialog without them.
    std::shared_ptr<ImageCacheService> imageCache {};
    std::shared_ptr<FilePickerService> imageFiles {};
    std::shared_ptr<CloudImageLibrary> cloudImages {};
};

class VideoDescriptionEditor : public QWidget {
    Q_OBJECT

public:
    static constexpr int kFooterHeight = 200;

    // The state outlives the editor.
    explicit VideoDescriptionEditor(EditorState& state, VideoDescriptionEditorOptions options = {},
                                    QWidget* parent = nullptr);
    ~VideoDescriptionEditor() override;

    EditorWidget* editor() const { return editor_; }
    EditorOverlays& overlays() const { return *overlays_; }
    bool autoFocus() const { return autoFocus_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void applyShortcuts();
    void applyAppearance();

    EditorState& state_;
    VideoDescriptionEditorOptions options_;
    EditorWidget* editor_ = nullptr;
    EditorOverlays* overlays_ = nullptr;
    bool autoFocus_ = false;
    bool focusedOnce_ = false;
    Subscription shortcutChanges_;
    Subscription appearanceChanges_;
};

} // namespace mofan
