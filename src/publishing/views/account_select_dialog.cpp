/*
 * Builds the account selection dialog and runs it as an awaitable call. Platform tiles are made
 * once, while the account pane is rebuilt whenever another platform is chosen. Every tap or check
 * changes `selection_` first, and showChecks then sets all the marks from it, so the selection is
 * the single source of what is shown. Confirming passes a copy of the selection to the callback,
 * through which showAccountSelectDialog stores the result and closes the dialog.
 */
#include "publishing/views/account_select_dialog.h"

#include "accounts/platform_names.h"
#include "core/logging/log.h"
#include "kit/buttons/general_button.h"
#include "kit/dialogs/dialog_rows.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "kit/forms/choice_indicator.h"
#include "kit/hover/tap_area.h"
#include "kit/images/general_image.h"
#include "kit/layout/vertical_divider.h"
#include "kit/scroll/plain_scroll_area.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "kit/theme/with_opacity.h"
#include "publishing/views/rounded_asset_picture.h"
#include "records/value.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <memory>

namespace mofan {

namespace {

constexpr int kAccountDialogPadding = spaceStep::kXl;
constexpr int kAccountDialogGap = spaceStep::kMd;
constexpr int kAccountDialogTileHeight = 44;
constexpr int kAccountDialogTilePadding = spaceStep::kMd;
constexpr int kAccountDialogTileGap = spaceStep::kSmMd;
constexpr int kAccountDialogTileRadius = spaceStep::kSm;
constexpr int kAccountDialogLogoSize = spaceStep::k2xl;
constexpr int kAccountDialogLogoRadius = spaceStep::kXs;
constexpr int kAccountDialogAvatarSize = spaceStep::k3xl;
constexpr int kAccountDialogListGap = spaceStep::k2xs;
constexpr double kAccountDialogCurrentOpacity = 0.15;
constexpr double kAccountDialogTitleSize = typeStep::kSubtitle;
constexpr double kAccountDialogTextSize = typeStep::kBody;

// A row of the dialog's lists, drawn from the pointer and its `current` mark.
class AccountDialogTile : public TapArea {
public:
    explicit AccountDialogTile(std::function<void()> onTap) : TapArea(std::move(onTap))
    {
        setFixedHeight(kAccountDialogTileHeight);
        row_ = new QHBoxLayout(this);
        row_->setContentsMargins(kAccountDialogTilePadding, 0, kAccountDialogTilePadding, 0);
        row_->setSpacing(kAccountDialogTileGap);
    }
    QHBoxLayout* row() const { return row_; }
    // The flag drives the painting; the "current" property mirrors it so that it can be read from
    // outside the class.
    void setCurrent(bool current)
    {
        current_ = current;
        setProperty("current", current);
        update();
    }

protected:
    // A tile that is neither current nor hovered paints nothing and lets the dialog show through.
    // The current mark wins over hover, so a current tile does not change under the pointer.
    void paintEvent(QPaintEvent*) override
    {
        if (!current_ && !isHovered())
            return;
        const AppThemeColors& colors = themeColorsOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(current_ ? withOpacity(colors.primary, kAccountDialogCurrentOpacity) : colors.hoverBG3);
        p.drawRoundedRect(QRectF(rect()), kAccountDialogTileRadius, kAccountDialogTileRadius);
    }

private:
    QHBoxLayout* row_ = nullptr;
    bool current_ = false;
};

GeneralText* accountDialogLine(const QString& text)
{
    return new GeneralText({.text = text,
                            .fontSize = kAccountDialogTextSize,
                            .maxLines = 1,
                            .overflow = GeneralText::Overflow::ellipsis});
}

// A check box the caller answers: the shown state is what the dialog sets.
ChoiceIndicator* accountDialogCheck(std::function<void(bool)> onChanged)
{
    auto* check = new ChoiceIndicator(ChoiceIndicator::Kind::checkBox);
    // `clicked` is emitted for a user's click but not for setChecked, so showChecks can set the
    // marks without calling back into the selection. The box has already toggled by then, so
    // `checked` is the state the user asked for.
    QObject::connect(check, &QAbstractButton::clicked, check, [onChanged = std::move(onChanged)](bool checked) {
        onChanged(checked);
    });
    return check;
}

} // namespace

AccountSelectDialog::AccountSelectDialog(OrderedMap<QString, QList<PlatformEntity>> accountsByPlatform,
                                         const QString& openPlatform, SelectedAccounts selection,
                                         std::function<void(SelectedAccounts)> onConfirm, QWidget* parent)
    : DialogSurface(kDefaultRadius, parent), accountsByPlatform_(std::move(accountsByPlatform)),
      selection_(std::move(selection)), onConfirm_(std::move(onConfirm))
{
    setObjectName(QStringLiteral("accountSelectDialog"));
    setFixedSize(kWidth, kHeight);
    // An empty key leaves currentPlatform_ unset, and showAccounts then shows the hint in place of
    // a list. Once a platform is set, nothing in this class unsets it again.
    if (!openPlatform.isEmpty())
        currentPlatform_ = openPlatform;

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kAccountDialogPadding, kAccountDialogPadding, kAccountDialogPadding,
                               kAccountDialogPadding);
    column->setSpacing(kAccountDialogGap);
    const DialogHead head = dialogHead(
        this, new GeneralText({.text = QStringLiteral("选择账号"), .fontSize = kAccountDialogTitleSize, .fontWeight = 600}));
    close_ = head.close;
    close_->setObjectName(QStringLiteral("closeAccountDialog"));
    column->addLayout(head.row);

