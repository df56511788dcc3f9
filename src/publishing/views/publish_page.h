#pragma once
// The publish page of "/creationII": provides the publishing state holder and
// shows, after its state and the appearance flags, the publish view, the
// document grid (ViewGrid; a document opened from it switches the grid off
// and is selected), or the works panel (the view list, 200
// wide, with a 1-pixel line at its right) beside the document area holding
// the editor of the selected view and, while the right panel is open, the
// selected view's account panel at the right.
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
    // The checks' answers and the platform engines of a publish run.
    std::shared_ptr<const PublishRunServices> run;
    // The account panel's: where its last choice is kept, the platform forms
    // and the cookie store of the accounts (their searches and re-login).
    std::shared_ptr<KeyValueStore> settings;
    std::shared_ptr<const PublishForms> forms;
    std::shared_ptr<CookieStore> cookies;
};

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
    QWidget* worksPanel() const { return panel_; }
    QWidget* panelLine() const { return line_; }
    QWidget* documentArea() const { return area_; }
    // The account panel's column; null while the right panel is closed.
    QWidget* sideColumn() const { return column_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    void place();
    void pickWork(const ViewEntity& work);
    std::shared_ptr<ViewListBloc> viewList() const;
    PublishAccountPanelServices accountPanelServices() const;

    std::shared_ptr<AppearanceSettingsCubit> appearance_;
    PublishPageServices services_;
    std::shared_ptr<PublishIIBloc> publish_;
    Subscription appearanceSubscription_;
    Subscription publishSubscription_;
    QWidget* shown_ = nullptr;
    QWidget* panel_ = nullptr;
    QWidget* line_ = nullptr;
    QWidget* area_ = nullptr;
    QWidget* column_ = nullptr;
    // The frame's view list was not reachable yet when the page was built.
    bool builtWithoutList_ = false;
    int layout_ = -1;
};

} // namespace mofan
