#pragma once
// The third tab of a studio's detail page: the basic settings (edit through
// the studio dialog, the maximum of members), the system capabilities, and
// the danger zone (clear all members, delete the studio), each change
// through the page's AIStudioCubit. The tab keeps its own copy of the studio.
#include "studio/models/studio_records.h"
#include "studio/state/studio_makers.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class QSlider;

namespace mofan {

class AIStudioCubit;
class GeneralButton;
class GeneralText;
class StudioSystemCapabilityPanel;
class TapArea;
class TooltipIconButton;

class MaxMembersDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 500;
    static constexpr int kMin = 1;
    static constexpr int kMax = 50;
    static constexpr int kPresets[] = {5, 10, 15, 20, 30};

    // The stored maximum clamped into 1..50.
    static int startingSelection(std::int64_t maxMembers);

    MaxMembersDialog(std::int64_t maxMembers, int memberCount, std::function<void(int)> onSave,
                     QWidget* parent = nullptr);

    int selection() const { return selection_; }
    void setSelection(int value);
    TapArea* presetChip(int value) const;
    GeneralButton* saveButton() const { return save_; }
    GeneralButton* cancelButton() const { return cancel_; }
    // Empty while the selection is allowed.
    QString warningText() const;
    QSlider* slider() const { return slider_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    int memberCount_;
    int selection_;
    std::function<void(int)> onSave_;
    QSlider* slider_ = nullptr;
    GeneralText* value_ = nullptr;
    std::vector<std::pair<int, TapArea*>> chips_;
    GeneralButton* save_ = nullptr;
    GeneralButton* cancel_ = nullptr;
    QWidget* warning_ = nullptr;
    GeneralText* warningText_ = nullptr;
};

class StudioSettingsTab : public QWidget {
    Q_OBJECT
public:
    // `makeCapabilityApi` gives the system capabilities' card its clients.
    StudioSettingsTab(AIStudio studio, std::shared_ptr<AIStudioCubit> cubit, CapabilityApiMaker makeCapabilityApi,
                      std::function<void(const AIStudio&)> onStudioUpdated, std::function<void()> onStudioDeleted,
                      QWidget* parent = nullptr);
    ~StudioSettingsTab() override;

    const AIStudio& studio() const { return studio_; }
    // The page's newer studio; replaces the copy when it differs by value.
    void setStudio(const AIStudio& studio);

    void editStudio();
    void openMaxMembersDialog();
    QCoro::Task<> updateMaxMembers(int value);
    void confirmClearMembers();
    void confirmDeleteStudio();
    QCoro::Task<> clearMembers();
    QCoro::Task<> deleteStudio();

    TooltipIconButton* maxMembersButton() const { return maxButton_; }
    GeneralText* maxMembersText() const { return maxText_; }
    StudioSystemCapabilityPanel* systemCapabilities() const { return system_; }
    TapArea* clearTile() const { return clearTile_; }
    TapArea* deleteTile() const { return deleteTile_; }

private:
    void rebuild();
    void takeUpdated(const AIStudio& studio);

    AIStudio studio_;
    std::shared_ptr<AIStudioCubit> cubit_;
    std::function<void(const AIStudio&)> onStudioUpdated_;
    std::function<void()> onStudioDeleted_;
    QWidget* basic_ = nullptr;
    TooltipIconButton* maxButton_ = nullptr;
    GeneralText* maxText_ = nullptr;
    StudioSystemCapabilityPanel* system_ = nullptr;
    TapArea* clearTile_ = nullptr;
    TapArea* deleteTile_ = nullptr;
};

} // namespace mofan
