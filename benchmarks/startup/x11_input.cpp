/*
 * Picks a process's window out of the root's children by its pid property, then drives it with
 * pointer and key events made up here and sent over the same connection. A caller opens the
 * connection, looks up the window id and hands that id to the clicking and typing calls. The
 * Display and the pid atom in State serve them all, and both are set before an object exists. A
 * window may vanish at any moment, so the lookups answer with zero, false or an empty optional.
 */
#include "x11_input.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <chrono>
#include <thread>

namespace {

// A window that went away between two requests is no error here.
int ignoreXError(Display*, XErrorEvent*)
{
    // Xlib ignores the returned value. What counts is that a handler is set, since the default one
    // ends the process.
    return 0;
}

// Room between two keys, as a quick typist leaves.
constexpr auto kKeyGap = std::chrono::milliseconds(8);

} // namespace

struct X11Input::State {
    Display* display = nullptr;
    Atom pidAtom = 0;

    void send(Window window, XEvent& event, long mask)
    {
        // With True, an event that no client selected on the window passes on to its ancestors.
        // The request only sits in Xlib's buffer until the flush, which must come before the
        // caller sleeps.
        XSendEvent(display, window, True, mask, &event);
        XFlush(display);
    }

    XEvent pointerEvent(Window window, int type, int x, int y, unsigned int state)
    {
        int rootX = 0;
        int rootY = 0;
        Window child = 0;
        XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &rootX, &rootY, &child);
        XEvent event{};
        event.type = type;
        // Motion and button events are separate structs with equally named fields, so a generic
        // lambda can fill either. The button number stays 0 here and is the caller's to set.
        auto fill = [&](auto& e) {
            e.display = display;
            e.window = window;
            e.root = DefaultRootWindow(display);
            e.subwindow = 0;
            e.time = CurrentTime;
            e.x = x;
            e.y = y;
            e.x_root = rootX;
            e.y_root = rootY;
            e.state = state;
            e.same_screen = True;
        };
        if (type == MotionNotify)
            fill(event.xmotion);
        else
            fill(event.xbutton);
        return event;
    }
};

std::unique_ptr<X11Input> X11Input::open()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return nullptr;
    XSetErrorHandler(&ignoreXError);
    auto state = std::make_unique<State>();
    state->display = display;
    state->pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    return std::unique_ptr<X11Input>(new X11Input(std::move(state)));
}

X11Input::X11Input(std::unique_ptr<State> state) : state_(std::move(state)) {}

X11Input::~X11Input()
{
    XCloseDisplay(state_->display);
}

unsigned long X11Input::windowOf(int pid)
{
    Display* d = state_->display;
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count))
        return 0;
    unsigned long found = 0;
    // Only direct children of the root are tried, from the bottom of the stacking order up, and
    // the first match ends the search.
    for (unsigned int i = 0; i < count && !found; ++i) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char* value = nullptr;
        if (XGetWindowProperty(d, children[i], state_->pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                               &after, &value) == Success
            && value) {
            // Xlib hands out format 32 items as longs, eight bytes each on 64-bit Linux, hence the
            // cast to unsigned long rather than to a 32-bit type.
            if (items == 1 && format == 32 && static_cast<int>(*reinterpret_cast<unsigned long*>(value)) == pid
                && isShown(children[i]))
                found = children[i];
            XFree(value);
        }
    }
    if (children)
        XFree(children);
    return found;
}

bool X11Input::isShown(unsigned long window)
{
    XWindowAttributes attributes{};
    // IsViewable asks for mapped ancestors too, so a mapped window inside an unmapped one counts
    // as not shown.
    return XGetWindowAttributes(state_->display, window, &attributes) && attributes.map_state == IsViewable;
}

std::optional<X11Input::Geometry> X11Input::geometry(unsigned long window)
{
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(state_->display, window, &attributes))
        return std::nullopt;
    return Geometry{attributes.width, attributes.height};
}

void X11Input::click(unsigned long window, int x, int y)
{
    XEvent move = state_->pointerEvent(window, MotionNotify, x, y, 0);
    state_->send(window, move, PointerMotionMask);
    XEvent press = state_->pointerEvent(window, ButtonPress, x, y, 0);
    press.xbutton.button = Button1;
    state_->send(window, press, ButtonPressMask);
    std::this_thread::sleep_for(kKeyGap);
    // The state field tells what was held just before the event: nothing at the press, the left
    // button at the release.
    XEvent release = state_->pointerEvent(window, ButtonRelease, x, y, Button1Mask);
    release.xbutton.button = Button1;
    state_->send(window, release, ButtonReleaseMask);
}

void X11Input::type(unsigned long window, const std::string& text)
{
    Display* d = state_->display;
    for (const char c : text) {
        // Latin-1 keysyms equal their character codes, so 'a' (0x61) is its own keysym. The
        // unsigned char step keeps bytes from 0x80 up from turning negative.
        const KeySym symbol = c == ' ' ? XK_space : static_cast<KeySym>(static_cast<unsigned char>(c));
        const KeyCode code = XKeysymToKeycode(d, symbol);
        if (!code)
            continue;
        for (const int type : {KeyPress, KeyRelease}) {
            // The zeroed state means no modifier is held, so a capital would arrive as the plain
            // key.
            XEvent event{};
            XKeyEvent& e = event.xkey;
            e.type = type;
            e.display = d;
            e.window = window;
            e.root = DefaultRootWindow(d);
            e.time = CurrentTime;
            e.keycode = code;
            e.same_screen = True;
            state_->send(window, event, type == KeyPress ? KeyPressMask : KeyReleaseMask);
        }
        std::this_thread::sleep_for(kKeyGap);
    }
}
