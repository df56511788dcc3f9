/*
 * Turns the publish callback data of a bloc state, looked up by account id, into cards of progress
 * rows. publishProgressLook reduces a raw JSON entry to a plain look; the done check of a card and
 * the rows both go through it, so dots, bars and marks follow one reading of the data. Cards and
 * rows are snapshots: they take their values in the constructor and have no way to update.
 * PublishProgressList::rebuild therefore discards the cards and makes new ones for every state the
 * subscription delivers, and once for the state found at construction.
 */
#include "publishing/views/publish_progress_list.h"

#include "accounts/platform_names.h"
#include "kit/feedback/typing_dots.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/images/general_image.h"
#include "kit/text/general_text.h"
#include "kit/theme/fixed_colors.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "publishing/state/publish_ii_bloc.h"
#include "publishing/state/publish_platform_keys.h"

#include <QGraphicsColorizeEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace mofan {

namespace {

constexpr int kPublishProgressNameWidth = 140;
constexpr int kPublishProgressBarHeight = spaceStep::kXsPlus + 1; // a thin 6 px line
constexpr int kPublishProgressMarkSize = spaceStep::kLgXl;
constexpr int kPublishProgressRowGap = spaceStep::kMd;
constexpr int kPublishProgressCardPadding = spaceStep::kLg;
constexpr int kPublishProgressCardGap = spaceStep::kMd;
constexpr int kPublishProgressCardRadius = spaceStep::kSm;

// A missing key and a value that is not a JSON number both give 0.0, so a progress sent as the
// string "50" counts as no progress.
double publishEntryNumber(const Json& entry, const char* key)
{
    const auto it = entry.find(key);
    return it != entry.end() && it->is_number() ? it->get<double>() : 0.0;
}

} // namespace

// Starts from the empty look and fills in what the entry supports, so a null pointer or an entry
// that is not an object comes back with zero progress and no marks.
PublishProgressLook publishProgressLook(const Json* entry)
{
    PublishProgressLook look;
    if (!entry || !entry->is_object())
        return look;
    look.progress = publishEntryNumber(*entry, "progress");
    const auto status = entry->find("status");
    const bool success = status != entry->end() && status->is_string() && status->get<std::string>() == "success";
    // Success needs both signs. Progress 100 with another status gives a full bar without a
    // success mark, and "success" at 80 is still under way.
    look.succeeded = look.progress == 100.0 && success;
    const auto code = entry->find("error_code");
    // An error_code of 0 means no error, and a code that is not a number is ignored. The check
    // does not look at progress, so an account can fail at any point of its bar.
    if (code != entry->end() && code->is_number() && code->get<double>() != 0.0) {
        look.failed = true;
        const auto response = entry->find("response");
        // The reason falls back in steps: without a response the code itself is the text, so 403
        // reads "403". A string response is taken as it is, because dump() would put quotes around
        // it; any other JSON is shown serialised.
        if (response == entry->end() || response->is_null())
            look.errorText = QString::fromStdString(code->dump());
        else if (response->is_string())
            look.errorText = QString::fromStdString(response->get<std::string>());
        else
            look.errorText = QString::fromStdString(response->dump());
    }
    return look;
}

// Of two accounts, one failed and one at 40, the count is 1 against 2 and the card goes on
// loading; once the second fails too, 2 equals 2 and it is done.
bool publishProgressCardDone(const QList<PlatformEntity>& accounts, const OrderedMap<QString, Json>& progress)
{
    qsizetype failed = 0;
    for (const PlatformEntity& account : accounts) {
        const PublishProgressLook look = publishProgressLook(progress.find(account.id));
        // Progress alone decides here. The status is not asked, so a card can be done while the
        // row at 100 carries no success mark.
        if (look.progress == 100.0)
            return true;
        if (look.failed)
            ++failed;
    }
    // With no accounts this compares 0 with 0, which is what makes an empty card done.
    return failed == accounts.size();
}

