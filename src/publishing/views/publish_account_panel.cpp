/*
 * Shows the accounts chosen for one document, platform by platform, and the settings form of the
 * open record. The bloc holds the state: each state it reports goes through render(), which
 * decides between the empty state, the spinner and the records, then brings tabs, avatars and form
 * into line. Taps send events to the bloc and change no widget themselves; the change comes back
 * as the next state. The account dialog, the last choice and a new login run as detached
 * coroutines, which take what they need before waiting and check afterwards that the panel still
 * exists.
 */
#include "publishing/views/publish_account_panel.h"

#include "accounts/platform_names.h"
#include "accounts/services/cookies_by_domain.h"
#include "accounts/views/platform_login_dialog.h"
#include "core/config/asset_path.h"
#include "core/logging/log.h"
#include "core/state/run_detached.h"
#include "kit/buttons/general_button.h"
#include "kit/feedback/loading_spinner.h"
#include "kit/feedback/toast.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/scroll/plain_scroll_area.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "publishing/forms/publish_components.h"
#include "publishing/forms/publish_field_parts.h"
#include "publishing/state/publish_account_panel_reads.h"
#include "publishing/state/publish_ii_bloc.h"
#include "publishing/views/account_select_dialog.h"
#include "publishing/views/publish_account_panel_parts.h"
#include "publishing/views/publish_panel_controls.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr int kAccountPanelPadding = spaceStep::kMd;
constexpr int kAccountPanelGap = spaceStep::kSm;
constexpr int kAccountPanelRowHeight = 58;
constexpr int kAccountPanelItemGap = spaceStep::kXs;
constexpr int kAccountPanelLabelWidth = 72;
constexpr int kAccountPanelAddSize = spaceStep::k4xl;
constexpr int kAccountPanelAddIconSize = 22;
constexpr int kAccountPanelLastChoiceWidth = 160;
constexpr int kAccountPanelLastChoiceHeight = 32;
constexpr int kAccountPanelPictureSize = 160;
constexpr int kAccountPanelStateGap = spaceStep::kSm;
constexpr double kAccountPanelStateTitleSize = typeStep::kSubtitle;
constexpr double kAccountPanelStateTextSize = typeStep::kBody;
constexpr double kAccountPanelTitleSize = typeStep::kSubtitle;
constexpr int kAccountPanelSpinnerSize = spaceStep::k3xl;
constexpr double kAccountPanelSpinnerStroke = 3;

const char* const kNoAccountPicture = "assets/images/empty_states/empty-states-5.png";
const char* const kNoRecordPicture = "assets/images/empty_states/empty-states-3.png";

// Built outside the coroutines that send them (GCC 12 can lose a braced value
// built inside one).
void sendPanelSelectedAccounts(PublishIIBloc& bloc, const SelectedAccounts& accounts)
{
    bloc.add(PublishIIEventUpdateSelectedAccounts{accounts});
}

void sendPanelRefresh(PublishIIBloc& bloc, const ViewEntity& view)
{
    bloc.add(PublishIIEventRefreshViewData{view});
}

