#pragma once
// One animation of rlottie's C interface, the library opened when the first
// animation loads rather than linked (a start would load and relocate it and
// its dependencies before the first window, which shows none).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

struct Lottie_Animation_S;

namespace mofan {

class LottieAnimation {
public:
    // The animation of a Lottie JSON text; null when it is none or the
    // library cannot be opened. `key` names the text in the library's cache.
    static std::unique_ptr<LottieAnimation> loadFromData(const std::string& data, const std::string& key);

    ~LottieAnimation();
    LottieAnimation(const LottieAnimation&) = delete;
    LottieAnimation& operator=(const LottieAnimation&) = delete;

    std::size_t totalFrame() const;
    double frameRate() const;
    void size(std::size_t& width, std::size_t& height) const;
    // Renders the frame into premultiplied ARGB32 pixels, scaled to fit.
    void renderSync(std::size_t frame, std::uint32_t* pixels, std::size_t width, std::size_t height,
                    std::size_t bytesPerLine);

private:
    explicit LottieAnimation(Lottie_Animation_S* animation) : animation_(animation) {}

    Lottie_Animation_S* animation_;
};

} // namespace mofan
