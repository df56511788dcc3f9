#pragma once
// A widget that provides a theme to everything below it (the root view does).
class QWidget;

namespace mofan {

struct AppTheme;

class ThemeHost {
public:
    virtual ~ThemeHost() = default;
    virtual const AppTheme& hostedTheme() const = 0;
};

} // namespace mofan
