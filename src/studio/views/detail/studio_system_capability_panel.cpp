/*
 * Shows a card listing the built-in system capabilities with a switch for each, and keeps those
 * switches in step with the server for one studio. A load fetches the catalogue first and the
 * studio's enable records second, and hands both to setters that store the data and rebuild the
 * card's body from it. Loads can overlap, so each takes a ticket from loads_ and drops its results
 * once a newer ticket exists. Toggling sends a request and changes the local records after the
 * server has answered. Since the panel may be destroyed while a coroutine is suspended, the
 * coroutines check a QPointer before touching it again.
 */
#include "studio/views/detail/studio_system_capability_panel.h"

#include "studio/views/detail/detail_parts.h"

#include "studio/services/capability_api.h"

#include "core/logging/log_text.h"
#include "core/state/run_detached.h"
#include "kit/feedback/loading_spinner.h"
#include "kit/feedback/toast.h"
#include "kit/forms/toggle_switch.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/menu/tooltip_icon_button.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/palettes/studio_palette.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/text_format.h"
#include "kit/theme/type_steps.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr int kSystemPanelPad = 20;
constexpr int kSystemPanelTile = 40;

constexpr int kSystemPanelIcon = 20;
constexpr int kSystemPanelEmptyTile = 28;
constexpr int kSystemPanelEmptyIcon = 16;
constexpr int kSystemPanelRowTile = 36;
constexpr int kSystemPanelRowIcon = 18;
constexpr int kSystemPanelEmptyRadius = 10;
constexpr int kSystemPanelRefreshButton = 32;
constexpr int kSystemPanelRefreshIcon = 18;
constexpr int kSystemPanelSpinner = 28;
constexpr int kSystemPanelSpinnerStroke = 3;
constexpr GeneralText::Overflow kSystemPanelCut = GeneralText::Overflow::ellipsis;
constexpr TextFormat kSystemPanelBodySemibold{colourRole::text, typeStep::kBody, 600};
constexpr TextFormat kSystemPanelBodySmallOutline{detailRole::outline, typeStep::kBodySmall, 400};
constexpr TextFormat kSystemPanelCaptionOutline{detailRole::outline, typeStep::kCaption, 400};
constexpr TextFormat kSystemPanelSubtitleSemibold{colourRole::text, typeStep::kSubtitle, 600};

// One-pixel separator between rows. The colour is looked up at paint time, so a repaint picks up
// the current palette.
class SystemPanelLine : public QWidget {
public:
    explicit SystemPanelLine(QWidget* parent) : QWidget(parent) { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), StudioPalette::of(this).border); }
};

// Stands in for the rows when no load is running and the catalogue is empty, which covers both an
// empty answer and a failed first load.
class SystemPanelEmptyBox : public QWidget {
public:
    explicit SystemPanelEmptyBox(QWidget* parent) : QWidget(parent)
    {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(spaceStep::kLg, spaceStep::kLg, spaceStep::kLg, spaceStep::kLg);
        row->setSpacing(spaceStep::kSmMd);
        row->addWidget(new DetailIconSquare(material::kInfo, kSystemPanelEmptyTile, kSystemPanelEmptyIcon,
                                            detailRole::outline, this, 0.0));
        row->addWidget(new GeneralText({.text = QStringLiteral("未获取到系统能力目录，请稍后重试。"),
                                        .maxLines = 3,
                                        .overflow = kSystemPanelCut},
                                       kSystemPanelBodySmallOutline, this),
                       1);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(StudioPalette::of(this).border, 1));
        painter.setBrush(Qt::NoBrush);
        // A 1px pen is centred on its path, so the half-pixel inset keeps the border inside the
        // widget: at width 100 the path runs from 0.5 to 99.5 and the stroke covers 0 to 100.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kSystemPanelEmptyRadius, kSystemPanelEmptyRadius);
    }
};

} // namespace

