#pragma once
// Scrolling that the editor view offers to code working on the editor state.

namespace mofan {

class EditorScrollService {
public:
    virtual ~EditorScrollService() = default;
    // Brings the top-level block with this index into view.
    virtual void jumpTo(int topLevelIndex) = 0;
    // Scrolls to a vertical offset in pixels.
    virtual void scrollTo(double offset) = 0;
};

} // namespace mofan
