#pragma once
// The image-generation settings dialog: an overlay entry over the whole
// window with a barrier of black at 40 % and, in its centre, a box that
// grows from nothing over 200 ms. The box has a header with the on/off
// switch and a scrolling body of two columns: the mode, engine, size and
// (for "custom_count") count sections, and the preview. Every change hands
// the complete new settings to onChanged at once; there is no confirm
// button. Only a tap on the barrier closes it: the box shrinks away, then
// onClose asks the opener to take the entry out.
#include "ai_editing/image/stored_image_settings.h"

#include "kit/hover/tap_area.h"

#include <QColor>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QScrollArea;
class QVBoxLayout;

namespace mofan {

class ClockAnimation;
class GeneralButton;
class GeneralText;
class ImagePreviewPanel;
class ImageSettingsTile;
class ToggleSwitch;

class ImageGenerationSettingsDialog : public TapArea {
    Q_OBJECT
public:
    static constexpr qint64 kOpeningMs = 200;
    static constexpr double kBarrierOpacity = 0.4;
    static constexpr double kWidthShare = 0.8;
    static constexpr int kMaxWidth = 800;
    static constexpr double kHeightShare = 0.8;
    static constexpr int kMinCount = 1;
    static constexpr int kMaxCount = 10;

    struct Params {
        std::function<void()> onClose;
        std::function<void(const ImageGenerationSettings&)> onChanged;
        // What the opener holds; an absent value takes its default.
        ImageSettingsValues initial;
    };

    explicit ImageGenerationSettingsDialog(Params params, QWidget* parent = nullptr);
    ~ImageGenerationSettingsDialog() override;

    // The values now shown.
    ImageGenerationSettings currentSettings() const;
    // What onChanged was last given; none before the first change.
    const Option<ImageGenerationSettings>& lastSettings() const { return lastSettings_; }

    // The box, where it stands now (its full size while it grows or shrinks).
    QWidget* box() const { return box_; }
    // How far the box has grown: 0 (nothing) to 1 (full size).
    double boxScale() const;
    bool isClosing() const { return closing_; }

    // Switches image generation on or off, as the header switch does.
    void setGenerationEnabled(bool enabled);
    // The opener stops listening: neither callback runs any more.
    void forgetOpener();

protected:
    bool startsTap(const QPoint& pos) const override;
    void tap() override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void restyleHeader();
    QWidget* buildHeader();
    QWidget* buildBody();
    QWidget* buildModeSection();
    QWidget* buildEngineSection();
    QWidget* buildSizeSection();
    QWidget* buildCountSection();
    QWidget* buildCover();
    void rebuildSizeTiles();
    // Shows the state: selections, the rows that depend on it, the preview.
    void refresh();
    void placeBox();
    void applyScale();
    // One change: set by `change`, then handed out.
    void change(const std::function<void()>& apply);

    Params params_;
    bool enabled_ = false;
    QString mode_;
    int count_ = 1;
    ImageEngine engine_ = ImageEngine::stepsCipher;
    ImageSizeOption resolution_;
    bool useSr_ = false;
    Option<ImageGenerationSettings> lastSettings_;

    std::unique_ptr<ClockAnimation> opening_;
    bool closing_ = false;

    QWidget* box_ = nullptr;
    QWidget* header_ = nullptr;
    QWidget* headerIcon_ = nullptr;
    GeneralText* headerTitle_ = nullptr;
    ToggleSwitch* enabledSwitch_ = nullptr;
    QWidget* bodyHost_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* content_ = nullptr;
    QWidget* cover_ = nullptr;
    std::vector<ImageSettingsTile*> modeTiles_;
    ImageSettingsTile* engineTile_ = nullptr;
    QWidget* srRow_ = nullptr;
    ToggleSwitch* srSwitch_ = nullptr;
    QWidget* sizeTilesHost_ = nullptr;
    std::vector<ImageSettingsTile*> sizeTiles_;
    ImageEngine sizeTilesEngine_ = ImageEngine::stepsCipher;
    QWidget* countSection_ = nullptr;
    GeneralButton* countMinus_ = nullptr;
    GeneralButton* countPlus_ = nullptr;
    GeneralText* countText_ = nullptr;
    ImagePreviewPanel* preview_ = nullptr;
};

// One choice of the dialog (a mode, the engine, a size): an icon, a title
// with an optional badge, a second line, and while selected a tint and a
// border in its accent colour and a check mark.
class ImageSettingsTile : public TapArea {
    Q_OBJECT
public:
    struct Params {
        int icon = 0; // Material code point; 0 for none
        QString title;
        QString badge;
        QString subtitle;
        QColor accentColor; // invalid: the theme's primary colour
        bool compact = false; // a size tile of the wrapping row
    };

    ImageSettingsTile(Params params, std::function<void()> onTap, QWidget* parent = nullptr);

    const Params& params() const { return params_; }
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    QColor accent() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return false; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void restyle();
    QFont titleFont() const;
    QFont subtitleFont() const;
    QFont badgeFont() const;
    int textLeft() const;

    Params params_;
    bool selected_ = false;
    QWidget* icon_ = nullptr;
    QWidget* check_ = nullptr;
};

// Keeps at most one settings dialog open over a page for the view that
// opens it: opening again replaces the open one, the dialog's onClose takes
// it out, and the slot takes out a dialog still open when it goes.
class ImageSettingsDialogSlot {
public:
    ImageSettingsDialogSlot() = default;
    ImageSettingsDialogSlot(const ImageSettingsDialogSlot&) = delete;
    ImageSettingsDialogSlot& operator=(const ImageSettingsDialogSlot&) = delete;
    ~ImageSettingsDialogSlot();

    // Inserts a new dialog into the overlay of `page`'s window. `params`'
    // onClose runs before the entry is taken out.
    ImageGenerationSettingsDialog* open(QWidget* page, ImageGenerationSettingsDialog::Params params);
    void close();
    ImageGenerationSettingsDialog* dialog() const { return dialog_; }

private:
    QPointer<ImageGenerationSettingsDialog> dialog_;
};

} // namespace mofan
