#pragma once
// Message tables: each window class lists the messages it handles next to its definition,
//
//   std::span<const MessageEntry<CMainDialog>> CMainDialog::MessageMap() {
//       static constexpr MessageEntry<CMainDialog> kMap[] = {
//           OnMessage<WM_PAINT, &CMainDialog::OnPaint>(),
//           OnCommand<IDC_GENERATE, &CMainDialog::OnGenerate>(),
//       };
//       return kMap;
//   }
//
// and CMessageMapped<Derived, Base> searches that table before the base class's. Each kind of
// message has a cracker that unpacks WPARAM and LPARAM into the handler's parameters, so a
// handler with the wrong signature does not compile.

#include <windows.h>
#include <shellapi.h>

#include <span>

// Messages a parent reflects back to the child control they concern. WM_CTLCOLOR* arrive
// as one message, as the old single WM_CTLCOLOR did, with the CTLCOLOR_* kind in lParam.
inline constexpr UINT WM_REFLECT_BASE = WM_USER + 0x1C00;
inline constexpr UINT WM_REFLECT_CTLCOLOR = WM_REFLECT_BASE + 0x0019;

template <typename Window>
struct MessageEntry {
    UINT message;
    UINT id;  // WM_COMMAND: the command; WM_TIMER: the timer; otherwise unused
    LRESULT (*call)(Window&, WPARAM, LPARAM);
    // WM_COMMAND: the control's notification; a click, a menu item and our own commands are 0.
    UINT code = BN_CLICKED;
    UINT lastId = 0;  // WM_COMMAND: the last of a range of commands that starts at id

    constexpr bool Matches(UINT msg, WPARAM wParam) const noexcept {
        if (msg != message) return false;
        if (msg == WM_COMMAND)
            return LOWORD(wParam) >= id && LOWORD(wParam) <= (lastId > id ? lastId : id) &&
                   HIWORD(wParam) == code;
        if (msg == WM_TIMER) return wParam == id;
        return true;
    }
};