QLabel* accountPanelPicture(const char* asset)
{
    auto* picture = new QLabel;
    picture->setFixedSize(kAccountPanelPictureSize, kAccountPanelPictureSize);
    picture->setAlignment(Qt::AlignCenter);
    picture->setProperty("asset", QString::fromLatin1(asset));
    // The picture keeps its proportions inside the 160 square: one of 320 by 160 is drawn 160 by
    // 80. If the file can't be read, the label stays blank at the same size, so the column does
    // not shift.
    picture->setPixmap(QPixmap(assetFilePath(QString::fromLatin1(asset)))
                           .scaled(picture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return picture;
}

// A column centred in the space it is given.
QVBoxLayout* accountPanelCentredColumn(QWidget* box)
{
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kAccountPanelStateGap);
    // This is only the upper stretch. The caller adds its widgets and then a second stretch of 1;
    // without that one the content would sit at the bottom.
    column->addStretch(1);
    return column;
}

// The hint colour, again on every palette change.
class AccountPanelHintText : public GeneralText {
public:
    explicit AccountPanelHintText(const QString& text)
        : GeneralText({.text = text, .fontSize = kAccountPanelStateTextSize, .textAlign = Qt::AlignHCenter})
    {
        setColor(themeColorsOf(this).hint);
    }

protected:
    void changeEvent(QEvent* event) override
    {
        GeneralText::changeEvent(event);
        if (event->type() == QEvent::PaletteChange)
            setColor(themeColorsOf(this).hint);
    }
};

// Drops the widgets of a row from an event loop turn on: the one tapped may
// be the one that asked for the new row.
template <class W>
void dropPanelItems(QLayout* layout, QList<W*>& items)
{
    for (W* item : items) {
        // A widget given to deleteLater() lives until the event loop gets to it. It is taken out
        // of the layout and hidden at once, so the old row neither holds space nor shows beside
        // the new one.
        layout->removeWidget(item);
        item->hide();
        item->deleteLater();
    }
    // The callers insert new widgets by position and compare against this list, so it must be
    // empty before they fill it again.
    items.clear();
}

} // namespace

QString publishSettingsTitle(const QString& platform, const QString& username)
{
    // For a platform displayed as X and the user name abc the result reads: X > "abc" 发布设置.
    return platformDisplayName(platform) + QStringLiteral(" > \"") + username + QStringLiteral("\" 发布设置");
}

PublishAccountPanel::PublishAccountPanel(ViewEntity view, std::shared_ptr<PublishIIBloc> bloc,
                                         PublishAccountPanelServices services, QWidget* parent)
    : QWidget(parent), view_(std::move(view)), bloc_(std::move(bloc)), services_(std::move(services))
{
    setObjectName(QStringLiteral("publishAccountPanel"));
    // Set before the first render below, because that render may already make a form, which is
    // handed these services.
    services_.formServices.bloc = bloc_;
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    buildEmptyState();
    buildContent();
    root->addWidget(empty_, 1);
    root->addWidget(content_, 1);

    const QPointer<PublishAccountPanel> self(this);
    // The bloc is shared and can outlive the panel, so the listener holds a guarded pointer and
    // not the bare one.
    subscription_ = bloc_->listen([self](const PublishIIState& state) {
        if (self)
            self->render(state);
    });
    // Draws the state the bloc has now, so the panel need not wait for a change. It comes last
    // because render() uses the widgets made by both build methods.
    render(bloc_->state());
}

PublishAccountPanel::~PublishAccountPanel()
{
    // A QPointer to this panel turns null only in the base class destructor, after the members
    // here are gone. Cancelling first keeps a state from being rendered in between.
    subscription_.cancel();
}

void PublishAccountPanel::buildEmptyState()
{
    empty_ = new QWidget(this);
    empty_->setObjectName(QStringLiteral("noAccountState"));
    QVBoxLayout* column = accountPanelCentredColumn(empty_);
    column->addWidget(accountPanelPicture(kNoAccountPicture), 0, Qt::AlignHCenter);
    column->addWidget(new GeneralText({.text = QStringLiteral("没有可用账号"),
                                       .fontSize = kAccountPanelStateTitleSize,
                                       .fontWeight = QFont::DemiBold,
                                       .textAlign = Qt::AlignHCenter}),
                      0, Qt::AlignHCenter);
    column->addWidget(new AccountPanelHintText(QStringLiteral("发布前需要先绑定平台账号~")), 0, Qt::AlignHCenter);
    goBind_ = new GoBindAccountButton;
    column->addWidget(goBind_, 0, Qt::AlignHCenter);
    column->addStretch(1);
}

