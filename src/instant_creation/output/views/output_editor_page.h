#pragma once
// A creation's long text in the article editor, to be saved back as the
// creation's re-edited text: a header with "内容编辑", the restore ("还原修改",
// when a re-edited text is stored) or cancel button and the save button
// (active while the document differs from what is saved; Ctrl+S too), the
// editor in a box as high as the window leaves room for, the "已修改" badge,
// and a footer with the output actions and undo and redo. The document comes
// from the stored re-edited text when there is one, else from the output
// text with the creation's pictures; the page fades in once it has loaded.
// Its host scrolls: the editor's height follows the window's, so a window
// that grew with its content would grow again.
#include "instant_creation/output/views/output_view_services.h"

#include "instant_creation/engine/models/tdwim_ai_rag_creation.h"

#include "core/api/stream/tdwim_ai_card_call_record.h"
#include "core/api/stream/workflow_event.h"
#include "core/clock/timer_handle.h"
#include "records/broadcast.h"
#include "records/maybe.h"

#include <QEasingCurve>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QStackedLayout;

namespace mofan {

class ClockAnimation;
class Document;
class DocumentEditorPage;
class EditorState;
class GeneralButton;
class GeneralText;
class OutputActionsRow;
class SvgIcon;
class TooltipIconButton;
struct DocumentEditorPageOptions;

// Why the page hands the output back to the read-only view.
enum class OutputEditorExit {
    cancelled, // "取消": edits are dropped without asking
    restored,  // the re-edited text was cleared (or there was nothing to restore)
    loadFailed // the document could not be made
};

class OutputEditorPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeaderHeight = 52;
    static constexpr int kFooterHeight = 48;
    // Kept free below the editor for the footer.
    static constexpr int kFooterRoom = 54;
    static constexpr int kMinEditorHeight = 300;
    static constexpr int kWindowBottomGap = 16;
    static constexpr qint64 kFadeMs = 300;

    struct Params {
        QList<TextChunkEvent> textChunks {};
        TDWIMAiCardCallRecord record {};
        Nullable<TDWIMAiRagCreation> creation {};
        std::function<void(OutputEditorExit)> onClose {};
        // The server took a new re-edited text: the saved document's JSON
        // text, or the empty text after a restore.
        std::function<void(const QString&)> onReEdited {};
        OutputViewServices services {};
        // The article editor's collaborators (AI entries, pictures, key
        // bindings); its defaults without them. The padding is the page's own.
        std::shared_ptr<const DocumentEditorPageOptions> editorOptions {};
    };

    explicit OutputEditorPage(Params params, QWidget* parent = nullptr);
    ~OutputEditorPage() override;

    // The host reloaded the creation: the header follows its re-edited text;
    // the document stays as it is.
    void setCreation(Nullable<TDWIMAiRagCreation> creation);
    const Nullable<TDWIMAiRagCreation>& creation() const;

    // Loading or saving: the loading body shows in place of the editor.
    bool isBusy() const;
    bool isLoaded() const { return editorPage_ != nullptr; }
    bool isModified() const;
    bool canUndo() const { return canUndo_; }
    bool canRedo() const { return canRedo_; }
    // The JSON text of what the modified flag compares with: the document
    // as loaded or as last saved.
    QString savedJson() const;
    // Null until loaded.
    EditorState* editorState() const;
    DocumentEditorPage* editorPage() const { return editorPage_; }
    // The editor's box; its height is the one computed from the window.
    QWidget* editorBox() const { return editorBox_; }
    QWidget* loadingBody() const { return loadingBody_; }
    QWidget* modifiedBadge() const { return modifiedBadge_; }
    GeneralButton* saveButton() const { return save_; }
    // "还原修改" or "取消": whichever the creation calls for.
    GeneralButton* leaveButton() const { return leave_; }
    OutputActionsRow* actionsRow() const { return actions_; }
    TooltipIconButton* undoButton() const { return undo_; }
    TooltipIconButton* redoButton() const { return redo_; }
    // The card's opacity while it fades in; 1 afterwards.
    double fadeOpacity() const;

    void undoLastChange();
    void redoLastChange();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QCoro::Task<> loadOutputEditor();
    void finishLoading(std::shared_ptr<EditorState> state, std::unique_ptr<Document> baseline);
    void failLoading(const QString& error);
    void followTransaction();
    void updateUndoFlags();
    void refresh();
    void refreshLeaveButton();
    void refreshColours();
    void layoutEditorBox();
    void updateEditorHeight();
    int editorHeight();
    void watchWindow();
    bool hasReEditedText() const;
    void leave(OutputEditorExit why);
    void hostChanged();
    void reEditedOnServer(const QString& text);

    Params params_;
    std::shared_ptr<Clock> clock_;
    std::shared_ptr<OutputActionHost> host_;
    bool loading_ = false;
    // What the document is compared with: as loaded, or as last saved.
    std::unique_ptr<Document> baseline_;
    // A save is on its way, from this saved content.
    bool saving_ = false;
    QString savingFrom_;
    bool canUndo_ = false;
    bool canRedo_ = false;
    Subscription transactions_;
    std::unique_ptr<ClockAnimation> fade_;
    TimerHandle focusTimer_;
    std::optional<int> cachedHeight_;
    std::optional<int> cachedWindowHeight_;
    bool heightDirty_ = true;
    // The card has stood where its layout put it since a frame went by.
    bool laidOut_ = false;
    bool heightAfterFrame_ = false;
    QPointer<QWidget> watchedWindow_;
    // What the header, badge and footer show now.
    struct Shown {
        bool modified = false;
        bool canUndo = false;
        bool canRedo = false;
        bool loaded = false;
        bool operator==(const Shown&) const = default;
    };
    std::optional<Shown> shown_;

    QWidget* card_ = nullptr;
    QWidget* veil_ = nullptr;
    QEasingCurve fadeCurve_;
    QWidget* header_ = nullptr;
    GeneralText* title_ = nullptr;
    GeneralButton* leave_ = nullptr;
    bool leaveRestores_ = false;
    GeneralButton* save_ = nullptr;
    SvgIcon* saveIcon_ = nullptr;
    GeneralText* saveText_ = nullptr;
    GeneralText* saveKeys_ = nullptr;
    QStackedLayout* body_ = nullptr;
    QWidget* loadingBody_ = nullptr;
    QWidget* editorBox_ = nullptr;
    DocumentEditorPage* editorPage_ = nullptr;
    QWidget* modifiedBadge_ = nullptr;
    QWidget* footer_ = nullptr;
    OutputActionsRow* actions_ = nullptr;
    TooltipIconButton* undo_ = nullptr;
    TooltipIconButton* redo_ = nullptr;
};

// "(⌘+S)" on macOS, "(Ctrl+S)" elsewhere: the save button's key hint.
QString outputEditorSaveKeysText();

} // namespace mofan