// The value is stored as given and limited when painting, so value() can return a number outside 0
// to 1.
PublishProgressBar::PublishProgressBar(double value, ColourRole fill, QWidget* parent)
    : QWidget(parent), value_(value), fill_(fill)
{
    setFixedHeight(kPublishProgressBarHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// The role is resolved against the theme at each call instead of being stored as a colour, so a
// repaint after a theme change uses the new one.
QColor PublishProgressBar::fillColor() const
{
    return fill_(themeOf(this));
}

QSize PublishProgressBar::sizeHint() const
{
    return {spaceStep::k6xl, kPublishProgressBarHeight};
}

void PublishProgressBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const AppThemeColors& colors = themeColorsOf(this);
    // Half the height as radius makes the ends full half circles.
    const qreal radius = height() / 2.0;
    p.setBrush(colors.progressBarBGColor);
    p.drawRoundedRect(rect(), radius, radius);
    // A value of 0.45 on a bar 200 wide fills 90. The clamp keeps progress above 100 inside the
    // track and a negative one from giving a negative width.
    const double filled = std::clamp(value_, 0.0, 1.0) * width();
    if (filled > 0) {
        p.setBrush(fillColor());
        p.drawRoundedRect(QRectF(0, 0, filled, height()), radius, radius);
    }
}

// The column takes the line with avatar, name, bar and marks first, so the error text added to it
// later lands underneath.
PublishProgressRow::PublishProgressRow(const PlatformEntity& account, const PublishProgressLook& look, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spaceStep::kXs);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kPublishProgressRowGap);
    column->addLayout(row);

    avatar_ = new GeneralImage(account.platformAvatar, this);
    avatar_->setToolTip(formatAccountExpiry(account.expireAt));
    // The avatar owns the effect once it is set, so the effect goes away with the row.
    if (account.isInvalid) {
        auto* grey = new QGraphicsColorizeEffect(avatar_);
        grey->setColor(themeOf(this).fixedColors.invalidAccountTint);
        grey->setStrength(1.0);
        avatar_->setGraphicsEffect(grey);
    }
    row->addWidget(avatar_, 0, Qt::AlignVCenter);

    auto* name = new GeneralText(GeneralText::Params{.text = account.platformUsername,
                                                     .fontSize = typeStep::kBody,
                                                     .maxLines = 1,
                                                     .overflow = GeneralText::Overflow::ellipsis},
                                 this);
    // A fixed width lets the bars of a card start at the same place however long the names are.
    name->setFixedWidth(kPublishProgressNameWidth);
    row->addWidget(name, 0, Qt::AlignVCenter);

    // Failure is tested first, so an entry that carries an error is painted in the danger colour
    // even if it also reports success.
    const ColourRole fill = look.failed ? colourRole::danger : look.succeeded ? colourRole::success : colourRole::primary;
    // The look counts from 0 to 100 and the bar from 0 to 1, so 45 is passed as 0.45.
    bar_ = new PublishProgressBar(look.progress / 100.0, fill, this);
    row->addWidget(bar_, 1, Qt::AlignVCenter);

    const FixedColors& fixed = themeOf(this).fixedColors;
    if (look.failed) {
        errorMark_ = materialIcon(material::kError, kPublishProgressMarkSize, fixed.toastErrorAccent, this);
        errorMark_->setToolTip(look.errorText);
        // The mark takes the mouse so that its tooltip shows; the row says
        // the reason in words too.
        errorMark_->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        row->addWidget(errorMark_, 0, Qt::AlignVCenter);
        // A response that is an empty string leaves no reason to show; the row then has the mark
        // alone and errorText() stays null.
        if (!look.errorText.isEmpty()) {
            setToolTip(look.errorText);
            errorText_ = new GeneralText(
                GeneralText::Params{.text = look.errorText,
                                    .fontSize = typeStep::kCaption,
                                    .colorOf = [](const AppTheme& theme) { return theme.status.danger; }},
                this);
            errorText_->setObjectName(QStringLiteral("publishProgressErrorText"));
            column->addWidget(errorText_);
        }
    }
    if (look.succeeded) {
        successMark_ = materialIcon(material::kCheckCircle, kPublishProgressMarkSize, fixed.toastSuccessAccent, this);
        row->addWidget(successMark_, 0, Qt::AlignVCenter);
    }
}

// The done flag and the rows must come from the same progress map, or the dots could contradict
// the bars beneath them. The flag is worked out once and holds for the life of the card.
PublishProgressCard::PublishProgressCard(const QString& platform, const QList<PlatformEntity>& accounts,
                                         const OrderedMap<QString, Json>& progress, QWidget* parent)
    : QWidget(parent), platform_(platform), title_(platformDisplayName(platform)),
      done_(publishProgressCardDone(accounts, progress))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPublishProgressCardPadding, kPublishProgressCardPadding, kPublishProgressCardPadding,
                               kPublishProgressCardPadding);
    column->setSpacing(kPublishProgressRowGap);

    auto* header = new QHBoxLayout;
    header->setSpacing(kPublishProgressRowGap);
    // The stretch gives the title the spare width, which pushes the dots to the right edge.
    header->addWidget(new GeneralText(GeneralText::Params{.text = title_,
                                                          .fontSize = typeStep::kSubtitle,
                                                          .fontWeight = QFont::DemiBold,
                                                          .maxLines = 1,
                                                          .overflow = GeneralText::Overflow::ellipsis},
                                      this),
                      1);
    if (!done_) {
        dots_ = new TypingDots(this);
        header->addWidget(dots_);
    }
    column->addLayout(header);

    for (const PlatformEntity& account : accounts) {
        // Rows are appended in the order of the accounts, so rows()[i] belongs to accounts[i].
        auto* row = new PublishProgressRow(account, publishProgressLook(progress.find(account.id)), this);
        rows_.append(row);
        column->addWidget(row);
    }
}

