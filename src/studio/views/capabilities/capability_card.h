#pragma once
// One soft capability as a card of the capability grid: name with the
// status chip (a check box in selection mode), description, prompt block
// with its length in code points, and a footer of the status button and the
// menu (edit, duplicate, delete). Painted as one area, so a grid of hundreds
// redraws cheaply; it grows to 1.02 under the pointer over 300 ms. Edit,
// delete and the status change go to the host; duplicate the card runs
// itself over the host's CapabilityCubit.
#include "studio/models/capability_records.h"

#include "kit/hover/tap_area.h"

#include <QImage>

#include <functional>
#include <map>
#include <memory>
#include <tuple>

class QPainter;

namespace mofan {

class CapabilityCubit;
class ClockAnimation;
struct CapabilityCardLayout;
struct StudioPalette;

// The desktop has no haptic feedback: the hook the status button calls does nothing.
void capabilityHapticFeedback();

class CapabilityCard : public TapArea {
    Q_OBJECT
public:
    static constexpr qint64 kHoverMs = 300;
    static constexpr double kHoverScale = 1.02;

    struct Params {
        SoftCapability capability {};
        bool isSelected = false;
        bool isSelectionMode = false;
        std::function<void()> onTap {};
        std::function<void()> onEdit {};
        std::function<void()> onDelete {};
        std::function<void(CapabilityStatus)> onStatusChanged {};
        std::function<void()> onMembersUpdated {};
        std::function<void()> onCapabilitiesChanged {};
        // The holder of the host, for the card's own duplicate.
        std::shared_ptr<CapabilityCubit> cubit {};
        std::function<void()> haptic = capabilityHapticFeedback;
    };

    explicit CapabilityCard(Params params, QWidget* parent = nullptr);
    ~CapabilityCard() override;

    const SoftCapability& capability() const { return params_.capability; }
    // The host gives the new record or selection; the card repaints.
    void setCapability(SoftCapability capability);
    void setSelection(bool isSelected, bool isSelectionMode);

    // What the card shows now.
    QString statusChipText() const;   // empty in selection mode
    QString statusButtonText() const; // empty in selection mode
    QString promptLengthText() const; // "128字符"; empty without a prompt
    QColor statusChipColour() const;
    QColor statusButtonColour() const;
    bool showsDescription() const;
    bool showsPrompt() const;
    bool showsFooter() const { return !params_.isSelectionMode; }
    bool showsCheckBox() const { return params_.isSelectionMode; }
    double scale() const;
    QRect statusButtonRect() const;
    QRect menuButtonRect() const;
    // The prompt's box; empty where the card has no room for it.
    QRect promptRect() const;
    // The name as drawn, line by line, and the box it keeps to.
    QStringList nameLines() const;
    QRect nameRect() const;

    // As the status button and the menu's entries ("edit", "duplicate", "delete").
    void pressStatusButton();
    void openMenu();
    void chooseMenuValue(const QString& value);

    QSize sizeHint() const override;

protected:
    bool startsTap(const QPoint& pos) const override;
    void hoverChanged(bool hovered) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void drawIcon(QPainter& painter, int codePoint, const QRectF& box, const QColor& colour);
    void paintFrame(QPainter& painter, const StudioPalette& palette, const CapabilityCardLayout& layout);
    void paintTexts(QPainter& painter, const StudioPalette& palette, const CapabilityCardLayout& layout);
    void paintPrompt(QPainter& painter, const StudioPalette& palette, const CapabilityCardLayout& layout);
    void paintFooter(QPainter& painter, const StudioPalette& palette, const CapabilityCardLayout& layout);
    // Where the parts lie, kept until the record, the mode, the size or the font changes.
    const CapabilityCardLayout& layout() const;
    void invalidateLayout();

    Params params_;
    std::unique_ptr<ClockAnimation> hover_;
    // The icons drawn so far: drawing one renders its outline.
    std::map<std::tuple<int, int, QRgb>, QImage> icons_;
    mutable std::unique_ptr<CapabilityCardLayout> layout_;
};

} // namespace mofan
