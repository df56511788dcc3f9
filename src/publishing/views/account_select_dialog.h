#pragma once
// Choosing the accounts a document is published with: the platforms in a list
// at the left (a third of the width), the current platform's accounts with a
// check box each and "全选" at the right, "取消" and "确定" below. The dialog
// works on its own copy of the selection it is given; "确定" logs the choice
// and hands it to `onConfirm`, platforms left empty included. "取消", the
// close icon and a click beside the dialog end it without a result.
#include "accounts/models/platform_entity.h"
#include "kit/dialogs/dialog_surface.h"
#include "publishing/services/last_selected_accounts.h"
#include "records/ordered_map.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace mofan {

class ChoiceIndicator;
class GeneralButton;
class GeneralText;
class TapArea;

class AccountSelectDialog : public DialogSurface {
    Q_OBJECT
public:
    static constexpr int kWidth = 680;
    static constexpr int kHeight = 380;

    AccountSelectDialog(OrderedMap<QString, QList<PlatformEntity>> accountsByPlatform, const QString& openPlatform,
                        SelectedAccounts selection, std::function<void(SelectedAccounts)> onConfirm,
                        QWidget* parent = nullptr);

    // None while no platform is current.
    const std::optional<QString>& currentPlatform() const { return currentPlatform_; }
    const SelectedAccounts& selection() const { return selection_; }

    void choosePlatform(const QString& platform);
    // Puts the account of the current platform into the selection or takes it out.
    void setAccountSelected(const QString& accountId, bool selected);
    void setAllSelected(bool selected);
    void confirm();

    // What shows, for tests and screenshots.
    QList<TapArea*> platformTiles() const { return platformTiles_; }
    QList<TapArea*> accountTiles() const { return accountTiles_; }
    ChoiceIndicator* accountCheck(int index) const;
    // Null while no platform is current.
    TapArea* selectAllTile() const { return selectAllTile_; }
    ChoiceIndicator* selectAllCheck() const { return selectAllCheck_; }
    // "请选择一个平台" while no platform is current, else null.
    GeneralText* noPlatformHint() const { return noPlatformHint_; }
    GeneralButton* closeButton() const { return close_; }
    GeneralButton* cancelButton() const { return cancel_; }
    GeneralButton* confirmButton() const { return confirm_; }

private:
    void showPlatforms();
    void showAccounts();
    void showChecks();
    QList<PlatformEntity> currentAccounts() const;
    bool allSelected() const;

    OrderedMap<QString, QList<PlatformEntity>> accountsByPlatform_;
    std::optional<QString> currentPlatform_;
    SelectedAccounts selection_;
    std::function<void(SelectedAccounts)> onConfirm_;

    QVBoxLayout* platformColumn_ = nullptr;
    QScrollArea* accountScroll_ = nullptr;
    QList<TapArea*> platformTiles_;
    QList<TapArea*> accountTiles_;
    QList<ChoiceIndicator*> accountChecks_;
    TapArea* selectAllTile_ = nullptr;
    ChoiceIndicator* selectAllCheck_ = nullptr;
    GeneralText* noPlatformHint_ = nullptr;
    GeneralButton* close_ = nullptr;
    GeneralButton* cancel_ = nullptr;
    GeneralButton* confirm_ = nullptr;
};

// Shows the dialog over the window of `context` and gives what "确定" chose;
// none when it was left any other way.
QCoro::Task<std::optional<SelectedAccounts>> showAccountSelectDialog(
    OrderedMap<QString, QList<PlatformEntity>> accountsByPlatform, QString openPlatform, SelectedAccounts selection,
    QWidget* context);

} // namespace mofan