void PublishAccountPanel::buildContent()
{
    content_ = new QWidget(this);
    auto* outer = new QVBoxLayout(content_);
    outer->setContentsMargins(0, kAccountPanelPadding, 0, 0);
    outer->setSpacing(kAccountPanelGap);
    // What shows the document's records; the spinner stands in its place
    // while they are on their way.
    body_ = new QWidget;
    auto* column = new QVBoxLayout(body_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kAccountPanelGap);
    // The body and the spinner box both have a stretch of 1 and render() shows exactly one of
    // them, so they take turns in the same space.
    outer->addWidget(body_, 1);
    loading_ = new QWidget;
    loading_->setObjectName(QStringLiteral("publishRecordsLoading"));
    QVBoxLayout* loadingColumn = accountPanelCentredColumn(loading_);
    loadingColumn->addWidget(new LoadingSpinner(kAccountPanelSpinnerSize, QColor(), kAccountPanelSpinnerStroke), 0,
                             Qt::AlignHCenter);
    loadingColumn->addWidget(new AccountPanelHintText(QStringLiteral("加载中...")), 0, Qt::AlignHCenter);
    loadingColumn->addStretch(1);
    loading_->hide();
    outer->addWidget(loading_, 1);

    auto* tabs = new QWidget;
    tabsRow_ = new QHBoxLayout(tabs);
    tabsRow_->setContentsMargins(kAccountPanelPadding, 0, kAccountPanelPadding, 0);
    tabsRow_->setSpacing(kAccountPanelItemGap);
    // Tabs are inserted at the index equal to their count so far, which is before this stretch. It
    // therefore stays last and keeps the tabs to the left.
    tabsRow_->addStretch(1);
    tabStrip_ = plainScrollArea(tabs, Qt::Horizontal);
    tabStrip_->setObjectName(QStringLiteral("publishPlatformTabs"));
    tabStrip_->setFixedHeight(PublishPlatformTab::kHeight);
    column->addWidget(tabStrip_);

    auto* accountRow = new QHBoxLayout;
    accountRow->setContentsMargins(kAccountPanelPadding, 0, 0, 0);
    accountRow->setSpacing(kAccountPanelGap);
    auto* label = publishFieldLabel(QStringLiteral("* 账号"), kAccountPanelLabelWidth);
    // Fixed at the width its size hint asks for, so that the spare width of the row goes to the
    // avatar strip.
    label->setFixedWidth(label->sizeHint().width());
    accountRow->addWidget(label, 0, Qt::AlignVCenter);
    auto* avatars = new QWidget;
    avatarsRow_ = new QHBoxLayout(avatars);
    avatarsRow_->setContentsMargins(0, 0, kAccountPanelPadding, 0);
    avatarsRow_->setSpacing(kAccountPanelItemGap);

    // The avatars are inserted from index 0 on, so this button, the one for the last choice and
    // the stretch stay behind them. The selection is read at the tap, not when the button is
    // built.
    add_ = new PublishCircleButton(PublishCircleButton::Look::outline, kAccountPanelAddSize, material::kAdd,
                                   kAccountPanelAddIconSize,
                                   [this] { runDetached(openAccountSelectDialog(currentSelection())); });
    add_->setObjectName(QStringLiteral("addPublishAccounts"));
    avatarsRow_->addWidget(add_, 0, Qt::AlignVCenter);

    GeneralButton::Params last;
    last.size = ButtonSize::small;
    last.type = ButtonType::outline;
    last.text = QStringLiteral("使用上次选择的账号");
    last.width = kAccountPanelLastChoiceWidth;
    last.height = kAccountPanelLastChoiceHeight;
    last.onPressed = [this] { runDetached(applyLastSelectedAccounts()); };
    lastChoice_ = new GeneralButton(std::move(last));
    lastChoice_->setObjectName(QStringLiteral("useLastSelectedAccounts"));
    avatarsRow_->addWidget(lastChoice_, 0, Qt::AlignVCenter);
    avatarsRow_->addStretch(1);
    QScrollArea* avatarStrip = plainScrollArea(avatars, Qt::Horizontal);
    avatarStrip->setObjectName(QStringLiteral("publishAccountRow"));
    avatarStrip->setFixedHeight(kAccountPanelRowHeight);
    accountRow->addWidget(avatarStrip, 1);
    column->addLayout(accountRow);

    title_ = new GeneralText({.text = QString(),
                              .fontSize = kAccountPanelTitleSize,
                              .fontWeight = QFont::Bold,
                              .maxLines = 2,
                              .overflow = GeneralText::Overflow::ellipsis});
    title_->setObjectName(QStringLiteral("publishSettingsTitle"));
    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(kAccountPanelPadding, 0, kAccountPanelPadding, 0);
    titleRow->addWidget(title_);
    column->addLayout(titleRow);
    column->addWidget(new PublishPanelDivider);

    // Shares its place with the form box below: both have a stretch of 1, and render() shows this
    // one without records and the other with them.
    noRecords_ = new QWidget;
    noRecords_->setObjectName(QStringLiteral("noRecordState"));
    QVBoxLayout* noRecordColumn = accountPanelCentredColumn(noRecords_);
    noRecordColumn->addWidget(accountPanelPicture(kNoRecordPicture), 0, Qt::AlignHCenter);
    noRecordColumn->addWidget(new AccountPanelHintText(QStringLiteral("请先添加账号")), 0, Qt::AlignHCenter);
    noRecordColumn->addStretch(1);
    column->addWidget(noRecords_, 1);

    auto* formBox = new QWidget;
    formBox->setObjectName(QStringLiteral("publishFormHost"));
    formHost_ = new QVBoxLayout(formBox);
    formHost_->setContentsMargins(0, 0, 0, 0);
    column->addWidget(formBox, 1);

    goPublish_ = new GoPublishBar(bloc_, services_.currentDocument);
    goPublish_->button()->setShownDocumentId(view_.id);
    // The bar belongs to the outer column and not to the body, so it stays in view while the
    // records load. It is hidden together with the whole content when there is no account.
    outer->addWidget(goPublish_);
}

