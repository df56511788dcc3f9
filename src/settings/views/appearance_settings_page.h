#pragma once
// The appearance page: the theme mode, chosen from light, dark and follow the
// system, and reset to follow the system. It shows and changes the
// application-wide appearance settings.
#include "records/broadcast.h"
#include "shell/appearance/appearance_enums.h"

#include <QWidget>

#include <memory>

class QVBoxLayout;

namespace mofan {

class AppearanceSettingsCubit;
class SettingsDropdownButton;
class SettingsRow;

class AppearanceSettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit AppearanceSettingsPage(std::shared_ptr<AppearanceSettingsCubit> appearance, QWidget* parent = nullptr);

    // The translation key of a mode's label.
    static const char* modeLabelKey(ThemeMode mode);

    SettingsRow* row() const { return row_; }
    SettingsDropdownButton* dropdown() const { return dropdown_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    QWidget* buildOptions(std::function<void()> close);

    std::shared_ptr<AppearanceSettingsCubit> appearance_;
    Subscription subscription_;
    QVBoxLayout* column_ = nullptr;
    SettingsRow* row_ = nullptr;
    SettingsDropdownButton* dropdown_ = nullptr;
};

} // namespace mofan
