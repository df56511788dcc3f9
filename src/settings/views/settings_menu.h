#pragma once
// The settings dialog's list of pages: appearance, files, user, upgrades,
// notifications and shortcuts, each an icon and its label; the entry of the page shown is highlighted and
// a tap chooses its page.
#include "settings/models/settings_page.h"

#include <QWidget>

#include <functional>
#include <vector>

namespace mofan {

class GeneralText;
class SvgIcon;

class SettingsMenu : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 200;

    SettingsMenu(SettingsPage current, std::function<void(SettingsPage)> onSelect, QWidget* parent = nullptr);

    void setCurrent(SettingsPage page);
    SettingsPage current() const { return current_; }
    // The entries in order, as the user sees them.
    QList<SettingsPage> pages() const;
    // The entry's button, or null when the menu has none for the page.
    QWidget* entry(SettingsPage page) const;
    QString label(SettingsPage page) const;
    bool isHighlighted(SettingsPage page) const;

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Entry {
        SettingsPage page;
        QWidget* button;
        SvgIcon* icon;
        GeneralText* label;
    };
    void applyTheme();
    const Entry* find(SettingsPage page) const;

    SettingsPage current_;
    std::vector<Entry> entries_;
};

} // namespace mofan
