#pragma once
// The publish page of "/creationII": provides the publishing state holder and
// shows, after its state and the appearance flags, the publish result while a
// run publishes (even over the grid), the document grid (ViewGrid; a
// document opened from it switches the grid off and is selected), or the
// works panel (the view list, 200 wide, with a 1-pixel line at its right)
// beside the publish work area, which takes the whole width while the panel
// is hidden. A page too narrow for the panel beside a usable document (and
// the account panel) leaves the panel out until it is wide enough again; the
// appearance flag stays as the user set it. While the result shows, the
// header's delete button is off: it acts on the list's selected document,
// which the result hides.
//
// Once a run has passed its checks the published document's local copy is
// taken off the list, once per document id for the whole process: a result
// view built again, or on a later page, for the same id removes nothing more.
#include "records/broadcast.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace mofan {

class AppearanceSettingsCubit;
class DatabaseManager;
class DocumentAppearanceCubit;
class DocumentEditorAiEntries;
class DocumentService;
class PublishIIBloc;
class ViewListBloc;
struct PublishAccountPanelServices;
struct PublishRunServices;
struct ViewEntity;

class CloudImageLibrary;
class CookieStore;
class EditorCommandShortcuts;
class KeyValueStore;
class PublishForms;
class FilePickerService;
class ImageCacheService;

struct PublishPageServices {
    // The main frame's view list unless given.
    std::function<std::shared_ptr<ViewListBloc>()> viewList;
    // The local documents, uploaded before publish records are made; without
    // it choosing accounts makes no records.
    std::shared_ptr<DatabaseManager> database;
    // Opens and saves documents; without it the document area stays empty.
    std::shared_ptr<DocumentService> documents;
    // The user's editor key bindings; the editor's built-in ones without it.
    std::shared_ptr<EditorCommandShortcuts> editorShortcuts;
    // The editor's font size and text direction; the defaults without it.
    std::shared_ptr<DocumentAppearanceCubit> documentAppearance;
    // The AI blocks and entries of the editor, when the AI features are there.
    std::shared_ptr<const DocumentEditorAiEntries> editorAiEntries;
    // Where pictures pasted into the editor are uploaded from.
    std::shared_ptr<ImageCacheService> editorImages;
    // Where the editor's image menu picks local files and its cloud library.
    std::shared_ptr<FilePickerService> editorImageFiles;
    std::shared_ptr<CloudImageLibrary> editorCloudImages;
    // Where the video of a video document is picked (the system's dialog
    // without it).
    std::shared_ptr<FilePickerService> videoFiles;
    // The checks' answers and the platform engines of a publish run.
    std::shared_ptr<const PublishRunServices> run;
    // The account panel's: where its last choice is kept, the platform forms
    // and the cookie store of the accounts (their searches and re-login).
    std::shared_ptr<KeyValueStore> settings;
    std::shared_ptr<const PublishForms> forms;
    std::shared_ptr<CookieStore> cookies;
};

struct PublishWorkAreaServices;

// The work area's services from the page's, over `viewList` and `bloc`.
PublishWorkAreaServices publishWorkAreaServices(const PublishPageServices& services,
                                                std::shared_ptr<ViewListBloc> viewList,
                                                std::shared_ptr<PublishIIBloc> bloc);

class PublishPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPanelWidth = 200;

    explicit PublishPage(std::shared_ptr<AppearanceSettingsCubit> appearance, PublishPageServices services = {},
                         QWidget* parent = nullptr);
    ~PublishPage() override;

    std::shared_ptr<PublishIIBloc> publishBloc() const { return publish_; }
    // What fills the page now (for tests).
    QWidget* shownView() const { return shown_; }
    // Made while the flag is on, shown while the page is wide enough.
    QWidget* worksPanel() const { return panel_; }
    QWidget* panelLine() const { return line_; }
    // The publish work area; null while the grid or the result shows.
    QWidget* documentArea() const { return area_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    void place();
    void pickWork(const ViewEntity& work);
    std::shared_ptr<ViewListBloc> viewList() const;
    void clearPublishedLocally(const ViewEntity& document);

    std::shared_ptr<AppearanceSettingsCubit> appearance_;
    PublishPageServices services_;
    std::shared_ptr<PublishIIBloc> publish_;
    Subscription appearanceSubscription_;
    Subscription publishSubscription_;
    QWidget* shown_ = nullptr;
    QWidget* panel_ = nullptr;
    QWidget* line_ = nullptr;
    QWidget* area_ = nullptr;
    // The frame's view list was not reachable yet when the page was built.
    bool builtWithoutList_ = false;
    int layout_ = -1;
};

} // namespace mofan
