/*
 * Wraps one rlottie animation handle, with each call going through a table of function pointers
 * filled when the first animation loads. loadFromData is the gate: it returns an object only when
 * both the library and the text gave something. The destructor and the other methods therefore use
 * the table and the handle without checking either.
 */
#include "platform/lottie/lottie_animation.h"

#include "core/libraries/first_use_library.h"

#include <rlottie_capi.h>

namespace mofan {

namespace {

// The shared object Debian's librlottie-dev links against.
constexpr const char* kRlottieSharedObject = "librlottie.so.0-1";

// Types come from the C header by decltype, which is not evaluated and so adds no link dependency.
struct RlottieLibrary {
    decltype(&::lottie_animation_from_data) fromData = nullptr;
    decltype(&::lottie_animation_destroy) destroy = nullptr;
    decltype(&::lottie_animation_get_totalframe) totalFrame = nullptr;
    decltype(&::lottie_animation_get_framerate) frameRate = nullptr;
    decltype(&::lottie_animation_get_size) size = nullptr;
    decltype(&::lottie_animation_render) render = nullptr;
};

// Null when the library cannot be opened; an animation exists only when it can.
const RlottieLibrary* rlottie()
{
    // Filled by the first call and kept for the rest of the run, null included, so a missing
    // library is looked for once.
    static const RlottieLibrary* const library =
        firstUseTable<RlottieLibrary>(kRlottieSharedObject, [](void* handle, RlottieLibrary& table) {
            // The chain stops at the first name that does not resolve and is true only when all
            // six do.
            return resolveFirstUse(handle, "lottie_animation_from_data", table.fromData)
                   && resolveFirstUse(handle, "lottie_animation_destroy", table.destroy)
                   && resolveFirstUse(handle, "lottie_animation_get_totalframe", table.totalFrame)
                   && resolveFirstUse(handle, "lottie_animation_get_framerate", table.frameRate)
                   && resolveFirstUse(handle, "lottie_animation_get_size", table.size)
                   && resolveFirstUse(handle, "lottie_animation_render", table.render);
        });
    return library;
}

} // namespace

std::unique_ptr<LottieAnimation> LottieAnimation::loadFromData(const std::string& data, const std::string& key)
{
    if (!rlottie())
        return nullptr;
    // No resource folder: images embedded in the text only, as before.
    Lottie_Animation_S* animation = rlottie()->fromData(data.c_str(), key.c_str(), "");
    if (!animation)
        return nullptr;
    // The constructor is private, so std::make_unique could not reach it; the new object owns the
    // handle from here.
    return std::unique_ptr<LottieAnimation>(new LottieAnimation(animation));
}

LottieAnimation::~LottieAnimation()
{
    rlottie()->destroy(animation_);
}

// A count, so valid frame numbers for renderSync run from 0 to one less.
std::size_t LottieAnimation::totalFrame() const
{
    return rlottie()->totalFrame(animation_);
}

double LottieAnimation::frameRate() const
{
    return rlottie()->frameRate(animation_);
}

void LottieAnimation::size(std::size_t& width, std::size_t& height) const
{
    rlottie()->size(animation_, &width, &height);
}

// The caller owns the buffer, which must hold height times bytesPerLine bytes; a width of 120
// needs at least 480 bytes per line. The pixels are complete on return.
void LottieAnimation::renderSync(std::size_t frame, std::uint32_t* pixels, std::size_t width, std::size_t height,
                                 std::size_t bytesPerLine)
{
    rlottie()->render(animation_, frame, pixels, width, height, bytesPerLine);
}

} // namespace mofan
