/*
 * Shows where the data lies and offers to copy that path or open the folder. The constructor draws
 * once from the cubit's present state and then listens, so a later state change runs render()
 * again, which throws the old body away and builds a new one. render() also stores path_, which
 * copyPath() and openFolder() read when a click comes, and the child pointers behind the getters.
 * Those pointers are valid until the next render(), so callers should fetch them anew.
 */
#include "settings/views/settings_location_section.h"

#include "kit/feedback/loading_spinner.h"
#include "kit/feedback/toast.h"
#include "kit/hover/tap_area.h"
#include "kit/i18n/localization.h"
#include "kit/icons/svg_icon.h"
#include "kit/menu/tooltip_icon_button.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "settings/state/settings_location_cubit.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr double kLocationSectionTitleSize = typeStep::kBodySmall;
constexpr int kLocationSectionTitleWeight = 500;
// Added to the layout spacing of the same step, so the gap under the title comes to twice kXsPlus.
constexpr int kTitleBottom = spaceStep::kXsPlus;
constexpr int kLocationSectionTitleGap = spaceStep::kXsPlus;
constexpr double kPathSize = typeStep::kCaption;
constexpr int kPathWeight = 400;
constexpr int kPathHeight = 20;
constexpr int kPathPadding = spaceStep::kXsPlus;
constexpr int kCopyGap = spaceStep::kXsPlus;
constexpr int kOpenButtonSize = 30;
constexpr int kOpenIconSize = 24;
constexpr int kBeforeButton = spaceStep::kSmMd;
constexpr int kAfterButton = spaceStep::k3xl;
constexpr int kLocationSectionSpinnerSize = 20;
constexpr double kLocationSectionSpinnerStroke = 2;

// The path in one line; while the pointer is over it "copy" follows it, and a
// click runs the copy.
class PathView : public TapArea {
public:
    PathView(const QString& path, std::function<void()> onClick, QWidget* parent = nullptr)
        : TapArea(std::move(onClick), parent)
    {
        setFixedHeight(kPathHeight);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(kPathPadding, 0, kPathPadding, 0);
        row->setSpacing(kCopyGap);
        text_ = new GeneralText({.text = path,
                                 .fontSize = kPathSize,
                                 .fontWeight = kPathWeight,
                                 .maxLines = 1,
                                 .overflow = GeneralText::Overflow::ellipsis},
                                this);
        text_->setObjectName(QStringLiteral("dataPath"));
        // The labels let the mouse through to the TapArea beneath, so hover and click work over
        // the text as well as beside it.
        text_->setAttribute(Qt::WA_TransparentForMouseEvents);
        copy_ = new GeneralText({.text = i18n("settings.files.copy"),
                                 .fontSize = kPathSize,
                                 .color = themeOf(this).colorScheme().primary,
                                 .maxLines = 1},
                                this);
        copy_->setAttribute(Qt::WA_TransparentForMouseEvents);
        copy_->hide();
        // "copy" follows the path's end; a long path gives way (ellipsis).
        row->addWidget(text_);
        // Only the trailing stretch has a factor, so spare width gathers at the right and the hint
        // stays next to the text instead of moving to the far edge.
        row->addWidget(copy_);
        row->addStretch(1);
    }
    GeneralText* text() const { return text_; }
    GeneralText* copyHint() const { return copy_; }

protected:
    // A hidden widget takes no room in the layout, so a long path gets the full width until the
    // hint appears.
    void hoverChanged(bool hovered) override { copy_->setVisible(hovered); }
    void changeEvent(QEvent* event) override
    {
        TapArea::changeEvent(event);
        // The hint was given a fixed colour when built, so a theme change has to set it again.
        if (event->type() == QEvent::PaletteChange)
            copy_->setColor(themeOf(this).colorScheme().primary);
    }

private:
    GeneralText* text_ = nullptr;
    GeneralText* copy_ = nullptr;
};

} // namespace

