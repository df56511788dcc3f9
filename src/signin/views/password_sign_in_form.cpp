#include "signin/views/password_sign_in_form.h"

#include "core/clock/clock.h"
#include "core/launch/launch_app.h"
#include "core/logging/log.h"
#include "core/state/run_detached.h"
#include "kit/buttons/filled_text_button.h"
#include "kit/feedback/toast.h"
#include "kit/i18n/localization.h"
#include "kit/inputs/form_text_input.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "shell/router/app_routes.h"
#include "shell/router/navigation.h"
#include "signin/models/user_folder.h"
#include "signin/state/sign_in_bloc.h"
#include "signin/views/field_error_text.h"
#include "signin/views/sign_in_app_bar.h"
#include "signin/views/sign_in_page_layout.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace mofan {

namespace {

// The column below the logo, top to bottom.
constexpr int kPasswordSignInFormGapAboveEmail = 30; // off the spacing scale, like the sign-up column
constexpr int kPasswordSignInFormGapBetweenFields = spaceStep::kSmMd;
constexpr int kGapAboveLogin = spaceStep::kXl;
constexpr int kLoginMaxHeight = FormTextInput::kFieldHeight; // as tall as the fields
constexpr int kGapAboveNote = 68; // off the spacing scale: the room of five gaps (20, 20, 4, 4, 20)
constexpr int kNotePadding = spaceStep::kLg;
constexpr int kNoteFontSize = typeStep::kCaptionSmall;

QString messageOr(const QString& message, const char* fallback)
{
    return message.isEmpty() ? QString::fromLatin1(fallback) : message;
}

} // namespace

PasswordSignInForm::PasswordSignInForm(std::shared_ptr<SignInBloc> bloc, std::function<void()> switchForm,
                                       LaunchAppFn launchApp, QWidget* parent)
    : QWidget(parent), bloc_(std::move(bloc)), launchApp_(std::move(launchApp)), shown_(bloc_->state())
{
    const SignInPageLayout layout = layOutSignInPage(this, std::move(switchForm));
    appBar_ = layout.appBar;
    QWidget* column = layout.column;
    QVBoxLayout* items = layout.items;
    items->addSpacing(kPasswordSignInFormGapAboveEmail);

    std::weak_ptr<SignInBloc> weak = bloc_;
    FormTextInput::Params emailParams;
    emailParams.hint = i18n("signIn.emailHint");
    emailParams.errorText = shown_.emailError.valueOr(QString());
    emailParams.onChanged = [weak](const QString& text) {
        if (auto b = weak.lock())
            b->add(SignInEventEmailChanged{text});
    };
    email_ = new FormTextInput(std::move(emailParams), column);
    email_->setObjectName(QStringLiteral("emailInput"));
    items->addWidget(email_);
    items->addSpacing(kPasswordSignInFormGapBetweenFields);

    FormTextInput::Params passwordParams;
    passwordParams.hint = i18n("signIn.passwordHint");
    passwordParams.obscurable = true;
    passwordParams.errorText = shown_.passwordError.valueOr(QString());
    passwordParams.onChanged = [weak](const QString& text) {
        if (auto b = weak.lock())
            b->add(SignInEventPasswordChanged{Secret(text)});
    };
    password_ = new FormTextInput(std::move(passwordParams), column);
    password_->setObjectName(QStringLiteral("passwordInput"));
    items->addWidget(password_);
    items->addSpacing(kGapAboveLogin);

    const auto submit = [weak] {
        if (auto b = weak.lock())
            b->add(SignInEventSignedInWithUserEmailAndPassword{});
    };
    // Enter in either input submits, as the button does.
    connect(email_->field(), &QLineEdit::returnPressed, this, submit);
    connect(password_->field(), &QLineEdit::returnPressed, this, submit);
    login_ = new FilledTextButton(i18n("signIn.loginButtonText"), submit, column);
    login_->setObjectName(QStringLiteral("loginButton"));
    login_->setMaximumHeight(kLoginMaxHeight);
    items->addWidget(login_);
    items->addSpacing(kGapAboveNote);

    auto* note = new QLabel(QString::fromUtf8(kClosedSignUpNote), column);
    note->setObjectName(QStringLiteral("closedSignUpNote"));
    note->setAlignment(Qt::AlignCenter);
    note->setWordWrap(true);
    note->setContentsMargins(kNotePadding, kNotePadding, kNotePadding, kNotePadding);
    QFont noteFont = note->font();
    noteFont.setPixelSize(kNoteFontSize);
    note->setFont(noteFont);
    note->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(themeOf(this).fixedColors.closedSignUpNote)));
    items->addWidget(note);

    subscription_ = bloc_->listen([this](const SignInState& state) { onState(state); });
}

PasswordSignInForm::~PasswordSignInForm()
{
    // The screen's bloc lives and closes with it.
    bloc_->close();
}

void PasswordSignInForm::onState(const SignInState& state)
{
    const SignInState previous = std::exchange(shown_, state);
    if (!(previous.emailError == state.emailError))
        email_->setErrorText(state.emailError.valueOr(QString()));
    if (!(previous.passwordError == state.passwordError))
        password_->setErrorText(fieldErrorText(state.passwordError, "signIn.requestFailed"));
    // Only a new outcome is acted on: a later state that merely keeps it (a
    // field complaint after an earlier failure) must not repeat the toast and
    // the relaunch.
    if (state.successOrFail && !(previous.successOrFail == state.successOrFail))
        onOutcome(*state.successOrFail);
}

void PasswordSignInForm::onOutcome(const SignInOutcome& outcome)
{
    // The user is stored and the bloc relaunches, which opens the signed-in
    // window on "/my": opening it here as well would build the main page a
    // second time, in the sign-in window about to be replaced, with all its
    // requests.
    if (outcome.isRight())
        return;
    const ApiFailure& failure = outcome.failure();
    logError(QStringLiteral("sign-in failed: ") + toString(failure.errorCode()) + QStringLiteral(" ") + failure.msg);
    switch (failure.errorCode()) {
    case ErrorCode::WorkspaceDataNotSync: {
        QVariantMap extra;
        extra.insert(QStringLiteral("userFolder"), QVariant::fromValue(UserFolder::fromFailureData(failure.data)));
        extra.insert(QStringLiteral("error"), QVariant::fromValue(failure));
        stackTopLevelPage(this, routes::workspaceError, extra);
        break;
    }
    case ErrorCode::InvalidEncryptSecret:
        showErrorToast(this, messageOr(failure.msg, kUnknownError));
        break;
    default:
        showErrorToast(this, messageOr(failure.msg, kUnknownError));
        relaunchTimer_ = Clock::instance().singleShot(kRelaunchDelayMs, [launchApp = launchApp_] {
            runDetached(signOutAndRelaunch(launchApp));
        });
        break;
    }
}

} // namespace mofan
