/*
 * Puts the bind panel, a divider and the account list side by side over one shared bloc, and
 * closes that bloc in the destructor.
 */
#include "accounts/views/platform_accounts_page.h"

#include "accounts/state/platform_bloc.h"
#include "accounts/views/platform_account_list_pane.h"
#include "accounts/views/platform_bind_panel.h"
#include "kit/layout/vertical_divider.h"

#include <QHBoxLayout>

namespace mofan {

PlatformAccountsPage::PlatformAccountsPage(std::shared_ptr<PlatformBloc> bloc, PlatformLoginSupport support,
                                           QWidget* parent)
    : QWidget(parent), bloc_(std::move(bloc))
{
    setObjectName(QStringLiteral("platformAccountsPage"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // A login can report after its dialog has closed, so the callback holds the bloc weakly and
    // does nothing once it is gone.
    const std::weak_ptr<PlatformBloc> weakBloc = bloc_;
    bindPanel_ = new PlatformBindPanel(support, [weakBloc] {
        if (const std::shared_ptr<PlatformBloc> bound = weakBloc.lock())
            bound->add(PlatformEventInitial{});
    });
    row->addWidget(bindPanel_);
    auto* divider = new VerticalDivider(0);
    divider->setMaximumHeight(QWIDGETSIZE_MAX);
    divider->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    row->addWidget(divider);
    // The bind panel took a copy, so the support can be moved out here.
    listPane_ = new PlatformAccountListPane(bloc_, std::move(support));
    row->addWidget(listPane_, 1);
    // Sent last, when both panes already exist.
    bloc_->add(PlatformEventInitial{});
}

PlatformAccountsPage::~PlatformAccountsPage()
{
    bloc_->close();
}

} // namespace mofan