SettingsLocationSection::SettingsLocationSection(std::shared_ptr<DataPathConfig> paths, OpenUrl openUrl,
                                                 QWidget* parent)
    : QWidget(parent), cubit_(SettingsLocationCubit::create(std::move(paths))), openUrl_(std::move(openUrl))
{
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(0, 0, 0, 0);
    // Drawn before listening, so a state the cubit already holds is shown without waiting for a
    // change.
    render();
    // The callback holds a guarded pointer, which turns null when the widget is destroyed, so a
    // late state does nothing.
    QPointer<SettingsLocationSection> self(this);
    subscription_ = cubit_->listen([self](const SettingsLocationState&) {
        if (self)
            self->render();
    });
}

SettingsLocationSection::~SettingsLocationSection()
{
    // cubit() hands out shared ownership, so the cubit may outlive this widget; it is closed here
    // rather than left to its last holder.
    cubit_->close();
}

void SettingsLocationSection::render()
{
    const auto* received = cubit_->state().as<SettingsLocationStateDidReceivedPath>();
    if (body_) {
        row_->removeWidget(body_);
        // Deletion waits for the event loop, so a click handler of the old body that led here can
        // still return into a living widget.
        body_->deleteLater();
    }
    // These point into the old body, so they are cleared before anything else is built. In the
    // waiting case they stay null, which is what isWaiting() tests.
    pathView_ = nullptr;
    pathText_ = nullptr;
    copyHint_ = nullptr;
    openFolder_ = nullptr;
    body_ = new QWidget(this);
    auto* row = new QHBoxLayout(body_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row_->addWidget(body_);
    if (!received) {
        row->addWidget(new LoadingSpinner(kLocationSectionSpinnerSize, themeOf(this).colorScheme().primary, kLocationSectionSpinnerStroke), 0,
                       Qt::AlignCenter);
        return;
    }
    path_ = received->path;

    auto* left = new QVBoxLayout;
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(kLocationSectionTitleGap);
    auto* title = new GeneralText({.text = i18n("settings.files.defaultLocation"),
                                   .fontSize = kLocationSectionTitleSize,
                                   .fontWeight = kLocationSectionTitleWeight,
                                   .maxLines = 1,
                                   .overflow = GeneralText::Overflow::ellipsis});
    title->setContentsMargins(0, 0, 0, kTitleBottom);
    left->addWidget(title);
    // The title and this view are made without a parent; addLayout() below hands them to body_,
    // which then deletes them with itself at the next render().
    auto* view = new PathView(path_, [this] { copyPath(); });
    pathView_ = view;
    pathText_ = view->text();
    copyHint_ = view->copyHint();
    left->addWidget(view);
    // The factor of 1 gives the spare width to the texts, so the button keeps its size at the
    // right.
    row->addLayout(left, 1);

    row->addSpacing(kBeforeButton);
    openFolder_ = new TooltipIconButton(
        {.width = kOpenButtonSize,
         .icon = new SvgIcon(QStringLiteral("assets/icons/32x/open_folder.svg"), QSize(kOpenIconSize, kOpenIconSize)),
         .onPressed = [this] { openFolder(); },
         .tooltip = i18n("settings.files.openCurrentDataFolder")});
    row->addWidget(openFolder_, 0, Qt::AlignRight | Qt::AlignVCenter);
    row->addSpacing(kAfterButton);
}

void SettingsLocationSection::copyPath()
{
    // With no path the clipboard keeps its content and no toast claims a copy.
    if (path_.isEmpty())
        return;
    QGuiApplication::clipboard()->setText(path_);
    showSuccessToast(this, i18n("settings.files.pathCopiedSnackbar"));
}

void SettingsLocationSection::openFolder()
{
    if (path_.isEmpty() || !openUrl_)
        return;
    // Whether the platform could open it is all we learn; nothing to show.
    (void)openUrl_(QUrl::fromLocalFile(path_));
}

} // namespace mofan
