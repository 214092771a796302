#include "WindowInput.h"

#include <dlfcn.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

namespace vantora::bench {

namespace {

// The few calls of Xlib and its XTest extension the input needs, found at run time, so that
// building the benchmarks needs neither's headers; absent where the libraries are not installed.
struct XCalls {
    void* (*openDisplay)(const char*) = nullptr;
    int (*closeDisplay)(void*) = nullptr;
    int (*flush)(void*) = nullptr;
    unsigned char (*keysymToKeycode)(void*, unsigned long) = nullptr;
    int (*fakeMotion)(void*, int, int, int, unsigned long) = nullptr;
    int (*fakeButton)(void*, unsigned int, int, unsigned long) = nullptr;
    int (*fakeKey)(void*, unsigned int, int, unsigned long) = nullptr;

    bool complete() const {
        return openDisplay && closeDisplay && flush && keysymToKeycode && fakeMotion &&
               fakeButton && fakeKey;
    }
};

const XCalls& xCalls() {
    static const XCalls calls = [] {
        XCalls found;
        void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_GLOBAL);
        void* xtest = dlopen("libXtst.so.6", RTLD_NOW);
        if (!xlib || !xtest) {
            return found;
        }
        found.openDisplay = reinterpret_cast<decltype(found.openDisplay)>(dlsym(xlib, "XOpenDisplay"));
        found.closeDisplay =
            reinterpret_cast<decltype(found.closeDisplay)>(dlsym(xlib, "XCloseDisplay"));
        found.flush = reinterpret_cast<decltype(found.flush)>(dlsym(xlib, "XFlush"));
        found.keysymToKeycode =
            reinterpret_cast<decltype(found.keysymToKeycode)>(dlsym(xlib, "XKeysymToKeycode"));
        found.fakeMotion =
            reinterpret_cast<decltype(found.fakeMotion)>(dlsym(xtest, "XTestFakeMotionEvent"));
        found.fakeButton =
            reinterpret_cast<decltype(found.fakeButton)>(dlsym(xtest, "XTestFakeButtonEvent"));
        found.fakeKey = reinterpret_cast<decltype(found.fakeKey)>(dlsym(xtest, "XTestFakeKeyEvent"));
        return found;
    }();
    return calls;
}

// X's wheel buttons and its left button.
constexpr int kLeft = 1;
constexpr int kWheelUp = 4;
constexpr int kWheelDown = 5;
constexpr unsigned long kShiftL = 0xffe1;

} // namespace

WindowInput::WindowInput(QWindow* window) : m_window(window) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        m_why = QStringLiteral("the window is not on an X server");
        return;
    }
    if (!xCalls().complete()) {
        m_why = QStringLiteral("libX11 or libXtst could not be loaded");
        return;
    }
    m_display = xCalls().openDisplay(nullptr);
    if (!m_display) {
        m_why = QStringLiteral("the X display could not be opened");
        return;
    }
    // The connection asks the server for its key map at the first key looked up: asked here,
    // that round trip is not counted in the first key typed, which measures the program.
    xCalls().keysymToKeycode(m_display, kShiftL);
}

WindowInput::~WindowInput() {
    if (m_display) {
        xCalls().closeDisplay(m_display);
    }
}

QPoint WindowInput::global(QPoint at) const {
    return m_window ? m_window->mapToGlobal(at) : at;
}

void WindowInput::post(QEvent* event) {
    if (m_window) {
        QCoreApplication::postEvent(m_window, event);
    } else {
        delete event;
    }
}

void WindowInput::move(QPoint at) {
    m_mouse = at;
    if (m_display) {
        const QPoint point = global(at);
        xCalls().fakeMotion(m_display, -1, point.x(), point.y(), 0);
        xCalls().flush(m_display);
        return;
    }
    post(new QMouseEvent(QEvent::MouseMove, at, at, global(at), Qt::NoButton, m_buttons,
                         Qt::NoModifier));
}

void WindowInput::button(int number, bool press, QPoint at) {
    if (m_display) {
        xCalls().fakeButton(m_display, unsigned(number), press ? 1 : 0, 0);
        xCalls().flush(m_display);
        return;
    }
    if (number == kWheelUp || number == kWheelDown) {
        if (press) {
            post(new QWheelEvent(at, global(at), QPoint(),
                                 QPoint(0, number == kWheelDown ? -120 : 120), m_buttons,
                                 Qt::NoModifier, Qt::NoScrollPhase, false));
        }
        return;
    }
    m_buttons.setFlag(Qt::LeftButton, press);
    post(new QMouseEvent(press ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease, at, at,
                         global(at), Qt::LeftButton, m_buttons, Qt::NoModifier));
}

void WindowInput::wheel(QPoint at, bool down) {
    if (at != m_mouse) {
        move(at);
    }
    button(down ? kWheelDown : kWheelUp, true, at);
    button(down ? kWheelDown : kWheelUp, false, at);
}

void WindowInput::click(QPoint at) {
    move(at);
    button(kLeft, true, at);
    button(kLeft, false, at);
}

void WindowInput::drag(QPoint from, QPoint to) {
    move(from);
    button(kLeft, true, from);
    // Through a point between, as a hand moves, so that the press becomes a drag.
    move((from + to) / 2);
    move(to);
    button(kLeft, false, to);
}

void WindowInput::type(QChar character) {
    const bool upper = character.isUpper();
    if (m_display) {
        // Printable Latin-1 characters are their own key symbols.
        const unsigned long symbol = character.toLower().unicode();
        const unsigned code = xCalls().keysymToKeycode(m_display, symbol);
        const unsigned shift = xCalls().keysymToKeycode(m_display, kShiftL);
        if (upper) {
            xCalls().fakeKey(m_display, shift, 1, 0);
        }
        xCalls().fakeKey(m_display, code, 1, 0);
        xCalls().fakeKey(m_display, code, 0, 0);
        if (upper) {
            xCalls().fakeKey(m_display, shift, 0, 0);
        }
        xCalls().flush(m_display);
        return;
    }
    const Qt::KeyboardModifiers modifiers = upper ? Qt::ShiftModifier : Qt::NoModifier;
    const int key = character == u' ' ? int(Qt::Key_Space) : int(character.toUpper().unicode());
    post(new QKeyEvent(QEvent::KeyPress, key, modifiers, QString(character)));
    post(new QKeyEvent(QEvent::KeyRelease, key, modifiers, QString(character)));
}

} // namespace vantora::bench