    auto* body = new QHBoxLayout;
    body->setSpacing(kAccountDialogGap);
    auto* platforms = new QWidget;
    platformColumn_ = new QVBoxLayout(platforms);
    platformColumn_->setContentsMargins(0, 0, 0, 0);
    platformColumn_->setSpacing(kAccountDialogListGap);
    body->addWidget(plainScrollArea(platforms), 1);
    auto* divider = new VerticalDivider(0);
    // Lifts the height limit so that the line can run the full height of the body.
    divider->setMaximumHeight(QWIDGETSIZE_MAX);
    body->addWidget(divider);
    accountScroll_ = plainScrollArea(new QWidget);
    body->addWidget(accountScroll_, 2);
    column->addLayout(body, 1);

    const DialogActions actions = dialogActions(this, QStringLiteral("确定"), [this] { confirm(); });
    cancel_ = actions.cancel;
    cancel_->setObjectName(QStringLiteral("cancelAccountDialog"));
    confirm_ = actions.confirm;
    confirm_->setObjectName(QStringLiteral("confirmAccountDialog"));
    column->addLayout(actions.row);

    // These come last because they fill platformColumn_ and accountScroll_, which have to exist by
    // then.
    showPlatforms();
    showAccounts();
}

void AccountSelectDialog::showPlatforms()
{
    for (const auto& [platform, accounts] : accountsByPlatform_) {
        // The init-capture gives the tile its own copy of the key, as the loop's binding does not
        // outlive the iteration.
        auto* tile = new AccountDialogTile([this, platform = platform] { choosePlatform(platform); });
        tile->setObjectName(QStringLiteral("accountDialogPlatform"));
        // choosePlatform compares this property with the chosen key to find the tile to mark.
        tile->setProperty("platform", platform);
        tile->row()->addWidget(
            new RoundedAssetPicture(publishPlatformLogo(platform), kAccountDialogLogoSize, kAccountDialogLogoRadius));
        tile->row()->addWidget(accountDialogLine(platformDisplayName(platform)), 1, Qt::AlignVCenter);
        tile->setCurrent(currentPlatform_ == platform);
        platformColumn_->addWidget(tile);
        platformTiles_.append(tile);
    }
    platformColumn_->addStretch(1);
}

QList<PlatformEntity> AccountSelectDialog::currentAccounts() const
{
    return currentPlatform_ ? accountsByPlatform_.value(*currentPlatform_) : QList<PlatformEntity>();
}