namespace message_map_detail {

// Mouse positions are signed: on a second monitor left of the first they are negative.
inline POINT PointFrom(LPARAM lParam) noexcept {
    return {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

template <typename Method>
struct ClassOfMethod;
template <typename R, typename C, typename... A>
struct ClassOfMethod<R (C::*)(A...)> {
    using type = C;
};

template <UINT Msg>
struct Crack;

template <>
struct Crack<WM_PAINT> {
    template <typename T>
    static LRESULT Call(T& w, void (T::*f)(), WPARAM, LPARAM) {
        (w.*f)();
        return 0;
    }
};

template <>
struct Crack<WM_QUERYDRAGICON> {
    template <typename T>
    static LRESULT Call(T& w, HICON (T::*f)(), WPARAM, LPARAM) {
        return reinterpret_cast<LRESULT>((w.*f)());
    }
};

template <>
struct Crack<WM_SYSCOMMAND> {
    template <typename T>
    static LRESULT Call(T& w, void (T::*f)(UINT, LPARAM), WPARAM wParam, LPARAM lParam) {
        (w.*f)(static_cast<UINT>(wParam), lParam);
        return 0;
    }
};

template <>
struct Crack<WM_SETCURSOR> {
    template <typename T>
    static LRESULT Call(T& w, BOOL (T::*f)(HWND, UINT, UINT), WPARAM wParam, LPARAM lParam) {
        return (w.*f)(reinterpret_cast<HWND>(wParam), LOWORD(lParam), HIWORD(lParam));
    }
};

template <>
struct Crack<WM_LBUTTONDOWN> {
    template <typename T>
    static LRESULT Call(T& w, void (T::*f)(UINT, POINT), WPARAM wParam, LPARAM lParam) {
        (w.*f)(static_cast<UINT>(wParam), PointFrom(lParam));
        return 0;
    }
};

template <>
struct Crack<WM_NCHITTEST> {
    template <typename T>
    static LRESULT Call(T& w, LRESULT (T::*f)(POINT), WPARAM, LPARAM lParam) {
        return (w.*f)(PointFrom(lParam));
    }
};

template <>
struct Crack<WM_REFLECT_CTLCOLOR> {
    template <typename T>
    static LRESULT Call(T& w, HBRUSH (T::*f)(HDC, UINT), WPARAM wParam, LPARAM lParam) {
        return reinterpret_cast<LRESULT>(
            (w.*f)(reinterpret_cast<HDC>(wParam), static_cast<UINT>(lParam)));
    }
};

// Keys: the virtual key or the character, and the repeat count and flags as they come.
template <>
struct Crack<WM_KEYDOWN> {
    template <typename T>
    static LRESULT Call(T& w, void (T::*f)(UINT, UINT, UINT), WPARAM wParam, LPARAM lParam) {
        (w.*f)(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
        return 0;
    }
};

template <>
struct Crack<WM_CHAR> : Crack<WM_KEYDOWN> {};

// The key asked about and the message it comes in (nullptr when the dialog manager asks in
// general); returns the DLGC_ flags.
template <>
struct Crack<WM_GETDLGCODE> {
    template <typename T>
    static LRESULT Call(T& w, UINT (T::*f)(UINT, const MSG*), WPARAM wParam, LPARAM lParam) {
        return (w.*f)(static_cast<UINT>(wParam), reinterpret_cast<const MSG*>(lParam));
    }
};

template <>
struct Crack<WM_DROPFILES> {
    template <typename T>
    static LRESULT Call(T& w, void (T::*f)(HDROP), WPARAM wParam, LPARAM) {
        (w.*f)(reinterpret_cast<HDROP>(wParam));
        return 0;
    }
};

// (-1, -1) when the menu was asked for from the keyboard.
template <>
struct Crack<WM_CONTEXTMENU> {
    template <typename T>
    static LRESULT Call(T& w, void (T::*f)(HWND, POINT), WPARAM wParam, LPARAM lParam) {
        (w.*f)(reinterpret_cast<HWND>(wParam), PointFrom(lParam));
        return 0;
    }
};

// The window frame: its end, its size and scale, and the end of the user's session.
template <>
struct Crack<WM_DESTROY> {
    template <typename T>
    static LRESULT Call(T& w, void (T::*f)(), WPARAM, LPARAM) {
        (w.*f)();
        return 0;
    }
};

template <>
struct Crack<WM_SIZE> {
    template <typename T>
    static LRESULT Call(T& w, void (T::*f)(UINT, int, int), WPARAM wParam, LPARAM lParam) {
        (w.*f)(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
        return 0;
    }
};

template <>
struct Crack<WM_GETMINMAXINFO> {
    template <typename T>
    static LRESULT Call(T& w, void (T::*f)(MINMAXINFO*), WPARAM, LPARAM lParam) {
        (w.*f)(reinterpret_cast<MINMAXINFO*>(lParam));
        return 0;
    }
};

template <>
struct Crack<WM_DPICHANGED> {
    template <typename T>
    static LRESULT Call(T& w, void (T::*f)(UINT, const RECT*), WPARAM wParam, LPARAM lParam) {
        (w.*f)(LOWORD(wParam), reinterpret_cast<const RECT*>(lParam));
        return 0;
    }
};

template <>
struct Crack<WM_QUERYENDSESSION> {
    template <typename T>
    static LRESULT Call(T& w, BOOL (T::*f)(), WPARAM, LPARAM) {
        return (w.*f)();
    }
};

template <>
struct Crack<WM_ENDSESSION> {
    template <typename T>
    static LRESULT Call(T& w, void (T::*f)(bool), WPARAM wParam, LPARAM) {
        (w.*f)(wParam != FALSE);
        return 0;
    }
};

template <>
struct Crack<WM_WINDOWPOSCHANGED> {
    template <typename T>
    static LRESULT Call(T& w, void (T::*f)(const WINDOWPOS*), WPARAM, LPARAM lParam) {
        (w.*f)(reinterpret_cast<const WINDOWPOS*>(lParam));
        return 0;
    }
};

// A common control's notification; what the handler returns is the notification's answer.
template <>
struct Crack<WM_NOTIFY> {
    template <typename T>
    static LRESULT Call(T& w, LRESULT (T::*f)(const NMHDR*), WPARAM, LPARAM lParam) {
        return (w.*f)(reinterpret_cast<const NMHDR*>(lParam));
    }
};

}  // namespace message_map_detail

template <auto Method>
using ClassOf = typename message_map_detail::ClassOfMethod<decltype(Method)>::type;

// Window names the class whose table this is, when Method is a handler it inherits:
//   OnMessage<WM_SETCURSOR, &CBannerLink::OnSetCursor, CBannerLink>()
template <UINT Msg, auto Method, typename Window = ClassOf<Method>>
constexpr MessageEntry<Window> OnMessage() {
    return {Msg, 0, [](Window& w, WPARAM wParam, LPARAM lParam) -> LRESULT {
                return message_map_detail::Crack<Msg>::Call(static_cast<ClassOf<Method>&>(w),
                                                            Method, wParam, lParam);
            }};
}

// A button click (or Enter/Escape for IDOK/IDCANCEL) with the given command id.
template <UINT Id, auto Method>
constexpr MessageEntry<ClassOf<Method>> OnCommand() {
    return {WM_COMMAND, Id, [](ClassOf<Method>& w, WPARAM, LPARAM) -> LRESULT {
                (w.*Method)();
                return 0;
            }};
}

// Commands First to Last, one a row of a table (menu items made from it); the handler is
// given the command's id: void OnRow(UINT id).
template <UINT First, UINT Last, auto Method>
constexpr MessageEntry<ClassOf<Method>> OnCommandRange() {
    static_assert(First <= Last);
    return {WM_COMMAND, First,
            [](ClassOf<Method>& w, WPARAM wParam, LPARAM) -> LRESULT {
                (w.*Method)(LOWORD(wParam));
                return 0;
            },
            BN_CLICKED, Last};
}

// A control's notification other than a click: OnControlNotify<IDC_LIST1, EN_CHANGE, &C::OnEdited>().
template <UINT Id, UINT Code, auto Method>
constexpr MessageEntry<ClassOf<Method>> OnControlNotify() {
    return {WM_COMMAND, Id,
            [](ClassOf<Method>& w, WPARAM, LPARAM) -> LRESULT {
                (w.*Method)();
                return 0;
            },
            Code};
}

// The timer with the given id (SetTimer on this window, without a timer procedure).
template <UINT_PTR Id, auto Method>
constexpr MessageEntry<ClassOf<Method>> OnTimer() {
    static_assert(Id <= 0xFFFFFFFFu, "a table's timer ids fit in a UINT");
    return {WM_TIMER, static_cast<UINT>(Id), [](ClassOf<Method>& w, WPARAM, LPARAM) -> LRESULT {
                (w.*Method)();
                return 0;
            }};
}

// The parent's colour request for this control, reflected back to it.
template <auto Method>
constexpr MessageEntry<ClassOf<Method>> OnCtlColorReflect() {
    return OnMessage<WM_REFLECT_CTLCOLOR, Method>();
}

// Puts Derived's MessageMap() in front of Base's message handling.
template <typename Derived, typename Base>
class CMessageMapped : public Base {
public:
    using Base::Base;

protected:
    bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
        for (const MessageEntry<Derived>& entry : Derived::MessageMap()) {
            if (entry.Matches(message, wParam)) {
                result = entry.call(static_cast<Derived&>(*this), wParam, lParam);
                return true;
            }
        }
        return Base::OnWndMsg(message, wParam, lParam, result);
    }
};
