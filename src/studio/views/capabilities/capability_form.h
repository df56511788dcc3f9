#pragma once
// The form of a soft capability: a card of three checked text fields (name,
// description, prompt; each stops input at its limit and counts code points
// of the untrimmed text) with, in the edit dialog, the enabled switch, and a
// collapsible "其他属性" card holding the category. Field checks run only
// when the dialog asks (validate()).
#include "studio/models/studio_enums.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;

namespace mofan {

class AppTextField;
class CapabilityEnabledSwitch;
class ClockAnimation;
class GeneralText;
class SvgIcon;
class TapArea;
class TextController;

// The field checks, on the untrimmed text in code points; empty: passes.
QString capabilityNameError(const QString& name);
QString capabilityDescriptionError(const QString& description);
QString capabilityPromptError(const QString& prompt);

// A labelled text field with a leading icon, a counter and the message of
// its last failed check under it.
class CapabilityTextField : public QWidget {
    Q_OBJECT
public:
    struct Params {
        TextController* controller = nullptr; // stays with the caller
        QString label {};
        QString hint {};
        int icon = 0;
        int maxLength = 100;
        int minLines = 1;
        int maxLines = 1;
        bool monospace = false;
        std::function<QString(const QString&)> validator {};
    };

    explicit CapabilityTextField(Params params, QWidget* parent = nullptr);

    // Shows or clears the message; whether the text passed.
    bool validate();
    QString errorText() const;
    QString text() const;
    AppTextField* input() const { return input_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void restyle();

    Params params_;
    SvgIcon* icon_ = nullptr;
    GeneralText* label_ = nullptr;
    AppTextField* input_ = nullptr;
    GeneralText* error_ = nullptr;
};

// A card whose whole header row (icon, title, subtitle, chevron) toggles its
// content open and shut over 300 ms; it starts shut.
class CapabilityFormSection : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kToggleMs = 300;

    CapabilityFormSection(QString title, QString subtitle, int icon, QWidget* content, QWidget* parent = nullptr);
    ~CapabilityFormSection() override;

    bool isOpen() const { return open_; }
    void toggle();
    TapArea* header() const { return header_; }
    // 0 shut, 1 open.
    double openness() const;
    QWidget* content() const { return content_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyOpenness();

    QWidget* content_ = nullptr;
    QWidget* clip_ = nullptr;
    TapArea* header_ = nullptr;
    SvgIcon* chevron_ = nullptr;
    bool open_ = false;
    std::unique_ptr<ClockAnimation> animation_;
};

class CapabilityForm : public QWidget {
    Q_OBJECT
public:
    struct Params {
        TextController* nameController = nullptr; // the three stay with the dialog
        TextController* descriptionController = nullptr;
        TextController* promptController = nullptr;
        QString category {};
        std::optional<CapabilityStatus> status {};
        QStringList categories {};
        std::function<void(const QString&)> onCategoryChanged {};
        std::function<void(CapabilityStatus)> onStatusChanged {};
        bool isEditMode = false;
    };

    explicit CapabilityForm(Params params, QWidget* parent = nullptr);

    // Runs every field's check (each shows its message); whether all passed.
    bool validate();

    CapabilityTextField* nameField() const { return name_; }
    CapabilityTextField* descriptionField() const { return description_; }
    CapabilityTextField* promptField() const { return prompt_; }
    // Null outside the edit dialog.
    CapabilityEnabledSwitch* statusSwitch() const { return statusSwitch_; }
    CapabilityFormSection* otherSection() const { return section_; }
    // The category field of the section.
    QWidget* categoryField() const { return category_; }
    // As a choice in the category list.
    void chooseCategory(const QString& category);

private:
    QWidget* buildBasics();
    QWidget* buildCategory();
    Params params_;
    CapabilityTextField* name_ = nullptr;
    CapabilityTextField* description_ = nullptr;
    CapabilityTextField* prompt_ = nullptr;
    CapabilityEnabledSwitch* statusSwitch_ = nullptr;
    CapabilityFormSection* section_ = nullptr;
    QWidget* category_ = nullptr;
};

} // namespace mofan
