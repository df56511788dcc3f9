#pragma once
// What the parts of the application add to the main frame. The frame calls
// each with itself, once it has the profile (the sidebar's items each time
// the sidebar is built anew).
#include "core/user/user_info.h"
#include "records/ref.h"

#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace mofan {

class MainFrame;

struct MainFrameExtensions {
    // Frame-wide state holders, provided with frame.holders() before anything
    // of the frame is built; each made on first read.
    std::vector<std::function<void(MainFrame& frame, const Ref<UserInfo>& profile)>> holders;
    // Items of the header, left of the user area, left to right (the
    // notification button).
    std::vector<std::function<QWidget*(MainFrame& frame)>> headerItems;
    // The delete button of the creation tools ("/creationII").
    std::function<void(MainFrame& frame)> deleteSelected;
    // The sidebar's control above the navigation list (new documents).
    std::function<QWidget*(MainFrame& frame)> newDocumentPanel;
    // Run before the sidebar opens an entry's route (the hot topics reload
    // before "/my").
    struct BeforeOpen {
        QString route;
        std::function<void(MainFrame& frame)> run;
    };
    std::vector<BeforeOpen> beforeOpen;
    // The user menu's "系统设置": opens the settings over `context`.
    std::function<void(QWidget* context, const Ref<UserInfo>& profile)> openSettings;
    // Layers over the whole frame, back to front (the task runner's).
    std::vector<std::function<QWidget*(MainFrame& frame)>> overlays;
};

} // namespace mofan
