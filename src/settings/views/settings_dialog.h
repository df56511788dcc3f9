#pragma once
// The settings dialog: its title, the menu of pages on the left and the page
// chosen on the right. It always opens on the appearance page. Each page
// makes its own state holders when it is shown and closes them when another
// page replaces it; the notification settings belong to the launcher run.
#include "core/user/user_info.h"
#include "records/broadcast.h"
#include "records/ref.h"
#include "settings/models/settings_page.h"
#include "shell/composition/settings_contribution.h"

#include <QFrame>

#include <functional>
#include <memory>
#include <vector>

class QVBoxLayout;

namespace mofan {

class AppearanceSettingsCubit;
class GeneralText;
class SettingsDialogBloc;
class SettingsMenu;

class SettingsDialog : public QFrame {
    Q_OBJECT
public:
    static constexpr int kWidth = 760;
    static constexpr int kHeight = 520;

    struct Options {
        Ref<UserInfo> userProfile;
        // Sent initial by the dialog; closed with it.
        std::shared_ptr<SettingsDialogBloc> bloc;
        std::shared_ptr<AppearanceSettingsCubit> appearance;
        // Closes the dialog and starts the app anew.
        std::function<void()> onSignedOut;
        // The pages, each under the name of the SettingsPage it shows; a page
        // without one shows an empty area.
        std::vector<SettingsPageContribution> pages;
    };

    explicit SettingsDialog(Options options, QWidget* parent = nullptr);
    ~SettingsDialog() override;

    SettingsMenu* menu() const { return menu_; }
    GeneralText* title() const { return title_; }
    // The page shown now (null for a page the dialog does not know).
    QWidget* page() const { return page_; }
    SettingsPage currentPage() const { return shownPage_; }
    void showPage(SettingsPage page);
    // Replaces onSignedOut (for an owner that needs the dialog first).
    void setSignedOut(std::function<void()> onSignedOut) { options_.onSignedOut = std::move(onSignedOut); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void render(SettingsPage page);
    QWidget* buildPage(SettingsPage page);

    Options options_;
    Subscription subscription_;
    GeneralText* title_ = nullptr;
    SettingsMenu* menu_ = nullptr;
    QVBoxLayout* pageArea_ = nullptr;
    QWidget* page_ = nullptr;
    SettingsPage shownPage_ = SettingsPage::appearance;
};

} // namespace mofan
