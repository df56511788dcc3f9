#pragma once
// The settings tab's card of built-in system capabilities: the whole
// catalogue with one switch each, on when the studio holds an enabled enable
// record for it. It talks to the capability endpoints itself, a new client
// from its maker for each load and each switch; a switch moves only once the
// server has answered.
#include "studio/models/capability_records.h"
#include "studio/models/studio_records.h"
#include "studio/state/studio_makers.h"

#include "core/state/request_order.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QVBoxLayout;

namespace mofan {

class StudioSystemCapabilityPanel;
class ToggleSwitch;
class TooltipIconButton;

// Loads the catalogue, then the studio's enables, into the panel; a failure
// of either is shown as a toast and keeps what the other gave. Nothing
// changes in a panel that has gone, nor once a later load has started.
QCoro::Task<> loadSystemCapabilities(QPointer<StudioSystemCapabilityPanel> panel);

class StudioSystemCapabilityPanel : public QWidget {
    Q_OBJECT
public:
    StudioSystemCapabilityPanel(AIStudio studio, CapabilityApiMaker makeApi, QWidget* parent = nullptr);
    ~StudioSystemCapabilityPanel() override;

    const AIStudio& studio() const { return studio_; }
    // Loads again when the studio differs by value.
    void setStudio(const AIStudio& studio);

    bool isLoading() const { return loading_; }
    const QList<SystemCapability>& catalogue() const { return catalogue_; }
    const QMap<QString, StudioSystemCapability>& enables() const { return enables_; }
    bool switchValue(const QString& capabilityId) const;
    std::optional<QString> enableId(const QString& capabilityId) const;

    QCoro::Task<> toggleStudioSystemCapability(SystemCapability capability, bool on, std::optional<QString> enableId);

    TooltipIconButton* refreshButton() const { return refresh_; }
    ToggleSwitch* switchFor(const QString& capabilityId) const;
    bool showsEmptyBox() const;

private:
    friend QCoro::Task<> loadSystemCapabilities(QPointer<StudioSystemCapabilityPanel> panel);
    void setLoading(bool loading);
    void setCatalogue(QList<SystemCapability> catalogue);
    void setEnables(QMap<QString, StudioSystemCapability> enables);
    void rebuildBody();
    void reload();
    // After a switch the server took: a load on its way starts again.
    void readAfterChange();

    AIStudio studio_;
    CapabilityApiMaker makeApi_;
    bool loading_ = false;
    RequestOrder loads_;
    QList<SystemCapability> catalogue_;
    QMap<QString, StudioSystemCapability> enables_;
    TooltipIconButton* refresh_ = nullptr;
    QWidget* body_ = nullptr;
    QVBoxLayout* bodyLayout_ = nullptr;
    QMap<QString, ToggleSwitch*> switches_;
    QWidget* emptyBox_ = nullptr;
};

} // namespace mofan