// Replaces the whole right pane. QScrollArea::setWidget deletes the previous pane with its tiles,
// so the pointers to them are cleared first. For the same reason a change of selection goes
// through showChecks instead: the taps that cause it come from tiles this method would delete.
void AccountSelectDialog::showAccounts()
{
    accountTiles_.clear();
    accountChecks_.clear();
    selectAllTile_ = nullptr;
    selectAllCheck_ = nullptr;
    noPlatformHint_ = nullptr;
    // Called only after the pane has its layout and content, because QScrollArea expects the
    // layout to be in place before setWidget.
    const auto place = [this](QWidget* pane) {
        accountScroll_->setWidget(pane);
        // setWidget turns the fill on; the dialog's face shows through.
        pane->setAutoFillBackground(false);
    };
    auto* pane = new QWidget;
    auto* list = new QVBoxLayout(pane);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(kAccountDialogListGap);
    if (!currentPlatform_) {
        noPlatformHint_ = new GeneralText(
            {.text = QStringLiteral("请选择一个平台"), .fontSize = kAccountDialogTextSize, .textAlign = Qt::AlignCenter});
        noPlatformHint_->setColor(themeColorsOf(this).hint);
        list->addStretch(1);
        list->addWidget(noPlatformHint_, 0, Qt::AlignCenter);
        list->addStretch(1);
        place(pane);
        return;
    }
    for (const PlatformEntity& account : currentAccounts()) {
        // Copied because the handlers outlive the temporary list that the loop runs over.
        const QString id = account.id;
        // A tap on the row flips what the selection holds, while the check box below passes its
        // own new state; both end in setAccountSelected. Dereferencing currentPlatform_ is valid
        // here because account tiles are built only while a platform is current.
        auto* tile = new AccountDialogTile([this, id] {
            const QList<QString> chosen = selection_.value(*currentPlatform_);
            setAccountSelected(id, !chosen.contains(id));
        });
        tile->setObjectName(QStringLiteral("accountDialogAccount"));
        tile->setProperty("accountId", id);
        ChoiceIndicator* check = accountDialogCheck([this, id](bool checked) { setAccountSelected(id, checked); });
        tile->row()->addWidget(check);
        tile->row()->addWidget(accountDialogLine(account.platformUsername), 1, Qt::AlignVCenter);
        tile->row()->addWidget(new GeneralImage(account.platformAvatar, nullptr, kAccountDialogAvatarSize));
        list->addWidget(tile);
        accountTiles_.append(tile);
        accountChecks_.append(check);
    }
    // With some or none of the accounts chosen, a tap selects all of them; only when all are
    // chosen does it clear them.
    auto* all = new AccountDialogTile([this] { setAllSelected(!allSelected()); });
    all->setObjectName(QStringLiteral("accountDialogSelectAll"));
    selectAllCheck_ = accountDialogCheck([this](bool checked) { setAllSelected(checked); });
    all->row()->addWidget(selectAllCheck_);
    all->row()->addWidget(accountDialogLine(QStringLiteral("全选")), 1, Qt::AlignVCenter);
    list->addWidget(all);
    selectAllTile_ = all;
    list->addStretch(1);
    place(pane);
    // Needs accountChecks_ and selectAllCheck_ filled, so it runs after the tiles are built.
    showChecks();
}

// Relies on accountChecks_ having the same order as currentAccounts, since box i stands for
// account i. It also corrects the select-all box after a single account changes, and the single
// boxes after select-all.
void AccountSelectDialog::showChecks()
{
    const QList<PlatformEntity> accounts = currentAccounts();
    const QList<QString> chosen = currentPlatform_ ? selection_.value(*currentPlatform_) : QList<QString>();
    for (qsizetype i = 0; i < accountChecks_.size() && i < accounts.size(); ++i)
        accountChecks_[i]->setChecked(chosen.contains(accounts[i].id));
    if (selectAllCheck_)
        selectAllCheck_->setChecked(allSelected());
}

