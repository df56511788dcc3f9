#pragma once
// Where the user picks the accounts a document is published with and edits
// the publish record of one of them. Top to bottom: a tab per platform that
// has records for the document (with a badge of their count, or an error
// mark), the open platform's accounts (one avatar per record, then the add
// button and, while the platform has no records, "使用上次选择的账号"), the
// title of the open record's settings, a divider, the record's platform form
// (or "请先添加账号" while there are no records) and the go-publish bar. With no
// account suiting the document it shows only "没有可用账号" and the way to
// the accounts page. Until the bloc holds the document's records (they are
// on their way, and the bloc still holds those of the one chosen before) a
// spinner stands above the go-publish bar instead of the records and form.
//
// The panel reads the page's PublishIIBloc and changes it only by its
// events: a tab opens its platform, an avatar its record, the remove button
// deletes the record at once, the account dialog and the last choice send the
// chosen accounts. The confirmed choice is stored per document type. An
// expired account logs in again through the platform's login dialog with its
// cookies preset; an authorised login reloads the records.
#include "accounts/views/platform_login_support.h"
#include "publishing/forms/publish_forms.h"
#include "publishing/services/last_selected_accounts.h"
#include "records/broadcast.h"
#include "records/maybe.h"
#include "workspace/models/view_entity.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;

namespace mofan {

class GeneralButton;
class GeneralText;
class GoBindAccountButton;
class GoPublishBar;
class KeyValueStore;
class PublishAccountAvatar;
class PublishCircleButton;
class PublishComponent;
class PublishIIBloc;
class PublishPlatformTab;
class PublishRecord;
struct PublishIIState;

struct PublishAccountPanelServices {
    // Keeps the last confirmed choice per document type; nothing is stored or
    // read back without it.
    std::shared_ptr<KeyValueStore> settings;
    // The platform forms; no form shows without them.
    std::shared_ptr<const PublishForms> forms;
    // What the forms take; the panel hands them its bloc.
    PublishFormServices formServices;
    // The login of an expired account; its cookie store opens the account's
    // stored cookies (none are preset without it).
    PlatformLoginSupport login;
    // The document as the user has it when go-publish is pressed, given the
    // bloc's copy (CurrentDocument); the bloc's copy is sent without it.
    std::function<ViewEntity(const ViewEntity& held)> currentDocument;
};

class PublishAccountPanel : public QWidget {
    Q_OBJECT
public:
    PublishAccountPanel(ViewEntity view, std::shared_ptr<PublishIIBloc> bloc, PublishAccountPanelServices services,
                        QWidget* parent = nullptr);
    ~PublishAccountPanel() override;

    const ViewEntity& view() const { return view_; }
    // The platforms of the last build: the user has accounts on them and they
    // suit the document.
    const QStringList& platformKeys() const { return platformKeys_; }
    // The accounts the records hold now, one entry per platform of the panel.
    SelectedAccounts currentSelection() const;

    // Opens the account dialog from `selection`; a confirmed choice is sent
    // and stored, anything else changes nothing.
    QCoro::Task<> openAccountSelectDialog(SelectedAccounts selection);
    // Sends the stored choice of the document's type, or says there is none.
    QCoro::Task<> applyLastSelectedAccounts();
    // Opens the platform login for the record's account with its cookies;
    // nothing for a record without an account.
    QCoro::Task<> reloginAccount(PublishRecord record);

    // What shows, for tests and screenshots.
    QWidget* emptyState() const { return empty_; }
    GoBindAccountButton* goBindAccountButton() const { return goBind_; }
    QScrollArea* tabStrip() const { return tabStrip_; }
    const QList<PublishPlatformTab*>& tabs() const { return tabs_; }
    const QList<PublishAccountAvatar*>& avatars() const { return avatars_; }
    PublishCircleButton* addButton() const { return add_; }
    GeneralButton* lastChoiceButton() const { return lastChoice_; }
    GeneralText* settingsTitle() const { return title_; }
    QWidget* noRecordState() const { return noRecords_; }
    // The spinner shown while the document's records are on their way.
    QWidget* loadingState() const { return loading_; }
    // The open record's platform component with its form; null when none shows.
    PublishComponent* form() const;
    GoPublishBar* goPublishBar() const { return goPublish_; }
    const std::optional<QString>& hoveredRecordId() const { return hoveredRecordId_; }

private:
    void buildEmptyState();
    void buildContent();
    void render(const PublishIIState& state);
    void renderTabs(const PublishIIState& state);
    void renderAccountRow(const PublishIIState& state);
    void renderForm(const PublishIIState& state, bool shown);
    void setHovered(const QString& recordId, bool hovered);

    ViewEntity view_;
    std::shared_ptr<PublishIIBloc> bloc_;
    PublishAccountPanelServices services_;
    Subscription subscription_;
    QStringList platformKeys_;
    std::optional<QString> hoveredRecordId_;

    QWidget* empty_ = nullptr;
    GoBindAccountButton* goBind_ = nullptr;
    QWidget* content_ = nullptr;
    QWidget* body_ = nullptr;
    QWidget* loading_ = nullptr;
    QScrollArea* tabStrip_ = nullptr;
    QHBoxLayout* tabsRow_ = nullptr;
    QList<PublishPlatformTab*> tabs_;
    QHBoxLayout* avatarsRow_ = nullptr;
    QList<PublishAccountAvatar*> avatars_;
    PublishCircleButton* add_ = nullptr;
    GeneralButton* lastChoice_ = nullptr;
    GeneralText* title_ = nullptr;
    QWidget* noRecords_ = nullptr;
    QVBoxLayout* formHost_ = nullptr;
    QPointer<PublishComponent> form_;
    QString formPlatform_;
    GoPublishBar* goPublish_ = nullptr;
};

// `platformDisplayName` of the platform, " > ", the user name in double
// quotation marks and " 发布设置".
QString publishSettingsTitle(const QString& platform, const QString& username);

} // namespace mofan
