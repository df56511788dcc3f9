#pragma once
// A hand on an X server for the close measurement of the start-up
// comparison: finds the window a process shows, clicks at a point of it and
// types plain ASCII text into it, with events sent to that window.
#include <memory>
#include <optional>
#include <string>

class X11Input {
public:
    struct Geometry {
        int width = 0;
        int height = 0;
    };

    // Null when no X server answers at $DISPLAY.
    static std::unique_ptr<X11Input> open();
    ~X11Input();
    X11Input(const X11Input&) = delete;
    X11Input& operator=(const X11Input&) = delete;

    // The shown top-level window of the process; 0 when it shows none.
    unsigned long windowOf(int pid);
    bool isShown(unsigned long window);
    std::optional<Geometry> geometry(unsigned long window);
    // The pointer moves to the point (in the window's coordinates), presses
    // and releases the left button.
    void click(unsigned long window, int x, int y);
    // Lower-case letters, digits and spaces.
    void type(unsigned long window, const std::string& text);

private:
    struct State;
    explicit X11Input(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};