// Only the accounts of the current platform are asked about. With accounts a and b, a selection of
// a alone gives false, and a, b and c gives true because the extra id is not looked at. An empty
// account list gives true.
bool AccountSelectDialog::allSelected() const
{
    const QList<QString> chosen = currentPlatform_ ? selection_.value(*currentPlatform_) : QList<QString>();
    for (const PlatformEntity& account : currentAccounts())
        if (!chosen.contains(account.id))
            return false;
    return true;
}

ChoiceIndicator* AccountSelectDialog::accountCheck(int index) const
{
    return index >= 0 && index < accountChecks_.size() ? accountChecks_[index] : nullptr;
}

// The selection of the platform being left stays in `selection_`, so its marks return when the
// user comes back to it.
void AccountSelectDialog::choosePlatform(const QString& platform)
{
    currentPlatform_ = platform;
    // The downcast holds because platformTiles_ is filled only by showPlatforms, which appends
    // nothing but AccountDialogTile.
    for (TapArea* tile : platformTiles_)
        static_cast<AccountDialogTile*>(tile)->setCurrent(tile->property("platform").toString() == platform);
    showAccounts();
}

void AccountSelectDialog::setAccountSelected(const QString& accountId, bool selected)
{
    if (!currentPlatform_)
        return;
    if (selected) {
        // Indexing creates the platform's entry when it is missing, and new ids go to the end, so
        // the list keeps the order of choosing. The branch below uses find, so deselecting never
        // creates an entry, though it may leave an empty list behind.
        QList<QString>& chosen = selection_[*currentPlatform_];
        if (!chosen.contains(accountId))
            chosen.append(accountId);
    } else if (QList<QString>* chosen = selection_.find(*currentPlatform_)) {
        chosen->removeAll(accountId);
    }
    showChecks();
}

// Selecting gathers the ids in the order of the accounts, not in the order of earlier clicks.
// Clearing stores an empty list for the platform instead of removing its entry.
void AccountSelectDialog::setAllSelected(bool selected)
{
    if (!currentPlatform_)
        return;
    QList<QString> ids;
    if (selected)
        for (const PlatformEntity& account : currentAccounts())
            ids.append(account.id);
    selection_.insert(*currentPlatform_, std::move(ids));
    showChecks();
}

// Does not close the dialog itself; that is left to the callback.
void AccountSelectDialog::confirm()
{
    logDebug(QStringLiteral("【确认账号选择数据】：") + toString(selection_));
    // The callback is run from a local copy, so the function object survives even if the call
    // leads to the dialog, and onConfirm_ with it, being destroyed.
    if (auto onConfirm = onConfirm_)
        onConfirm(selection_);
}

QCoro::Task<std::optional<SelectedAccounts>> showAccountSelectDialog(
    OrderedMap<QString, QList<PlatformEntity>> accountsByPlatform, QString openPlatform, SelectedAccounts selection,
    QWidget* context)
{
    // Shared between this coroutine and the callback the dialog keeps, so the value stays valid
    // whichever of the two goes first. It stays empty unless the callback runs.
    auto result = std::make_shared<std::optional<SelectedAccounts>>();
    // The callback is needed to construct the dialog, so it cannot capture the dialog directly. It
    // reads this cell, which is filled once the dialog exists.
    auto shown = std::make_shared<QPointer<QWidget>>();
    // Named before the await (GCC 12 loses what an inline lambda writes).
    std::function<void(SelectedAccounts)> onConfirm = [result, shown](SelectedAccounts chosen) {
        *result = std::move(chosen);
        // The choice is stored before the close, because closing is what lets the await below
        // finish and the result be read.
        if (*shown)
            closeModalDialog(*shown);
    };
    auto* dialog = new AccountSelectDialog(std::move(accountsByPlatform), openPlatform, std::move(selection),
                                           std::move(onConfirm));
    *shown = dialog;
    // After the await only `result` is read; the dialog pointer is not used again.
    co_await showModalDialog(dialog, context);
    co_return std::optional<SelectedAccounts>(*result);
}

} // namespace mofan
