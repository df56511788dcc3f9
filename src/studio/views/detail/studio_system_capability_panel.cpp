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

#include <QDebug>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr int kSystemPanelPad = 20;
constexpr int kSystemPanelTile = 40;

QColor systemPanelAccent(const AppTheme& theme)
{
    return StudioPalette::of(theme).settingsAccent;
}

class SystemPanelLine : public QWidget {
public:
    explicit SystemPanelLine(QWidget* parent) : QWidget(parent) { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), StudioPalette::of(this).border); }
};

class SystemPanelEmptyBox : public QWidget {
public:
    explicit SystemPanelEmptyBox(QWidget* parent) : QWidget(parent)
    {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(16, 16, 16, 16);
        row->setSpacing(10);
        row->addWidget(new DetailIconSquare(material::kInfo, 28, 16, detailMutedColour, this, 0.0));
        row->addWidget(detailText(QStringLiteral("未获取到系统能力目录，请稍后重试。"),
                                  {.size = 13, .maxLines = 3, .colour = detailMutedColour}, this),
                       1);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(StudioPalette::of(this).border, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    }
};

} // namespace

QCoro::Task<> loadSystemCapabilities(QPointer<StudioSystemCapabilityPanel> panel)
{
    if (!panel)
        co_return;
    panel->setLoading(true);
    const QString studioId = panel->studio().id;
    const std::shared_ptr<CapabilityAPI> api = panel->makeApi_();
    try {
        auto catalogueTask = api->getBuiltInSystemCapabilities();
        SystemCapabilityCatalog catalogue = co_await std::move(catalogueTask);
        qDebug().noquote() << QStringLiteral("SystemCapabilityCatalog");
        if (panel)
            panel->setCatalogue(catalogue.capabilities);
        try {
            auto enablesTask = api->getStudioSystemCapabilities(studioId);
            const QList<StudioSystemCapability> list = co_await std::move(enablesTask);
            QMap<QString, StudioSystemCapability> enables;
            for (const StudioSystemCapability& entry : list)
                enables.insert(entry.systemCapabilityId, entry);
            if (panel)
                panel->setEnables(std::move(enables));
        } catch (...) {
            const QString error = describeException(std::current_exception());
            qDebug().noquote() << error;
            if (panel)
                showErrorToast(panel, QStringLiteral("加载启用状态失败：") + error);
        }
    } catch (...) {
        const QString error = describeException(std::current_exception());
        if (panel)
            showErrorToast(panel, QStringLiteral("加载系统能力失败：") + error);
    }
    if (panel)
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
    column->setSpacing(16);
    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    header->addWidget(new DetailIconSquare(material::kBolt, kSystemPanelTile, 20, systemPanelAccent, card));
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(detailText(QStringLiteral("系统能力管理"), {.size = 16, .weight = 600}, card));
    titles->addWidget(detailText(QStringLiteral("该工作室创作中可用系统能力"), {.size = 13, .colour = detailMutedColour},
                                 card));
    header->addLayout(titles, 1);
    TooltipIconButton::Params refresh;
    refresh.width = 32;
    refresh.icon = materialIcon(material::kRefresh, 18);
    refresh.tooltip = QStringLiteral("刷新");
    refresh.onPressed = [this] { reload(); };
    refresh_ = new TooltipIconButton(std::move(refresh), card);
    header->addWidget(refresh_);
    column->addLayout(header);
    body_ = new QWidget(card);
    bodyLayout_ = new QVBoxLayout(body_);
    bodyLayout_->setContentsMargins(0, 0, 0, 0);
    bodyLayout_->setSpacing(0);
    column->addWidget(body_);
    rebuildBody();
    reload();
}

StudioSystemCapabilityPanel::~StudioSystemCapabilityPanel() = default;

void StudioSystemCapabilityPanel::reload()
{
    runDetached(loadSystemCapabilities(QPointer<StudioSystemCapabilityPanel>(this)));
}

void StudioSystemCapabilityPanel::setStudio(const AIStudio& studio)
{
    if (studio == studio_)
        return;
    studio_ = studio;
    reload();
}

bool StudioSystemCapabilityPanel::switchValue(const QString& capabilityId) const
{
    const auto it = enables_.constFind(capabilityId);
    return it != enables_.constEnd() && it->isEnabled;
}

std::optional<QString> StudioSystemCapabilityPanel::enableId(const QString& capabilityId) const
{
    const auto it = enables_.constFind(capabilityId);
    if (it == enables_.constEnd())
        return std::nullopt;
    return it->id;
}

ToggleSwitch* StudioSystemCapabilityPanel::switchFor(const QString& capabilityId) const
{
    return switches_.value(capabilityId);
}

bool StudioSystemCapabilityPanel::showsEmptyBox() const
{
    return emptyBox_ != nullptr;
}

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
            QMap<QString, StudioSystemCapability> enables = enables_;
            enables.insert(capability.id, created);
            setEnables(std::move(enables));
        } else {
            if (enableId) {
                auto disable = api->disableStudioSystemCapability(studioId, *enableId);
                co_await std::move(disable);
            }
            if (!self)
                co_return;
            QMap<QString, StudioSystemCapability> enables = enables_;
            enables.remove(capability.id);
            setEnables(std::move(enables));
        }
    } catch (...) {
        const QString error = describeException(std::current_exception());
        if (!self)
            co_return;
        showErrorToast(this, QStringLiteral("操作失败：") + error);
        reload();
    }
}

void StudioSystemCapabilityPanel::rebuildBody()
{
    while (QLayoutItem* item = bodyLayout_->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    switches_.clear();
    emptyBox_ = nullptr;
    if (loading_) {
        bodyLayout_->addWidget(new LoadingSpinner(28, StudioPalette::of(this).settingsAccent, 3, body_), 0,
                               Qt::AlignHCenter);
        return;
    }
    if (catalogue_.isEmpty()) {
        emptyBox_ = new SystemPanelEmptyBox(body_);
        bodyLayout_->addWidget(emptyBox_);
        return;
    }
    bool first = true;
    for (const SystemCapability& capability : catalogue_) {
        if (!first)
            bodyLayout_->addWidget(new SystemPanelLine(body_));
        first = false;
        auto* row = new QWidget(body_);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 12, 0, 12);
        line->setSpacing(12);
        const int icon = capability.type == SystemCapabilityType::webCrawl ? material::kLanguage : material::kSearch;
        line->addWidget(new DetailIconSquare(icon, 36, 18, systemPanelAccent, row), 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(4);
        texts->addWidget(detailText(capability.displayName, {.size = 14, .weight = 600}, row));
        texts->addWidget(detailText(capability.description, {.size = 12, .maxLines = 4, .colour = detailMutedColour},
                                    row));
        line->addLayout(texts, 1);
        const QPointer<StudioSystemCapabilityPanel> self(this);
        auto* toggle = new ToggleSwitch(switchValue(capability.id), [self, capability](bool on) {
            if (!self)
                return;
            // The switch shows the stored state until the server answers.
            if (ToggleSwitch* s = self->switchFor(capability.id))
                s->setOn(self->switchValue(capability.id));
            runDetached(self->toggleStudioSystemCapability(capability, on, self->enableId(capability.id)));
        }, row);
        switches_.insert(capability.id, toggle);
        line->addWidget(toggle, 0, Qt::AlignVCenter);
        bodyLayout_->addWidget(row);
    }
}

} // namespace mofan
