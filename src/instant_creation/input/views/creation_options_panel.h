#pragma once
// The "创作配置" card: one control per creation option the server defines
// (dropdown, slider, switch, tag chips, categorised tag chips). The host owns
// the values and gives them on every build; each change goes back as a new
// complete map (the given maps are never changed). Collapsed, it sums up the
// chosen values; whether it is expanded is the process-wide `configExpanded`
// flag.
#include "instant_creation/input/views/creation_panel_frame.h"

#include "creation_options/models/creation_config_field.h"

#include <QColor>
#include <QPointer>
#include <QSlider>

#include <functional>

namespace mofan {

class GeneralText;

class CreationOptionsPanel : public CreationPanelFrame {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("创作配置");
    // Between two fields of the expanded form.
    static constexpr int kFieldGap = 16;

    struct Params {
        QList<CreationConfigField> fields {};
        Json selectedOptions = Json::object();
        CreationCategories selectedCategories {};
        std::function<void(const Json&)> onOptionsChanged {};
        std::function<void(const CreationCategories&)> onCategoriesChanged {};
        // The card's background; the theme's surface when invalid.
        QColor background {};
    };

    explicit CreationOptionsPanel(Params params, QWidget* parent = nullptr);

    // The host built the form again with its current values.
    void setParams(Params params);
    const Params& params() const { return params_; }

    void toggleExpanded();

    // The text a value shows as: texts as they are, whole reals with ".0".
    static QString valueText(const Json& value);

protected:
    QWidget* buildContent() override;

private:
    QWidget* buildSummary();
    QWidget* buildFields();
    QWidget* buildField(const CreationConfigField& field);
    QWidget* buildDropdown(const CreationConfigField& field);
    QWidget* buildSlider(const CreationConfigField& field);
    QWidget* buildSwitch(const CreationConfigField& field);
    QWidget* buildTags(const CreationConfigField& field);
    QWidget* buildMultiTags(const CreationConfigField& field);

    // Hands a copy of the options with `key` set to the host.
    void reportOption(const QString& key, const Json& value);
    void reportCategory(const QString& key, const QString& category);

    Params params_;
    // The slider being dragged, its value label and its field's key.
    QPointer<QSlider> draggedSlider_;
    QPointer<GeneralText> draggedSliderLabel_;
    QString draggedSliderKey_;
};

} // namespace mofan
