#pragma once
// Whether the action bar of a block is shown, and whether something (an
// open option menu) keeps it shown after the pointer has left the block.
#include <functional>

namespace mofan {

class BlockActionState {
public:
    // `hide(force)`: hides the bar; unless forced only when the pointer has
    // left the block.
    explicit BlockActionState(std::function<void(bool force)> hide) : hide_(std::move(hide)) {}

    bool isShown() const { return shown_; }
    void setShown(bool shown) { shown_ = shown; }
    bool keepsShown() const { return keepShown_; }
    // Letting go hides the bar when the pointer is no longer over its block.
    void setKeepShown(bool keep);
    // Hides the bar now.
    void hide();

private:
    std::function<void(bool force)> hide_;
    bool shown_ = false;
    bool keepShown_ = false;
};

} // namespace mofan
