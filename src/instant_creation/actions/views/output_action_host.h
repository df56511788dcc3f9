#pragma once
// What the actions behind a finished AI text need of the view that runs
// them: the view itself (its window takes the toasts, dialogs and the loading
// dialog), whether it is still shown, the creation and call record it shows,
// the re-editor's document and flags, and the collaborators the page hands
// in. The view keeps the host and passes it to each action; an action that
// awaits holds the host, so it outlives the view, and acts on the screen
// only while isShown().
#include "instant_creation/actions/models/re_editor_status.h"
#include "instant_creation/engine/models/tdwim_ai_rag_creation.h"

#include "core/api/stream/tdwim_ai_card_call_record.h"
#include "records/maybe.h"
#include "workspace/views/export_document.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

namespace mofan {

class AIAgentBloc;
class AppearanceSettingsCubit;
class EditorState;
class ImageCacheService;
class ViewListBloc;

// Where a new article goes: the frame's view list and the appearance whose
// grid flag the documents page reads.
struct NewArticleServices {
    // Without it, the view list of the main frame above the view.
    std::function<std::shared_ptr<ViewListBloc>()> viewList;
    std::shared_ptr<AppearanceSettingsCubit> appearance;
};

struct OutputActionServices {
    NewArticleServices newArticle;
    // The instant creation page's history, told to reload a creation whose
    // re-edited text changed; none in the agents market.
    std::shared_ptr<AIAgentBloc> agentBloc;
    // Fetches and uploads a creation's attachments for a new article.
    std::shared_ptr<ImageCacheService> imageCache;
    // Where an export is written; without it the save dialog asks.
    SaveTargetChooser chooseExportTarget;
};

struct OutputActionHost {
    QPointer<QWidget> context;
    // Cleared by the view when it stops being shown; without it the view is
    // shown while it exists.
    std::function<bool()> shown;
    Nullable<TDWIMAiRagCreation> creation;
    TDWIMAiCardCallRecord callRecord;
    // The like the view shows (kCallRecordLike... values); the record's own
    // like when the view was made.
    qint64 likeState = kCallRecordLikeNone;
    // The re-editor's document, absent until the editor has loaded.
    std::shared_ptr<EditorState> editorState;
    ReEditorStatus editor;
    // Leaves editing: the view shows the output text again.
    std::function<void()> onExit;
    // Called after an action changed likeState or editor: the view rebuilds.
    std::function<void()> changed;
    OutputActionServices services;

    bool isShown() const { return context && (!shown || shown()); }
};

} // namespace mofan
