#pragma once
// The header inside the title row: back and forward arrows after a lead space
// that follows the sidebar width; on "/creationII" the list/grid switch and
// the delete button, which acts only while it is on (grey, inert and without
// a hover highlight while off, as an arrow that cannot go); in the middle the
// three panel toggles of "/creationII" and "/ai_agent"; at the right the
// notification button and the user area.
#include "core/user/user_info.h"
#include "records/broadcast.h"
#include "records/ref.h"
#include "shell/header/user_area.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QHBoxLayout;

namespace mofan {

class AppearanceSettingsCubit;
class HeaderArrow;
class HeaderDeleteButton;

class AppHeader : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 40;

    struct Actions {
        std::function<void()> goBack;
        std::function<void()> goForward;
        std::function<bool()> canGoBack;
        std::function<bool()> canGoForward;
        // Deletes the selected document of the frame's view list.
        std::function<void()> deleteSelectedView;
        UserAreaOptions userArea;
    };

    AppHeader(Ref<UserInfo> profile, std::shared_ptr<AppearanceSettingsCubit> appearance, Actions actions,
              QWidget* parent = nullptr);

    // The route shown (none without a match) and the space before the arrows.
    void setRoute(std::optional<QString> route);
    void setHeaderLead(int lead);
    int headerLead() const { return lead_; }

    // The publish page turns the delete button off while no document of the
    // list stands where the user looks (a run's result); it stays so through
    // the header's rebuilds until turned on again.
    void setDeleteEnabled(bool enabled);
    bool isDeleteEnabled() const { return deleteEnabled_; }

    // What the header shows, for tests and the frame.
    QWidget* backArrow() const;
    QWidget* forwardArrow() const;
    QWidget* creationTools() const { return creationTools_; }
    QWidget* panelToggles() const { return toggles_; }
    UserArea* userArea() const { return userArea_; }
    // Items left of the user area, left to right (the notification centre's
    // button); the header takes them over and drops the previous ones.
    void setItems(const QList<QWidget*>& items);
    QList<QWidget*> items() const;
    // Refreshes the arrows (the history changed).
    void refreshArrows();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    void rebuildRouteParts();
    void placeLayers();
    QWidget* buildCreationTools();
    QWidget* buildPanelToggles(bool ragPanels);

    Ref<UserInfo> profile_;
    std::shared_ptr<AppearanceSettingsCubit> appearance_;
    Actions actions_;
    std::optional<QString> route_;
    int lead_ = 0;
    QWidget* left_ = nullptr;
    QHBoxLayout* leftRow_ = nullptr;
    QWidget* leadSpace_ = nullptr;
    HeaderArrow* back_ = nullptr;
    HeaderArrow* forward_ = nullptr;
    QWidget* creationTools_ = nullptr;
    HeaderDeleteButton* delete_ = nullptr;
    bool deleteEnabled_ = true;
    QWidget* toggles_ = nullptr;
    UserArea* userArea_ = nullptr;
    QList<QPointer<QWidget>> items_;
    Subscription appearanceSubscription_;
};

} // namespace mofan