SelectedAccounts PublishAccountPanel::currentSelection() const
{
    // Combines the bloc's state of this moment with the platforms found by the last render().
    return boundAccountIdsByPlatform(bloc_->state(), platformKeys_);
}

void PublishAccountPanel::render(const PublishIIState& state)
{
    // Must come first: renderTabs() and currentSelection() read this list and do not work it out
    // themselves.
    platformKeys_ = publishPanelPlatformKeys(state, view_);
    const bool noAccounts = platformKeys_.isEmpty();
    empty_->setVisible(noAccounts);
    content_->setVisible(!noAccounts);
    // Until the bloc holds this document's records it holds another one's:
    // none of them shows, and no form edits them.
    const bool loading = !state.selectView || state.selectView->id != view_.id;
    body_->setVisible(!loading);
    loading_->setVisible(loading);
    // Nothing below may run on another document's records. The form is dropped, while the old tabs
    // and avatars merely stay hidden with their parent until a later state of this document is
    // compared with them.
    if (noAccounts || loading) {
        renderForm(state, false);
        return;
    }
    const bool hasRecords = !boundAccountsByPlatform(state, view_).isEmpty();
    const Nullable<BoundPublishAccount> openAccount = openBoundAccountOf(state);
    // Records can exist with none open. The tabs then show, but the title is hidden and the form
    // area stays empty.
    const bool recordOpen = !state.openPlatform.isEmpty() && openAccount;

    tabStrip_->setVisible(hasRecords);
    renderTabs(state);
    renderAccountRow(state);
    const QString title = recordOpen ? publishSettingsTitle(state.openPlatform, openAccount->platformUsername) : QString();
    title_->setText(title);
    title_->setToolTip(title);
    title_->setVisible(recordOpen);
    noRecords_->setVisible(!hasRecords);
    // The host is a layout and can't be hidden itself, so the box it lays out is.
    formHost_->parentWidget()->setVisible(hasRecords);
    renderForm(state, recordOpen && hasRecords);
}