QString PublishProgressCard::title() const
{
    return title_;
}

void PublishProgressCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const AppThemeColors& colors = themeColorsOf(this);
    p.setPen(colors.divider);
    p.setBrush(colors.sidebarBg);
    // The inset of half a pixel puts the one pixel outline on whole pixels and keeps it from being
    // cut off at the widget's edge.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kPublishProgressCardRadius,
                      kPublishProgressCardRadius);
}

// Builds the scroll area first, since rebuild inserts into cardsLayout_. A null bloc leaves the
// list empty and without a subscription.
PublishProgressList::PublishProgressList(std::shared_ptr<PublishIIBloc> bloc, QWidget* parent)
    : QWidget(parent), bloc_(std::move(bloc))
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(scroll);
    content->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    cardsLayout_ = new QVBoxLayout(content);
    cardsLayout_->setContentsMargins(0, 0, 0, 0);
    cardsLayout_->setSpacing(kPublishProgressCardGap);
    // The stretch stays the last item and holds the cards at the top, which is why rebuild inserts
    // by index instead of appending.
    cardsLayout_->addStretch(1);
    scroll->setWidget(content);
    outer->addWidget(scroll);

    if (!bloc_)
        return;
    // The callback holds a guarded pointer, so a state delivered after the list is gone does
    // nothing.
    QPointer<PublishProgressList> self(this);
    subscription_ = bloc_->listen([self](const PublishIIState& state) {
        if (self)
            self->rebuild(state);
    });
    rebuild(bloc_->state());
}

PublishProgressList::~PublishProgressList()
{
    subscription_.cancel();
}

// Replaces the cards but keeps the notice while its condition holds. The progress is copied first
// because the new cards are built from progress_.
void PublishProgressList::rebuild(const PublishIIState& state)
{
    ++builds_;
    progress_ = state.publishCallbackData;
    // deleteLater leaves the old cards alive until the event loop runs again. Hiding them takes
    // them out of the display and the layout's space at once, so old and new cards are not seen
    // together.
    for (PublishProgressCard* card : std::as_const(cards_)) {
        card->hide();
        card->deleteLater();
    }
    cards_.clear();
    auto* content = cardsLayout_->parentWidget();
    const bool nothing = runPublishedNothing(state);
    if (nothing && !nothingPublished_) {
        nothingPublished_ = new GeneralText(
            GeneralText::Params{.text = QStringLiteral("没有账号发布成功，文档未发布，仍保留在文档列表中"),
                                .fontSize = typeStep::kSubtitle,
                                .fontWeight = QFont::DemiBold,
                                .textAlign = Qt::AlignHCenter,
                                .colorOf = [](const AppTheme& theme) { return theme.status.danger; }},
            content);
        nothingPublished_->setObjectName(QStringLiteral("publishNothingPublished"));
        cardsLayout_->insertWidget(0, nothingPublished_);
    } else if (!nothing && nothingPublished_) {
        // Deleting the notice right away also removes its layout item, so the cards can start at
        // index 0 again.
        delete nothingPublished_;
        nothingPublished_ = nullptr;
    }
    const auto platforms = boundAccountsByPlatform(state, state.selectView);
    // The notice, when present, is item 0. With it, two platforms go in at 1 and 2; without it at
    // 0 and 1. Old cards still awaiting deletion are pushed behind the new ones.
    int at = nothingPublished_ ? 1 : 0;
    for (const auto& [platform, records] : platforms) {
        QList<PlatformEntity> accounts;
        for (const PublishRecord& record : records) {
            // A record without a bound account for this platform adds no row. If that is so for
            // all records of a platform, its card still appears, with a title and no dots.
            const Nullable<BoundPublishAccount> bound = firstBoundAccountOf(record, platform);
            if (bound && bound->platformEntity)
                accounts.append(*bound->platformEntity);
        }
        auto* card = new PublishProgressCard(platform, accounts, progress_, content);
        cardsLayout_->insertWidget(at++, card);
        cards_.append(card);
    }
}

} // namespace mofan
