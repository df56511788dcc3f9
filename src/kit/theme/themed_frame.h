#pragma once
// A widget that hosts a theme for its children: it applies the theme's palette
// and style rules below itself and answers themeOf() for its descendants.
// Switching the theme repaints the whole tree in place.
#include <QWidget>

#include "kit/theme/app_theme.h"
#include "kit/theme/theme_host.h"

namespace mofan {

class ThemedFrame : public QWidget, public ThemeHost {
    Q_OBJECT
public:
    explicit ThemedFrame(QWidget* parent = nullptr);
    ~ThemedFrame() override;

    const AppTheme& hostedTheme() const override { return theme_; }
    const AppTheme& appTheme() const { return theme_; }
    void setAppTheme(const AppTheme& theme);

    // Makes this frame the host of widgets that have no host above them
    // (parentless popups, tool windows).
    void setApplicationHost(bool on);
    static ThemedFrame* applicationHost();

Q_SIGNALS:
    void themeChanged();

protected:
    void changeEvent(QEvent* event) override;

private:
    void apply();
    void applyToWindow();
    AppTheme theme_;
};

} // namespace mofan
