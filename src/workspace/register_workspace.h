#pragma once
// The workspace's part of every run: the document service and the view list
// (one per frame, for the workspace the profile has open), the creation
// tools' delete of the selected document, the sidebar's new-document control
// and the article sync every 5 s.
namespace mofan {

class AppComposition;

void registerWorkspace(AppComposition& app);

} // namespace mofan
