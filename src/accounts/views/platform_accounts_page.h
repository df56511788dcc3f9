#pragma once
// The page at "/platform": the platforms an account can be bound on at the
// left (PlatformBindPanel, 200 px), a 1 px divider, and the table of bound
// accounts filling the rest (PlatformAccountListPane). Both panes work on
// the page's one PlatformBloc, which loads the first page as the page is
// made and is closed with it. A new binding reloads the first page.
#include "accounts/views/platform_login_support.h"

#include <QWidget>

#include <memory>

namespace mofan {

class PlatformAccountListPane;
class PlatformBindPanel;
class PlatformBloc;

class PlatformAccountsPage : public QWidget {
    Q_OBJECT
public:
    PlatformAccountsPage(std::shared_ptr<PlatformBloc> bloc, PlatformLoginSupport support, QWidget* parent = nullptr);
    ~PlatformAccountsPage() override;

    PlatformBindPanel* bindPanel() const { return bindPanel_; }
    PlatformAccountListPane* listPane() const { return listPane_; }
    const std::shared_ptr<PlatformBloc>& bloc() const { return bloc_; }

private:
    std::shared_ptr<PlatformBloc> bloc_;
    PlatformBindPanel* bindPanel_ = nullptr;
    PlatformAccountListPane* listPane_ = nullptr;
};

} // namespace mofan
