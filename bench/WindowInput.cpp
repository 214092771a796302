#include "WindowInput.h"

#include <dlfcn.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QtTest/qtestmouse.h>
#include <QtTest/qtestspontaneevent.h>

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

// The platform's time of an input, in ms: one clock for every window's input, so that two
// clicks are a double click only when a user's would be.
int inputTime() {
    static QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return int(clock.elapsed());
}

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
    mouse(QEvent::MouseMove, Qt::NoButton, at);
}

void WindowInput::mouse(QEvent::Type type, Qt::MouseButton button, QPoint at) {
    // Handed to Qt as the platform hands it, in the next turn, so that it is made then: mouse
    // events posted together shared their point, and a drag's press came where it moved to.
    QMetaObject::invokeMethod(
        m_window,
        [window = m_window, type, button, at, global = global(at), buttons = m_buttons] {
            if (window) {
                qt_handleMouseEvent(window, at, global, buttons, button, type, Qt::NoModifier,
                                    inputTime());
            }
        },
        Qt::QueuedConnection);
}

void WindowInput::button(int number, bool press, QPoint at) {
    if (m_display) {
        xCalls().fakeButton(m_display, unsigned(number), press ? 1 : 0, 0);
        xCalls().flush(m_display);
        return;
    }
    if (number == kWheelUp || number == kWheelDown) {
        if (press) {
            // Qt passes a wheel event up from the widget under the pointer to one that scrolls
            // only when it came from the platform, as a spontaneous one, which a posted event
            // never is: a notch over a card of a scrolled page stopped at the card.
            QMetaObject::invokeMethod(
                m_window,
                [window = m_window, at, global = global(at), down = number == kWheelDown,
                 buttons = m_buttons] {
                    if (!window) {
                        return;
                    }
                    QWheelEvent notch(at, global, QPoint(), QPoint(0, down ? -120 : 120),
                                      buttons, Qt::NoModifier, Qt::NoScrollPhase, false);
                    notch.setTimestamp(ulong(inputTime()));
                    QSpontaneKeyEvent::setSpontaneous(&notch);
                    QCoreApplication::instance()->notify(window, &notch);
                },
                Qt::QueuedConnection);
        }
        return;
    }
    m_buttons.setFlag(Qt::LeftButton, press);
    mouse(press ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease, Qt::LeftButton, at);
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
