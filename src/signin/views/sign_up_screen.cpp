/*
 * Builds the sign-up form and ties it to its bloc in both directions. Edits and clicks go out as
 * events, and each state that comes back passes through onState, which compares it with the last
 * one shown to decide which field errors to touch and whether a result is new. The input callbacks
 * hold the bloc weakly, while the page itself holds the strong reference and closes the bloc when
 * it is destroyed. A new success starts the launch function, and a new failure raises a toast.
 */
#include "signin/views/sign_up_screen.h"

#include "core/state/run_detached.h"
#include "kit/buttons/filled_text_button.h"
#include "kit/feedback/toast.h"
#include "kit/i18n/localization.h"
#include "kit/inputs/form_text_input.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "shell/router/navigation.h"
#include "shell/window/logo_header.h"
#include "signin/state/sign_up_bloc.h"
#include "signin/views/field_error_text.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace mofan {

namespace {

// The column, top to bottom.
constexpr int kSignUpScreenLogoSize = 60;
constexpr int kSignUpScreenGapAboveEmail = 30; // off the spacing scale, like the sign-in column
constexpr int kEmailFontSize = typeStep::kBody;
constexpr int kEmailFontWeight = 500;
constexpr int kSignUpScreenGapBetweenFields = spaceStep::kXsPlus;
constexpr int kGapAboveStart = 30; // off the spacing scale, like the gap above the e-mail
constexpr int kStartMaxHeight = FormTextInput::kFieldHeight; // as tall as the fields
constexpr int kGapAboveSignIn = spaceStep::kSmMd;
constexpr int kGapAboveProgress = spaceStep::kSm;
constexpr int kProgressHeight = 4;

// Collects what the three fields have in common; the constructor adds the change callback and, for
// the e-mail, a text style before the input is made.
FormTextInput::Params inputParams(const char* hintKey, bool obscurable)
{
    FormTextInput::Params params;
    params.hint = i18n(hintKey);
    // A secret gets the input's own eye icons ("assets/icons/24x/show.svg", "hide.svg").
    params.obscurable = obscurable;
    return params;
}

} // namespace

