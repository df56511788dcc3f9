#pragma once
// A studio member's soft capabilities at a glance, over the capability
// centre's CapabilityCubit: at most 20 rows (status badge, name, description,
// tag and variable chips, a status switch and a menu of duplicate and
// delete), the notice when the server holds more, the empty and loading
// states, and "查看全部能力", which opens the management page. A row opens a
// read-only preview of its prompt, from which the capability is edited or
// switched. After a duplicate or a delete the members panel and the centre
// are told; after an edit only the centre. VirtualHumanCapabilitySection is
// the same section.
#include "studio/models/capability_records.h"
#include "studio/models/studio_records.h"

#include "kit/dialogs/dialog_surface.h"
#include "kit/hover/tap_area.h"
#include "kit/text/tinted_chip.h"
#include "records/broadcast.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>
#include <memory>

class QVBoxLayout;

namespace mofan {

class CapabilityCubit;
struct CapabilityListState;
class GeneralButton;
class GeneralText;

// The member's nickname, else its virtual human's name, else "Unknown".
QString memberDisplayName(const AIStudioMember& member);

// One small label of a row, a tinted chip in its kind's look: a tag, a
// "{variable}" in the accent and a monospace face, or a "+n" of those not
// shown, without a border.
class CapabilityChip : public TintedChip {
    Q_OBJECT
public:
    enum class Kind { tag, variable, count };

    CapabilityChip(Kind kind, const QString& text, QWidget* parent = nullptr);

    Kind kind() const { return kind_; }
    QString text() const;
    QFont chipFont() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    // The text takes the chip's font, as the row gives it, in the kind's size.
    void restyle();

    Kind kind_;
};

// A row of the section: tapped anywhere but its switch and menu button, it
// opens the preview.
class CapabilitySectionRow : public TapArea {
    Q_OBJECT
public:
    CapabilitySectionRow(SoftCapability capability, std::function<void()> onOpen, std::function<void()> onSwitch,
                         std::function<void()> onMenu, QWidget* parent = nullptr);

    const SoftCapability& capability() const { return capability_; }
    QString badgeText() const;
    QColor badgeColour() const;
    QString switchText() const;
    QList<CapabilityChip*> chips() const;
    QWidget* switchButton() const { return switch_; }
    QWidget* menuButton() const { return menu_; }

protected:
    bool startsTap(const QPoint& pos) const override;
    void paintEvent(QPaintEvent* event) override;

private:
    SoftCapability capability_;
    TintedChip* badge_ = nullptr;
    QWidget* switch_ = nullptr;
    QWidget* menu_ = nullptr;
};

// The read-only preview of one capability, 480 wide.
class CapabilityPreviewDialog : public DialogSurface {
    Q_OBJECT
public:
    static constexpr int kWidth = 480;
    static constexpr int kPromptLimit = 200;

    CapabilityPreviewDialog(SoftCapability capability, std::function<void()> onEdit, std::function<void()> onSwitch,
                            QWidget* parent = nullptr);

    // The prompt as shown: its first 200 UTF-16 units and "..." past them.
    static QString shownPrompt(const QString& prompt);

    GeneralText* descriptionText() const { return description_; }
    GeneralText* promptText() const { return prompt_; }
    QList<CapabilityChip*> tagChips() const;
    GeneralButton* editButton() const { return edit_; }
    GeneralButton* switchButton() const { return switch_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* buildBody(const SoftCapability& capability);
    QWidget* buildFooter(bool active, std::function<void()> onEdit, std::function<void()> onSwitch);

    GeneralText* description_ = nullptr;
    GeneralText* prompt_ = nullptr;
    GeneralButton* edit_ = nullptr;
    GeneralButton* switch_ = nullptr;
};

class MemberCapabilitySection : public QWidget {
    Q_OBJECT
public:
    static constexpr int kShownRows = 20;

    struct Params {
        AIStudioMember member {};
        std::shared_ptr<CapabilityCubit> capabilityCubit {};
        std::function<void()> onMembersUpdated {};
        std::function<void()> onCapabilitiesChanged {};
    };

    enum class Content { loading, empty, list };

    explicit MemberCapabilitySection(Params params, QWidget* parent = nullptr);
    ~MemberCapabilitySection() override;

    Content content() const { return content_; }
    QList<CapabilitySectionRow*> rows() const;
    // The 20-item notice's text; empty while none is shown.
    QString noticeText() const;
    GeneralButton* viewAllButton() const { return viewAll_; }
    GeneralButton* emptyCreateButton() const { return emptyCreate_; }
    // How many times the section was drawn again from the holder's state.
    int rebuildCount() const { return rebuilds_; }
    // How many times a status switch drew the section again after its reload.
    int switchRedraws() const { return switchRedraws_; }

    // The row's actions.
    void openPreview(const SoftCapability& capability);
    void toggleStatus(const SoftCapability& capability);
    void duplicate(const SoftCapability& capability);
    QCoro::Task<> confirmDelete(SoftCapability capability);
    void chooseMenuValue(const SoftCapability& capability, const QString& value);
    void openManagement();

private:
    void rebuild();
    QWidget* buildList(const CapabilityListState& state, const QList<SoftCapability>& shown);
    CapabilitySectionRow* buildRow(const SoftCapability& capability);
    void buildNotice(std::int64_t totalCount);
    QWidget* buildEmpty();
    QWidget* buildLoading();

    Params params_;
    Content content_ = Content::loading;
    Subscription subscription_;
    QVBoxLayout* column_ = nullptr;
    QWidget* body_ = nullptr;
    QWidget* notice_ = nullptr;
    GeneralText* noticeText_ = nullptr;
    GeneralButton* viewAll_ = nullptr;
    GeneralButton* emptyCreate_ = nullptr;
    QList<CapabilitySectionRow*> rows_;
    int rebuilds_ = 0;
    int switchRedraws_ = 0;
};
using VirtualHumanCapabilitySection = MemberCapabilitySection;

} // namespace mofan
