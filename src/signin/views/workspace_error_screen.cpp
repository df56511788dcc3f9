/*
 * Shows a failure and offers two ways on, with a bloc of its own deciding what each button leads
 * to. Clicks become events; the states that return refresh the texts, and a change of status to
 * logout starts the sign-out and relaunch. The static helpers unpack the page's extras, so the
 * route table can build the screen from an untyped QVariant.
 */
#include "signin/views/workspace_error_screen.h"

#include "core/launch/launch_app.h"
#include "core/state/run_detached.h"
#include "kit/dialogs/confirm_dialog.h"
#include "kit/dialogs/show_confirm_dialog.h"
#include "kit/i18n/localization.h"
#include "kit/menu/icon_text_button.h"
#include "kit/text/general_text.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/type_steps.h"
#include "signin/state/workspace_error_bloc.h"

#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr int kMessageFontSize = typeStep::kBody;
constexpr int kMessageMaxLines = 10;
constexpr int kCodeFontSize = typeStep::kCaption;
constexpr int kTextWeight = 500;
constexpr int kGapAboveButtons = 50; // off the spacing scale: sets the buttons well apart from the message
constexpr int kGapBetweenButtons = spaceStep::kXl;
constexpr QSize kButtonSize(200, 40);
constexpr int kLogoutMaxLines = 2;
constexpr int kResetMaxLines = 1;

// Both buttons have the same fixed size of 200 by 40, so a longer label can't widen its button;
// maxLines sets how many lines it may take instead.
IconTextButton* pageButton(const QString& label, int maxLines, std::function<void()> onTap, QWidget* parent)
{
    GeneralText::Params text;
    text.text = label;
    text.fontWeight = kTextWeight;
    text.maxLines = maxLines;
    text.textAlign = Qt::AlignCenter;
    IconTextButton::Params params;
    params.text = new GeneralText(std::move(text));
    params.onTap = std::move(onTap);
    auto* button = new IconTextButton(std::move(params), parent);
    button->setFixedSize(kButtonSize);
    return button;
}

} // namespace

// The failure moves into the bloc and isn't kept in a member; render reads it back from the bloc's
// state. The folder is only stored, for userFolder() to return.
WorkspaceErrorScreen::WorkspaceErrorScreen(ApiFailure error, UserFolder userFolder, LaunchAppFn launchApp,
                                           QWidget* parent)
    : QWidget(parent), bloc_(std::make_shared<WorkspaceErrorBloc>(std::move(error))),
      userFolder_(std::move(userFolder)), launchApp_(std::move(launchApp))
{
    auto* page = new QVBoxLayout(this);
    auto* column = new QWidget(this);
    column->setFixedWidth(kColumnWidth);
    auto* items = new QVBoxLayout(column);
    items->setContentsMargins(0, 0, 0, 0);
    items->setSpacing(0);

    // The message and code texts start without content, which render fills in below.
    GeneralText::Params messageParams;
    messageParams.fontSize = kMessageFontSize;
    messageParams.fontWeight = kTextWeight;
    messageParams.maxLines = kMessageMaxLines;
    message_ = new GeneralText(std::move(messageParams), column);
    message_->setObjectName(QStringLiteral("errorMessage"));
    items->addWidget(message_);
    GeneralText::Params codeParams;
    codeParams.fontSize = kCodeFontSize;
    codeParams.fontWeight = kTextWeight;
    codeParams.maxLines = 1;
    code_ = new GeneralText(std::move(codeParams), column);
    code_->setObjectName(QStringLiteral("errorCode"));
    items->addWidget(code_);
    items->addSpacing(kGapAboveButtons);

    std::weak_ptr<WorkspaceErrorBloc> weak = bloc_;
    logout_ = pageButton(i18n("settings.menu.logout"), kLogoutMaxLines, [weak] {
        if (auto b = weak.lock())
            b->add(WorkspaceErrorEventLogout{});
    }, column);
    logout_->setObjectName(QStringLiteral("logoutButton"));
    items->addWidget(logout_, 0, Qt::AlignHCenter);
    items->addSpacing(kGapBetweenButtons);
    // The page is captured as the parent for the dialog, the bloc only weakly. The click itself
    // resets nothing: the event is added by the dialog's own callback, which checks again that the
    // bloc still exists.
    reset_ = pageButton(i18n("workspace.reset"), kResetMaxLines, [this, weak] {
        auto* dialog = new ConfirmDialog(i18n("workspace.resetWorkspacePrompt"), [weak] {
            if (auto b = weak.lock())
                b->add(WorkspaceErrorEventResetWorkspace{});
        });
        runDetached(showConfirmDialog(dialog, this));
    }, column);
    reset_->setObjectName(QStringLiteral("resetButton"));
    items->addWidget(reset_, 0, Qt::AlignHCenter);

    page->addStretch(1);
    page->addWidget(column, 0, Qt::AlignHCenter);
    page->addStretch(1);

    // Fills the texts from the current state at once, without waiting for the bloc to send one. It
    // has to follow the creation of message_ and code_.
    render(bloc_->state());
    subscription_ = bloc_->listen([this](const WorkspaceErrorState& state) {
        render(state);
        // Only a change of the status matters: the step to logout happens once.
        if (state.workspaceState == shownStatus_)
            return;
        // Recorded before the relaunch starts, so a repeated state with the same status stops at
        // the check above. For example, the sequence initial, logout, logout runs the sign-out
        // once.
        shownStatus_ = state.workspaceState;
        if (shownStatus_.is<WorkspaceStatusLogout>())
            runDetached(signOutAndRelaunch(launchApp_));
    });
    // Sent last, when the listener is already there to receive whatever state the event brings.
    bloc_->add(WorkspaceErrorEventInit{});
}

WorkspaceErrorScreen::~WorkspaceErrorScreen()
{
    // Closed explicitly because bloc() hands out the shared pointer, and a copy held elsewhere
    // would keep the object alive after the page.
    bloc_->close();
}

// Extras that aren't a map, or a map without the key, give an invalid QVariant, whose type fails
// the check below and leads to nullopt.
std::optional<ApiFailure> WorkspaceErrorScreen::errorOf(const QVariant& extra)
{
    // Read in place: a failure has no empty value for QVariant::value to give.
    const QVariant error = extra.toMap().value(QStringLiteral("error"));
    // Demands exactly ApiFailure and tries no conversion. The cast below relies on this check,
    // since constData returns an untyped pointer.
    if (error.metaType() != QMetaType::fromType<ApiFailure>())
        return std::nullopt;
    return *static_cast<const ApiFailure*>(error.constData());
}

// A missing or unconvertible entry gives a default-constructed UserFolder, so unlike the error it
// can't prevent the page from being built.
UserFolder WorkspaceErrorScreen::userFolderOf(const QVariant& extra)
{
    return extra.toMap().value(QStringLiteral("userFolder")).value<UserFolder>();
}

WorkspaceErrorScreen* WorkspaceErrorScreen::fromExtra(const QVariant& extra, LaunchAppFn launchApp)
{
    std::optional<ApiFailure> error = errorOf(extra);
    if (!error)
        return nullptr;
    return new WorkspaceErrorScreen(std::move(*error), userFolderOf(extra), std::move(launchApp));
}

// Both texts come from initialError.
void WorkspaceErrorScreen::render(const WorkspaceErrorState& state)
{
    message_->setText(state.initialError.msg);
    code_->setText(QStringLiteral("Error code: ") + toString(state.initialError.kind));
}

} // namespace mofan
