/*
 * Lays out the title, the menu and one page at a time, and switches pages through the bloc when
 * there is one. A menu choice or showPage sends an event; the state that comes back reaches
 * render, which marks the menu entry and swaps the page widget. buildPage looks the page up among
 * the contributions in the options and hands it a context with the profile, the appearance cubit
 * and a sign-out callback.
 */
#include "settings/views/settings_dialog.h"

#include "kit/i18n/localization.h"
#include "kit/layout/vertical_divider.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "settings/state/settings_dialog_bloc.h"
#include "settings/views/settings_menu.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr int kSettingsDialogPadding = spaceStep::k2xl;
constexpr double kSettingsDialogTitleSize = typeStep::kHeadlineSmall;
constexpr int kSettingsDialogTitleWeight = 700;
constexpr int kSettingsDialogTitleGap = spaceStep::kXl;
constexpr int kDividerHeight = 400;
constexpr int kPageGap = spaceStep::kSmMd;
constexpr double kCornerRadius = 12;

} // namespace

SettingsDialog::SettingsDialog(Options options, QWidget* parent) : QFrame(parent), options_(std::move(options))
{
    setObjectName(QStringLiteral("settingsDialog"));
    setMinimumSize(kWidth, kHeight);
    setMaximumSize(kWidth, kHeight);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kSettingsDialogPadding, kSettingsDialogPadding, kSettingsDialogPadding, kSettingsDialogPadding);
    column->setSpacing(kSettingsDialogTitleGap);
    title_ = new GeneralText({.text = i18n("settings.title"),
                              .fontSize = kSettingsDialogTitleSize,
                              .fontWeight = kSettingsDialogTitleWeight,
                              .maxLines = 1},
                             this);
    column->addWidget(title_);

    auto* body = new QHBoxLayout;
    body->setSpacing(0);
    const SettingsPage first = options_.bloc ? options_.bloc->state().page : SettingsPage::appearance;
    // The menu's callback holds the bloc weakly, so it does not keep it alive; without a bloc it
    // sends nothing.
    std::weak_ptr<SettingsDialogBloc> weak = options_.bloc;
    menu_ = new SettingsMenu(first, [weak](SettingsPage page) {
        if (auto bloc = weak.lock())
            bloc->add(SettingsDialogEventSetSelectedPage{page});
    });
    body->addWidget(menu_);
    body->addWidget(new VerticalDivider(kDividerHeight), 0, Qt::AlignTop);
    body->addSpacing(kPageGap);
    pageArea_ = new QVBoxLayout;
    pageArea_->setContentsMargins(0, 0, 0, 0);
    body->addLayout(pageArea_, 1);
    column->addLayout(body, 1);

    // The first page is built before listening starts, and listening starts before the initial
    // event, so a state which that event brings finds the layout ready and is not missed.
    render(first);
    if (options_.bloc) {
        QPointer<SettingsDialog> self(this);
        subscription_ = options_.bloc->listen([self](const SettingsDialogState& state) {
            if (self)
                self->render(state.page);
        });
        options_.bloc->add(SettingsDialogEventInitial{});
    }
}

// Child widgets are otherwise deleted in the QWidget destructor, after options_ and the other
// members are gone; deleting the page here lets it close while they still exist.
SettingsDialog::~SettingsDialog()
{
    // The page's holders close with it, before the dialog's own.
    delete page_;
    page_ = nullptr;
    if (options_.bloc)
        options_.bloc->close();
}

void SettingsDialog::showPage(SettingsPage page)
{
    if (options_.bloc)
        options_.bloc->add(SettingsDialogEventSetSelectedPage{page});
    else
        render(page);
}

void SettingsDialog::render(SettingsPage page)
{
    menu_->setCurrent(page);
    // A state can differ in more than its page, such as the profile; the open page is then kept,
    // with the context it was built with.
    if (page_ && page == shownPage_)
        return;
    shownPage_ = page;
    if (page_) {
        pageArea_->removeWidget(page_);
        // At once: the page's state holders close now, not later.
        delete page_;
    }
    page_ = buildPage(page);
    // An empty widget stands in when nothing was built, so page_ is set after render and a
    // repeated call for the same page returns early.
    if (!page_)
        page_ = new QWidget;
    page_->setObjectName(QStringLiteral("settingsPage.") + enumName(page));
    pageArea_->addWidget(page_);
}

QWidget* SettingsDialog::buildPage(SettingsPage page)
{
    const QString name = enumName(page);
    // The first contribution with this name and a build function wins; later ones with the same
    // name are not reached.
    for (const SettingsPageContribution& contribution : options_.pages) {
        if (contribution.name != name || !contribution.build)
            continue;
        SettingsPageContext context;
        context.profile = options_.bloc ? options_.bloc->state().userProfile : options_.userProfile;
        context.appearance = options_.appearance;
        QPointer<SettingsDialog> self(this);
        // The one given last (setSignedOut), whenever the page asks.
        context.signedOut = [self] {
            if (!self)
                return;
            // Copied first, because the call may close the dialog and destroy options_, and the
            // running function must outlive that.
            const auto signedOut = self->options_.onSignedOut;
            if (signedOut)
                signedOut();
        };
        return contribution.build(context);
    }
    return nullptr;
}

void SettingsDialog::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    p.fillPath(path, themeOf(this).colorScheme().surface);
}

void SettingsDialog::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    // The title's text was looked up once at construction, so a new language needs a new lookup.
    if (event->type() == QEvent::LanguageChange)
        title_->setText(i18n("settings.title"));
}

} // namespace mofan