void PublishAccountPanel::renderTabs(const PublishIIState& state)
{
    // Works out what each tab should look like before touching a widget. Platforms with 2, 0 and 1
    // records give two looks, with counts 2 and 1. One record with errors is enough to mark its
    // platform's tab.
    QList<PublishPlatformTabLook> looks;
    for (const QString& platform : platformKeys_) {
        const QList<PublishRecord> records = boundAccountsOf(state, platform);
        // A platform without records keeps no place in the strip.
        if (records.isEmpty())
            continue;
        PublishPlatformTabLook look;
        look.platform = platform;
        look.records = records.size();
        for (const PublishRecord& record : records)
            look.hasErrors = look.hasErrors || hasValidateErrors(state, record.id());
        look.selected = platform == state.openPlatform;
        looks.append(look);
    }
    QList<PublishPlatformTabLook> shown;
    for (const PublishPlatformTab* tab : tabs_)
        shown.append(tab->look());
    // Most of a rebuild is avoided here: if the looks are equal, the tabs are kept. Anything a tab
    // is to display must be part of its look, or a change in it would go unnoticed.
    if (shown == looks)
        return;
    dropPanelItems(tabsRow_, tabs_);
    const std::shared_ptr<PublishIIBloc> bloc = bloc_;
    for (const PublishPlatformTabLook& look : looks) {
        const QString platform = look.platform;
        // The handler holds the bloc and a copy of the platform name, not the panel or the loop's
        // variable, so it depends on neither.
        auto* tab = new PublishPlatformTab(look, [bloc, platform] { bloc->add(PublishIIEventOpenPlatform{platform}); });
        tabsRow_->insertWidget(int(tabs_.size()), tab);
        tab->show();
        tabs_.append(tab);
    }
}

void PublishAccountPanel::renderAccountRow(const PublishIIState& state)
{
    const QString open = state.openPlatform;
    const QList<PublishRecord> records = boundAccountsOf(state, open);
    const std::int64_t openIndex = publishOpenIndexOf(state);
    // An index past the end falls back to the first avatar: with 2 records, 1 highlights the
    // second and 2 highlights the first.
    const std::int64_t highlighted = openIndex < records.size() ? openIndex : 0;
    QList<PublishAccountAvatarLook> looks;
    for (qsizetype i = 0; i < records.size(); ++i) {
        const QString id = records[i].id();
        // A record may have no account on the open platform. It still gets an avatar, with
        // hasAccount false and the name and picture left at their defaults, so that positions keep
        // matching the records.
        const Nullable<BoundPublishAccount> account = firstBoundAccountOf(records[i], open);
        PublishAccountAvatarLook look;
        look.recordId = id;
        look.hasAccount = bool(account);
        if (account) {
            look.username = account->platformUsername;
            look.avatar = account->platformAvatar;
            look.invalid = account->platformEntity && account->platformEntity->isInvalid;
        }
        look.hasErrors = hasValidateErrors(state, id);
        look.errorMessages = validateErrorMessagesOf(state, id);
        // A new login is offered for either of two reasons: the account is marked invalid, or
        // validation of the record reported a login status error.
        look.relogin = look.invalid || validateErrorCodesOf(state, id).contains(QLatin1String("login_status_error"));
        look.highlighted = i == highlighted;
        looks.append(look);
    }
    // Set before the comparison below. On a first render without records both lists are empty and
    // the method returns there, yet the button still has to show.
    lastChoice_->setVisible(records.isEmpty());

    QList<PublishAccountAvatarLook> shown;
    for (const PublishAccountAvatar* avatar : avatars_)
        shown.append(avatar->look());
    if (shown == looks)
        return;
    dropPanelItems(avatarsRow_, avatars_);
    const std::shared_ptr<PublishIIBloc> bloc = bloc_;
    const QPointer<PublishAccountPanel> self(this);
    // The position i ties three things together: the record, its look, and the index sent to the
    // bloc on a tap. All come from the same list, so the looks must not be filtered or sorted on
    // their own.
    for (qsizetype i = 0; i < records.size(); ++i) {
        const PublishRecord record = records[i];
        const QString id = record.id();
        const Nullable<BoundPublishAccount> account = firstBoundAccountOf(record, open);
        // Without an account the open platform stands in, so the delete event has a platform to
        // name in either case.
        const QString accountPlatform = account ? account->platform : open;
        PublishAccountAvatarActions actions;
        actions.onTap = [bloc, open, i] { bloc->add(PublishIIEventSelectViewByIndex{open, std::int64_t(i)}); };
        actions.onRemove = [bloc, accountPlatform, id] { bloc->add(PublishIIEventDeleteAccount{accountPlatform, id}); };
        actions.onRelogin = [self, record] {
            if (self)
                runDetached(self->reloginAccount(record));
        };
        actions.onHover = [self, id](bool hovered) {
            if (self)
                self->setHovered(id, hovered);
        };
        auto* avatar = new PublishAccountAvatar(looks[i], std::move(actions));
        // The hovered record is remembered by id and not by widget, so a rebuilt avatar under the
        // pointer keeps its remove button without a new hover event.
        avatar->setRemoveShown(hoveredRecordId_ == id);
        avatarsRow_->insertWidget(int(i), avatar, 0, Qt::AlignVCenter);
        avatar->show();
        avatars_.append(avatar);
    }
}