// Takes the QPointer by value so that it lives in the coroutine frame and turns null if the panel
// is deleted during a request.
QCoro::Task<> loadSystemCapabilities(QPointer<StudioSystemCapabilityPanel> panel)
{
    if (!panel)
        co_return;
    // A later load (another studio value, a refresh) owns the panel.
    const RequestOrder::Ticket ticket = panel->loads_.take();
    // Runs before the first suspension, so the spinner replaces the old rows as soon as the load
    // starts.
    panel->setLoading(true);
    // The id and the API client are kept as locals because the panel, or its studio, may have
    // changed by the time the second request is made.
    const QString studioId = panel->studio().id;
    const std::shared_ptr<CapabilityAPI> api = panel->makeApi_();
    try {
        auto catalogueTask = api->getBuiltInSystemCapabilities();
        SystemCapabilityCatalog catalogue = co_await std::move(catalogueTask);
        qDebug().noquote() << QStringLiteral("SystemCapabilityCatalog");
        // The null test must come before the ticket test, which dereferences the panel. A
        // superseded load leaves without clearing the loading flag, as that now belongs to the
        // newer load.
        if (!panel || !panel->loads_.isLatest(ticket))
            co_return;
        // Stored before the second request, so the rows can still be shown if reading the enables
        // fails. The spinner stays meanwhile, because loading is still set.
        panel->setCatalogue(catalogue.capabilities);
        // The inner try keeps a failure of the second request apart from one of the first: it gets
        // its own message, and control still reaches the end of the function where loading is
        // cleared.
        try {
            auto enablesTask = api->getStudioSystemCapabilities(studioId);
            const QList<StudioSystemCapability> list = co_await std::move(enablesTask);
            if (!panel || !panel->loads_.isLatest(ticket))
                co_return;
            // Keyed by capability id, the key the rows look up. If the list names a capability
            // twice, the later entry wins.
            QMap<QString, StudioSystemCapability> enables;
            for (const StudioSystemCapability& entry : list)
                enables.insert(entry.systemCapabilityId, entry);
            panel->setEnables(std::move(enables));
        } catch (...) {
            const QString error = describeException(std::current_exception());
            qDebug().noquote() << error;
            if (!panel || !panel->loads_.isLatest(ticket))
                co_return;
            showErrorToast(panel, QStringLiteral("加载启用状态失败：") + error);
        }
    } catch (...) {
        const QString error = describeException(std::current_exception());
        if (!panel || !panel->loads_.isLatest(ticket))
            co_return;
        showErrorToast(panel, QStringLiteral("加载系统能力失败：") + error);
    }
    // Reached after success and after a reported failure alike. If load 1 is overtaken by load 2,
    // load 1 does not end the spinner; load 2 does.
    if (panel && panel->loads_.isLatest(ticket))
        panel->setLoading(false);
}

