#pragma once
// The document area of the creation page, given the appearance state (which
// panels are open): the editor of the document its CreationDocumentCubit has
// open under the editor's toolbar (its export writes the document under the
// view's name), which follows the view list's selection and saves every
// change within moments. The area saves at once when its window closes or the app
// quits, so nothing typed is lost.
#include "records/broadcast.h"
#include "shell/appearance/appearance_settings_state.h"
#include "workspace/views/export_document.h"

#include <QMarginsF>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QVBoxLayout;

namespace mofan {

class CloudImageLibrary;
class CreationDocumentCubit;
class DocumentAppearanceCubit;
class DocumentEditorAiEntries;
class DocumentEditorPage;
class EditorState;
class EditorCommandShortcuts;
class EditorToolbar;
class EditorWidget;
class FilePickerService;
class ImageCacheService;
struct CreationDocumentState;

// What the area's editor is made with beyond the document.
struct CreationEditorServices {
    // The document font size and text direction; the defaults without it.
    std::shared_ptr<DocumentAppearanceCubit> documentAppearance;
    // The AI blocks and entries, when the AI features are registered.
    std::shared_ptr<const DocumentEditorAiEntries> aiEntries;
    // Where pasted pictures are uploaded from.
    std::shared_ptr<ImageCacheService> images;
    // Where the image menu picks local files and its cloud library.
    std::shared_ptr<FilePickerService> imageFiles;
    std::shared_ptr<CloudImageLibrary> cloudImages;
    // Where the toolbar's export writes; the system's save dialog without it.
    SaveTargetChooser chooseExportTarget;
};

// How the area lays its editor out and what stands around it.
struct CreationAreaLayout {
    // Room around the text of the page.
    QMarginsF padding {48, 24, 48, 24};
    // Made for each opened document between the toolbar and the editor, and
    // under the editor (after a line that ends the editor); nothing when
    // unset or when it gives null.
    std::function<QWidget*(const std::shared_ptr<EditorState>& editor, QWidget* parent)> underToolbar;
    std::function<QWidget*(const std::shared_ptr<EditorState>& editor, QWidget* parent)> underEditor;
    // False when the holder belongs to the area's host: the area then never
    // closes it.
    bool ownsHolder = true;
};

class CreationDocumentArea : public QWidget {
    Q_OBJECT
public:
    // Without a holder the area stays empty; it closes the holder when it
    // goes, unless its layout says the holder is its host's.
    explicit CreationDocumentArea(AppearanceSettingsState appearance,
                                  std::shared_ptr<CreationDocumentCubit> document = {},
                                  CreationEditorServices services = {}, CreationAreaLayout layout = {},
                                  QWidget* parent = nullptr);
    ~CreationDocumentArea() override;

    const AppearanceSettingsState& appearance() const { return appearance_; }
    // The article editor of the open document and its editor widget; null
    // while none is open.
    DocumentEditorPage* page() const { return page_; }
    EditorToolbar* toolbar() const { return toolbar_; }
    EditorWidget* editor() const;
    EditorState* editorState() const { return editorState_.get(); }
    // The id of the view whose document is open ("" for none).
    QString viewId() const;
    // Every editor opened here takes the user's bindings of `shortcuts`, and
    // a rebinding reaches the open one at once.
    void followShortcuts(std::shared_ptr<EditorCommandShortcuts> shortcuts);
    // Lets go of the editor and closes the holder when it owns it (the last
    // change is saved); the area is about to go.
    void shutDown();
    // What stands under the toolbar and under the editor (null for none).
    QWidget* underToolbar() const { return underToolbar_; }
    QWidget* underEditor() const { return underEditor_; }
    // The line above the editor that says the document is not saved, or
    // offers back a text a failed save kept; null while neither is to say.
    QWidget* saveNotice() const { return saveNotice_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void render(const CreationDocumentState& state);
    void dropEditor();
    void renderSaveNotice(const CreationDocumentState& state);

    AppearanceSettingsState appearance_;
    std::shared_ptr<CreationDocumentCubit> document_;
    CreationEditorServices services_;
    CreationAreaLayout layout_;
    std::shared_ptr<EditorCommandShortcuts> shortcuts_;
    Subscription documentSubscription_;
    // The editor state the page shows: kept while the page lives.
    std::shared_ptr<EditorState> editorState_;
    DocumentEditorPage* page_ = nullptr;
    EditorToolbar* toolbar_ = nullptr;
    QWidget* underToolbar_ = nullptr;
    QWidget* underEditor_ = nullptr;
    QWidget* editorEnd_ = nullptr;
    QWidget* saveNotice_ = nullptr;
    QString shownFailure_;
    bool shownOffer_ = false;
    QVBoxLayout* column_ = nullptr;
    // The window whose closing saves at once.
    QPointer<QWidget> watchedWindow_;
};

} // namespace mofan
