#pragma once
// The document area of the creation page, given the appearance state (which
// panels are open): the editor of the view selected in the view list. It
// opens the selected view through the document service when the selection
// moves to another view (selecting the first view while none is), and saves
// every change within moments, and at once when the selection moves or the
// page goes, so nothing typed is lost, nor when an upload fails.
#include "platform/editor/model/editor_document.h"
#include "records/broadcast.h"
#include "shell/appearance/appearance_settings_state.h"
#include "workspace/models/view_entity.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>

namespace mofan {

class DocumentSaver;
class DocumentService;
class EditorState;
class EditorCommandShortcuts;
class EditorWidget;
class ViewListBloc;
struct ViewsState;

class CreationDocumentArea : public QWidget {
    Q_OBJECT
public:
    // Without a view list or a document service the area stays empty.
    CreationDocumentArea(AppearanceSettingsState appearance, std::shared_ptr<ViewListBloc> viewList = {},
                         std::shared_ptr<DocumentService> documents = {}, QWidget* parent = nullptr);
    ~CreationDocumentArea() override;

    const AppearanceSettingsState& appearance() const { return appearance_; }
    // The editor of the open document; null while none is open.
    EditorWidget* editor() const { return editor_; }
    EditorState* editorState() const { return state_.get(); }
    // The id of the view whose document is open ("" for none).
    QString viewId() const { return viewId_; }
    // Every editor opened here takes the user's bindings of `shortcuts`, and
    // a rebinding reaches the open one at once.
    void followShortcuts(std::shared_ptr<EditorCommandShortcuts> shortcuts);
    // Stops following the view list and lets go of the editor (its last
    // change is saved); the area is about to go.
    void shutDown();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onViews(const ViewsState& state);
    static QCoro::Task<> open(QPointer<CreationDocumentArea> self, ViewEntity view, int generation);
    void show(const ViewEntity& view, EditorDocument document);
    // Hands the open document's last change to its saver and drops the editor.
    void closeDocument();
    void applyShortcuts();

    AppearanceSettingsState appearance_;
    std::shared_ptr<ViewListBloc> viewList_;
    std::shared_ptr<DocumentService> documents_;
    std::shared_ptr<EditorCommandShortcuts> shortcuts_;
    Subscription shortcutChanges_;
    Subscription viewsSubscription_;
    Subscription transactions_;
    QString viewId_;
    // The selected view, whose document is open or opening.
    QString wantedId_;
    int generation_ = 0;
    std::unique_ptr<EditorState> state_;
    EditorWidget* editor_ = nullptr;
    std::shared_ptr<DocumentSaver> saver_;
    // The window whose closing saves at once.
    QPointer<QWidget> watchedWindow_;
};

} // namespace mofan