void PublishAccountPanel::renderForm(const PublishIIState& state, bool shown)
{
    // The records of the document chosen before, still held while this
    // one's come, make no form: it would go again when they come.
    const bool ownRecords = !state.selectView || state.selectView->id == view_.id;
    const QString platform = shown && ownRecords ? state.openPlatform : QString();
    // The form stays as long as its platform does, so what is being edited is not rebuilt with
    // every state. If the platform is the same but no form came of it last time, the call goes on
    // and tries again.
    if (platform == formPlatform_ && (form_ || platform.isEmpty()))
        return;
    if (form_) {
        // The state being drawn may have been caused by a control inside this form, so it is
        // hidden now and deleted later, not in the middle of its own handler.
        form_->hide();
        form_->deleteLater();
        form_ = nullptr;
    }
    // Recorded even when no form follows. For an empty platform this lets the next call return at
    // once; for a named one the missing form leads to another try.
    formPlatform_ = platform;
    if (platform.isEmpty() || !services_.forms)
        return;
    // The form follows the open record of its platform by itself from now on.
    const Nullable<PublishRecord> record = openRecordOf(state);
    // The platform is open but has no open record yet, and the form needs one to start from. A
    // later state makes it.
    if (!record)
        return;
    form_ = services_.forms->make(*record, view_, services_.formServices, formHost_->parentWidget());
    if (form_)
        formHost_->addWidget(form_);
}

void PublishAccountPanel::setHovered(const QString& recordId, bool hovered)
{
    if (hovered)
        hoveredRecordId_ = recordId;
    else if (hoveredRecordId_ == recordId)
        hoveredRecordId_.reset();
    for (PublishAccountAvatar* avatar : avatars_)
        avatar->setRemoveShown(hoveredRecordId_ == avatar->look().recordId);
}

