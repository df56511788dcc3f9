#pragma once
// A creation's long text that the user may edit: shown read-only
// (LongTextOutput in a frame that glows orange under the pointer, with a
// "双击编辑" badge) until a double click or the badge opens it in the output
// editor; a creation whose re-edited text is stored opens in the editor at
// once. A stored text the editor cannot load leaves the read-only view
// showing (it would fail again at once), until the creation brings another.
// The settled heights of the read-only view come to this output itself.
#include "instant_creation/output/views/output_editor_page.h"
#include "instant_creation/output/views/output_view_services.h"

#include "instant_creation/engine/models/tdwim_ai_rag_creation.h"

#include "core/api/stream/tdwim_ai_card_call_record.h"
#include "core/api/stream/workflow_event.h"
#include "core/clock/timer_handle.h"
#include "records/maybe.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

namespace mofan {

class LongTextOutput;
struct DocumentEditorPageOptions;

class EditableLongTextOutput : public QWidget {
    Q_OBJECT
public:
    // The glow runs from 0.5 to 1.0 and back, 2 s each way.
    static constexpr qint64 kGlowHalfPeriodMs = 2000;
    static constexpr int kEditBadgeInset = 12;
    static constexpr double kCornerRadius = 12;

    struct Params {
        QList<TextChunkEvent> textChunks {};
        TDWIMAiCardCallRecord record {};
        Nullable<TDWIMAiRagCreation> creation {};
        OutputViewServices services {};
        std::shared_ptr<const DocumentEditorPageOptions> editorOptions {};
    };

    explicit EditableLongTextOutput(Params params, QWidget* parent = nullptr);
    ~EditableLongTextOutput() override;

    // The host reloaded the creation (after a save, a restore or a picture
    // poll): a stored re-edited text opens the editor; an open editor keeps
    // its document and follows the creation's header.
    void setCreation(Nullable<TDWIMAiRagCreation> creation);
    const Nullable<TDWIMAiRagCreation>& creation() const { return params_.creation; }

    // The editor page is shown instead of the read-only view.
    bool showsEditor() const { return editorPage_ != nullptr; }
    // Editing started (a double click, the badge, or a stored re-edited
    // text opened the editor) and the editor was not left since.
    bool isEditing() const { return editing_; }
    bool isHovered() const { return hovered_; }
    double lastHeight() const { return lastHeight_; }
    // The glow's value now (0.5 to 1.0).
    double glow() const;

    // Null while the other one is shown.
    QWidget* readOnlyFrame() const { return frame_; }
    LongTextOutput* longTextOutput() const { return output_; }
    QWidget* editBadge() const { return badge_; }
    OutputEditorPage* editorPage() const { return editorPage_; }

    void startEditing();
    void closeOutputEditor();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool reEditedTextToOpen() const;
    void rebuild();
    void showReadOnly();
    void showEditor();
    void setHovered(bool hovered);
    void takeHeight(int height);
    void editorClosed(OutputEditorExit why);
    void reEdited(const QString& text);

    Params params_;
    std::shared_ptr<Clock> clock_;
    qint64 bornMs_ = 0;
    bool editing_ = false;
    bool hovered_ = false;
    double lastHeight_ = 0;
    // The stored re-edited text the editor could not load.
    std::optional<QString> failedText_;
    TimerHandle glowFrames_;
    bool filteringClicks_ = false;

    QWidget* frame_ = nullptr;
    QWidget* glowLayer_ = nullptr;
    QWidget* badge_ = nullptr;
    LongTextOutput* output_ = nullptr;
    OutputEditorPage* editorPage_ = nullptr;

    friend class EditableOutputFrame;
};

// The glow at `elapsedMs` after the output was made: 0.5 to 1.0 with the
// ease-in-out curve, back again, 2 s each way.
double editableOutputGlow(qint64 elapsedMs);

} // namespace mofan