// bloc_ is declared before shown_, so it is already set when shown_ takes its first state from it.
// The parameter has been moved from by then and can't be used in its place.
SignUpScreen::SignUpScreen(std::shared_ptr<SignUpBloc> bloc, LaunchAppFn launchApp, QWidget* parent)
    : QWidget(parent), bloc_(std::move(bloc)), launchApp_(std::move(launchApp)), shown_(bloc_->state())
{
    auto* page = new QVBoxLayout(this);
    auto* column = new QWidget(this);
    column->setFixedWidth(kColumnWidth);
    auto* items = new QVBoxLayout(column);
    items->setContentsMargins(0, 0, 0, 0);
    items->setSpacing(0);
    items->addWidget(new LogoHeader(kSignUpScreenLogoSize, i18n("signUp.title"), column));
    items->addSpacing(kSignUpScreenGapAboveEmail);

    // The callbacks below share this weak pointer. A strong one would let the child widgets keep
    // the bloc alive; with a weak one, a late edit or click simply does nothing once the bloc is
    // gone.
    std::weak_ptr<SignUpBloc> weak = bloc_;
    auto emailParams = inputParams("signUp.emailHint", false);
    TextStyle style;
    style.fontSize = kEmailFontSize;
    style.fontWeight = kEmailFontWeight;
    emailParams.textStyle = style;
    emailParams.onChanged = [weak](const QString& text) {
        if (auto b = weak.lock())
            b->add(SignUpEventEmailChanged{text});
    };
    email_ = new FormTextInput(std::move(emailParams), column);
    email_->setObjectName(QStringLiteral("emailInput"));
    items->addWidget(email_);
    items->addSpacing(kSignUpScreenGapBetweenFields);

    auto passwordParams = inputParams("signUp.passwordHint", true);
    // The password text is wrapped in a Secret before it enters the event, and the repeated one
    // below likewise, while the e-mail travels as plain text.
    passwordParams.onChanged = [weak](const QString& text) {
        if (auto b = weak.lock())
            b->add(SignUpEventPasswordChanged{Secret(text)});
    };
    password_ = new FormTextInput(std::move(passwordParams), column);
    password_->setObjectName(QStringLiteral("passwordInput"));
    items->addWidget(password_);
    items->addSpacing(kSignUpScreenGapBetweenFields);

    auto repeatParams = inputParams("signUp.repeatPasswordHint", true);
    repeatParams.onChanged = [weak](const QString& text) {
        if (auto b = weak.lock())
            b->add(SignUpEventRepeatPasswordChanged{Secret(text)});
    };
    repeat_ = new FormTextInput(std::move(repeatParams), column);
    repeat_->setObjectName(QStringLiteral("repeatPasswordInput"));
    items->addWidget(repeat_);
    items->addSpacing(kGapAboveStart);

    // The button sends no field values: the edits have already reached the bloc one by one through
    // the callbacks above.
    start_ = new FilledTextButton(i18n("signUp.getStartedText"), [weak] {
        if (auto b = weak.lock())
            b->add(SignUpEventSignUpWithUserEmailAndPassword{});
    }, column);
    start_->setObjectName(QStringLiteral("startButton"));
    start_->setMaximumHeight(kStartMaxHeight);
    items->addWidget(start_);
    items->addSpacing(kGapAboveSignIn);

    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto* already = new QLabel(i18n("signUp.alreadyHaveAnAccount"), column);
    QFont alreadyFont = already->font();
    alreadyFont.setWeight(QFont::Medium);
    already->setFont(alreadyFont);
    row->addWidget(already);
    signIn_ = new QPushButton(i18n("signIn.buttonText"), column);
    signIn_->setObjectName(QStringLiteral("backToSignIn"));
    signIn_->setFlat(true);
    signIn_->setCursor(Qt::PointingHandCursor);
    // Passing the page as context object drops the connection when the page is destroyed, so the
    // captured pointer isn't used after that.
    connect(signIn_, &QPushButton::clicked, this, [this] {
        leaveTopLevelPage(this);
    });
    row->addWidget(signIn_);
    row->addStretch(1);
    items->addLayout(row);

    // The gap is a widget rather than layout spacing so that it can be hidden together with the
    // bar. Plain spacing would stay and leave 'kGapAboveProgress' of empty height under the row.
    progressGap_ = new QWidget(column);
    progressGap_->setFixedHeight(kGapAboveProgress);
    items->addWidget(progressGap_);
    progress_ = new QProgressBar(column);
    progress_->setObjectName(QStringLiteral("signUpProgress"));
    // An equal minimum and maximum of 0 puts QProgressBar in its busy mode, which shows activity
    // without a percentage.
    progress_->setRange(0, 0);
    progress_->setTextVisible(false);
    progress_->setFixedHeight(kProgressHeight);
    items->addWidget(progress_);
    // The first state isn't sent through onState here, so the visibility is set by hand from
    // shown_.
    progressGap_->setVisible(shown_.isSubmitting);
    progress_->setVisible(shown_.isSubmitting);

    page->addStretch(1);
    page->addWidget(column, 0, Qt::AlignHCenter);
    page->addStretch(1);

    // Both calls stay at the end: applyTheme styles signIn_, and onState writes to the inputs and
    // the progress bar, so all of these must exist first.
    applyTheme();
    subscription_ = bloc_->listen([this](const SignUpState& state) { onState(state); });
}

// The colour is written into the style sheet as fixed text and doesn't follow the palette by
// itself, which is why changeEvent calls this again.
void SignUpScreen::applyTheme()
{
    signIn_->setStyleSheet(QStringLiteral("QPushButton { border: none; color: %1; }")
                               .arg(themeOf(this).colorScheme().primary.name()));
}

void SignUpScreen::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyTheme();
}

// The body runs before the members are destroyed, and the child widgets go last, in the QWidget
// destructor. By then this page's reference to the bloc is released, which the weak pointers in
// the callbacks allow for.
SignUpScreen::~SignUpScreen()
{
    // The screen's bloc lives and closes with it.
    bloc_->close();
}

void SignUpScreen::onState(const SignUpState& state)
{
    // Replaces shown_ before anything else happens, so the comparisons below use the old state
    // while the member already holds the new one.
    const SignUpState previous = std::exchange(shown_, state);
    // Each error text is set only when it differs from the one before. A cleared error arrives as
    // a missing value and becomes an empty string.
    if (!(previous.emailError == state.emailError))
        email_->setErrorText(state.emailError.valueOr(QString()));
    if (!(previous.passwordError == state.passwordError))
        password_->setErrorText(fieldErrorText(state.passwordError, "signUp.requestFailed"));
    if (!(previous.repeatPasswordError == state.repeatPasswordError))
        repeat_->setErrorText(state.repeatPasswordError.valueOr(QString()));
    progressGap_->setVisible(state.isSubmitting);
    progress_->setVisible(state.isSubmitting);

    // A result is acted on once. If a failure has raised its toast and the next state, sent for a
    // keystroke say, still carries an equal failure, this returns before a second toast or launch.
    if (!state.successOrFail || previous.successOrFail == state.successOrFail)
        return;
    if (state.successOrFail->isLeft()) {
        showErrorToast(this, state.successOrFail->failure().msg);
        return;
    }
    // The new account is stored; the relaunch opens the signed-in window.
    if (launchApp_)
        runDetached(launchApp_());
}

} // namespace mofan