QCoro::Task<> PublishAccountPanel::openAccountSelectDialog(SelectedAccounts selection)
{
    const QPointer<PublishAccountPanel> self(this);
    // What is used after the wait is copied now, since the panel may be destroyed while the dialog
    // is open. The shared pointer keeps the bloc alive for as long as the dialog takes.
    const std::shared_ptr<PublishIIBloc> bloc = bloc_;
    const std::shared_ptr<KeyValueStore> settings = services_.settings;
    const QString viewType = view_.viewType;
    // Only the accounts that fit this document's view type are offered, taken from the platforms
    // known at this moment.
    const OrderedMap<QString, QList<PlatformEntity>> accounts =
        accountsForViewType(groupAccountsByPlatform(bloc->state().platforms), view_);
    const QString openPlatform = bloc->state().openPlatform;
    QCoro::Task<std::optional<SelectedAccounts>> dialog =
        showAccountSelectDialog(accounts, openPlatform, std::move(selection), this);
    const std::optional<SelectedAccounts> chosen = co_await std::move(dialog);
    // No value means that nothing was chosen, and the selection stays as it was. A selection that
    // is present but empty passes this check and is sent.
    if (!self || !chosen)
        co_return;
    sendPanelSelectedAccounts(*bloc, *chosen);
    // Saving runs on its own after the bloc has been told, so the panel does not wait for it. The
    // view type goes along because the last choice is looked up by it in
    // applyLastSelectedAccounts().
    runDetached(saveLastSelectedAccounts(settings, viewType, *chosen));
}

QCoro::Task<> PublishAccountPanel::applyLastSelectedAccounts()
{
    const QPointer<PublishAccountPanel> self(this);
    const std::shared_ptr<PublishIIBloc> bloc = bloc_;
    QCoro::Task<std::optional<SelectedAccounts>> loading =
        loadLastSelectedAccounts(services_.settings, view_.viewType);
    const std::optional<SelectedAccounts> stored = co_await std::move(loading);
    // This check comes before the toast, which needs a living panel.
    if (!self)
        co_return;
    if (!stored) {
        showInfoToast(self, QStringLiteral("未找到上次选择的账号"));
        co_return;
    }
    // The stored choice goes out through the same event as one made in the dialog, so both reach
    // the view by the same way.
    sendPanelSelectedAccounts(*bloc, *stored);
}

QCoro::Task<> PublishAccountPanel::reloginAccount(PublishRecord record)
{
    const QPointer<PublishAccountPanel> self(this);
    const Nullable<BoundPublishAccount> account = firstBoundAccountOf(record, publishRecordPlatform(record));
    // The login needs the platform entity for its platform and cookies. Without one the method
    // ends quietly.
    if (!account || !account->platformEntity)
        co_return;
    const PlatformEntity entity = *account->platformEntity;
    const PlatformLoginSupport login = services_.login;
    // Created before the first wait, because it takes the panel itself, which may not exist
    // afterwards.
    const PlatformLoginEntry entry = createPlatformLoginEntry(this, entity.platform, login);
    // The callback below can be held until the login ends. A weak pointer keeps it from prolonging
    // the bloc's life, and the copied view spares it from asking the panel.
    const std::weak_ptr<PublishIIBloc> bloc = bloc_;
    const ViewEntity view = view_;
    CookiesByDomain cookies;
    // Reading the stored cookies is optional: without the service the action gets an empty set.
    if (login.cookies) {
        QCoro::Task<CookiesByDomain> opening = cookiesByDomain(entity.cookie.value(), login.cookies);
        cookies = co_await std::move(opening);
    }
    if (!self || !entry.action)
        co_return;
    // The refresh is sent whether the login reports true or false, and the result itself is only
    // logged. If the bloc is gone by then, the refresh is skipped.
    std::function<void(bool)> onReloginDone = [bloc, view](bool result) {
        try {
            if (const std::shared_ptr<PublishIIBloc> shown = bloc.lock())
                sendPanelRefresh(*shown, view);
            logDebug(QStringLiteral("发布页面更新成功, 执行回调函数: ")
                     + (result ? QStringLiteral("true") : QStringLiteral("false")));
        } catch (...) {
            // A failed refresh leaves the panel as it is; the login itself is stored.
        }
    };
    entry.action(cookies, std::move(onReloginDone));
}

// Out of line: the conversion needs the component's full type.
PublishComponent* PublishAccountPanel::form() const { return form_; }

} // namespace mofan