StudioSystemCapabilityPanel::StudioSystemCapabilityPanel(AIStudio studio, CapabilityApiMaker makeApi, QWidget* parent)
    : QWidget(parent), studio_(std::move(studio)), makeApi_(std::move(makeApi))
{
    auto* card = new DetailCard(this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(kSystemPanelPad, kSystemPanelPad, kSystemPanelPad, kSystemPanelPad);
    column->setSpacing(spaceStep::kLg);
    auto* header = new QHBoxLayout;
    header->setSpacing(spaceStep::kMd);
    header->addWidget(
        new DetailIconSquare(material::kBolt, kSystemPanelTile, kSystemPanelIcon, detailRole::settingsAccent, card));
    auto* titles = new QVBoxLayout;
    titles->setSpacing(spaceStep::k2xs);
    titles->addWidget(
        new GeneralText({.text = QStringLiteral("系统能力管理"), .maxLines = 1, .overflow = kSystemPanelCut},
                        kSystemPanelSubtitleSemibold, card));
    titles->addWidget(new GeneralText(
        {.text = QStringLiteral("该工作室创作中可用系统能力"), .maxLines = 1, .overflow = kSystemPanelCut},
        kSystemPanelBodySmallOutline, card));
    header->addLayout(titles, 1);
    TooltipIconButton::Params refresh;
    refresh.width = kSystemPanelRefreshButton;
    refresh.icon = materialIcon(material::kRefresh, kSystemPanelRefreshIcon);
    refresh.tooltip = QStringLiteral("刷新");
    refresh.onPressed = [this] { reload(); };
    refresh_ = new TooltipIconButton(std::move(refresh), card);
    header->addWidget(refresh_);
    column->addLayout(header);
    // The part that rebuildBody empties and refills; the header above it, with the refresh button,
    // stays for the panel's lifetime.
    body_ = new QWidget(card);
    bodyLayout_ = new QVBoxLayout(body_);
    bodyLayout_->setContentsMargins(0, 0, 0, 0);
    bodyLayout_->setSpacing(0);
    column->addWidget(body_);
    rebuildBody();
    // Must come last: starting a load calls setLoading, which uses refresh_ and bodyLayout_.
    reload();
}

StudioSystemCapabilityPanel::~StudioSystemCapabilityPanel() = default;

// Nobody awaits the load, so request failures are reported by the coroutine itself through toasts.
void StudioSystemCapabilityPanel::reload()
{
    runDetached(loadSystemCapabilities(QPointer<StudioSystemCapabilityPanel>(this)));
}

// Call after the local enables have been updated. The new load takes a later ticket, so the older
// answer cannot overwrite the change; with no load running, the local map is already current and
// no request is made.
void StudioSystemCapabilityPanel::readAfterChange()
{
    // A load on its way may have read the enables before the change.
    if (loading_)
        reload();
}

// An equal studio causes no request, so callers may pass the current value repeatedly. Any
// difference the comparison sees starts a load, even if the id is the same.
void StudioSystemCapabilityPanel::setStudio(const AIStudio& studio)
{
    if (studio == studio_)
        return;
    studio_ = studio;
    reload();
}

// A capability without a record counts as off, as does one whose record says it is disabled.
bool StudioSystemCapabilityPanel::switchValue(const QString& capabilityId) const
{
    const auto it = enables_.constFind(capabilityId);
    return it != enables_.constEnd() && it->isEnabled;
}

// Returns the id of the enable record, which the disable request needs, not the capability's own
// id. A record that is switched off still yields its id.
std::optional<QString> StudioSystemCapabilityPanel::enableId(const QString& capabilityId) const
{
    const auto it = enables_.constFind(capabilityId);
    if (it == enables_.constEnd())
        return std::nullopt;
    return it->id;
}

// Null while the spinner is shown or when the id is not in the catalogue. The pointer is good
// until the next rebuild, so don't store it.
ToggleSwitch* StudioSystemCapabilityPanel::switchFor(const QString& capabilityId) const
{
    return switches_.value(capabilityId);
}

bool StudioSystemCapabilityPanel::showsEmptyBox() const
{
    return emptyBox_ != nullptr;
}

// Disabling the button stops the user from stacking refreshes, but setStudio and readAfterChange
// can still start a load during another.
void StudioSystemCapabilityPanel::setLoading(bool loading)
{
    loading_ = loading;
    refresh_->setEnabled(!loading);
    rebuildBody();
}

void StudioSystemCapabilityPanel::setCatalogue(QList<SystemCapability> catalogue)
{
    catalogue_ = std::move(catalogue);
    rebuildBody();
}

void StudioSystemCapabilityPanel::setEnables(QMap<QString, StudioSystemCapability> enables)
{
    enables_ = std::move(enables);
    rebuildBody();
}

// The capability and enable id are taken by value because a rebuild during the request discards
// the switch and callback they came from.
QCoro::Task<> StudioSystemCapabilityPanel::toggleStudioSystemCapability(SystemCapability capability, bool on,
                                                                        std::optional<QString> enableId)
{
    const QPointer<StudioSystemCapabilityPanel> self(this);
    const QString studioId = studio_.id;
    const std::shared_ptr<CapabilityAPI> api = makeApi_();
    try {
        if (on) {
            SystemCapabilityEnableRequest request;
            request.systemCapabilityId = capability.id;
            auto enable = api->enableStudioSystemCapability(studioId, request);
            StudioSystemCapability created = co_await std::move(enable);
            if (!self)
                co_return;
            // Copied after the answer, not before the request, so that overlapping toggles keep
            // each other's result: if B is answered while A waits, A starts from a map that
            // already holds B.
            QMap<QString, StudioSystemCapability> enables = enables_;
            enables.insert(capability.id, created);
            setEnables(std::move(enables));
            readAfterChange();
        } else {
            // Without a record there is nothing to disable on the server, and the code goes
            // straight to the local removal.
            if (enableId) {
                auto disable = api->disableStudioSystemCapability(studioId, *enableId);
                co_await std::move(disable);
            }
            if (!self)
                co_return;
            QMap<QString, StudioSystemCapability> enables = enables_;
            enables.remove(capability.id);
            setEnables(std::move(enables));
            readAfterChange();
        }
    } catch (...) {
        const QString error = describeException(std::current_exception());
        if (!self)
            co_return;
        showErrorToast(this, QStringLiteral("操作失败：") + error);
        // After a failure the server's state is uncertain, so it is read again instead of being
        // inferred from the local map.
        reload();
    }
}

void StudioSystemCapabilityPanel::rebuildBody()
{
    while (QLayoutItem* item = bodyLayout_->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            // Deferred because a switch's own callback may still be on the stack when the body is
            // rebuilt. Hiding it first keeps the old widget from showing until the event loop
            // deletes it.
            w->deleteLater();
        }
        // takeAt passes ownership of the layout item to the caller, and deleting the item does not
        // delete its widget.
        delete item;
    }
    // The old switches are about to be deleted, so lookups must not find them.
    switches_.clear();
    emptyBox_ = nullptr;
    // Loading is tested before emptiness, so the empty box does not appear while the first answer
    // is pending.
    if (loading_) {
        bodyLayout_->addWidget(new LoadingSpinner(kSystemPanelSpinner, StudioPalette::of(this).settingsAccent, kSystemPanelSpinnerStroke, body_), 0,
                               Qt::AlignHCenter);
        return;
    }
    if (catalogue_.isEmpty()) {
        emptyBox_ = new SystemPanelEmptyBox(body_);
        bodyLayout_->addWidget(emptyBox_);
        return;
    }
    // Puts separators between rows and none at the edges: three capabilities get two lines.
    bool first = true;
    for (const SystemCapability& capability : catalogue_) {
        if (!first)
            bodyLayout_->addWidget(new SystemPanelLine(body_));
        first = false;
        auto* row = new QWidget(body_);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, spaceStep::kMd, 0, spaceStep::kMd);
        line->setSpacing(spaceStep::kMd);
        // Types other than webCrawl fall back to the search icon.
        const int icon = capability.type == SystemCapabilityType::webCrawl ? material::kLanguage : material::kSearch;
        line->addWidget(
            new DetailIconSquare(icon, kSystemPanelRowTile, kSystemPanelRowIcon, detailRole::settingsAccent, row), 0,
            Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(spaceStep::kXs);
        texts->addWidget(new GeneralText({.text = capability.displayName, .maxLines = 1, .overflow = kSystemPanelCut},
                                         kSystemPanelBodySemibold, row));
        texts->addWidget(new GeneralText({.text = capability.description, .maxLines = 4, .overflow = kSystemPanelCut},
                                         kSystemPanelCaptionOutline, row));
        line->addLayout(texts, 1);
        const QPointer<StudioSystemCapabilityPanel> self(this);
        // The callback holds its own copy of the capability, since catalogue_ may be replaced
        // while the switch exists.
        auto* toggle = new ToggleSwitch(switchValue(capability.id), [self, capability](bool on) {
            if (!self)
                return;
            // The switch shows the stored state until the server answers.
            if (ToggleSwitch* s = self->switchFor(capability.id))
                s->setOn(self->switchValue(capability.id));
            // The enable id is looked up at the moment of the click, so it comes from the current
            // records and not from those at build time.
            runDetached(self->toggleStudioSystemCapability(capability, on, self->enableId(capability.id)));
        }, row);
        switches_.insert(capability.id, toggle);
        line->addWidget(toggle, 0, Qt::AlignVCenter);
        bodyLayout_->addWidget(row);
    }
}

} // namespace mofan
