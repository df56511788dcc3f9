#pragma once
// The document area of the creation page, given the appearance state (which
// panels are open). The editor and the publish forms come with publishing;
// for now it is empty.
#include "shell/appearance/appearance_settings_state.h"

#include <QWidget>

namespace mofan {

class CreationDocumentArea : public QWidget {
    Q_OBJECT
public:
    explicit CreationDocumentArea(AppearanceSettingsState appearance, QWidget* parent = nullptr)
        : QWidget(parent), appearance_(std::move(appearance))
    {
    }
    const AppearanceSettingsState& appearance() const { return appearance_; }

private:
    AppearanceSettingsState appearance_;
};

} // namespace mofan
