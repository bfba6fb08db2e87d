#pragma once
// The ways the program reaches outside its window: opening a web address through the shell,
// and showing a message box or a question with buttons of its own. Tests put their own
// functions in place, so they can see the address or the message without a browser starting
// or a box waiting for a click; the dialogs that ask something do the same with CReplaceable.

#include <windows.h>

#include <span>
#include <string_view>
#include <utility>

// A function that tests put their own in place of, so that a question is answered without a
// window waiting for a click: calls go to the real function until a test replaces it. One at
// namespace scope per seam, behind the seam's own function and setter:
//
//   CReplaceable<MessageBoxHandler> g_messageBox{&SystemMessageBox};
//   int ShowMessageBox(...) { return g_messageBox(owner, text, caption, type); }
//   MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) noexcept {
//       return g_messageBox.Replace(handler);
//   }
template <typename Function>
class CReplaceable;

template <typename Result, typename... Args>
class CReplaceable<Result (*)(Args...)> {
public:
    using Function = Result (*)(Args...);

    constexpr explicit CReplaceable(Function real) noexcept : m_real(real), m_current(real) {}

    Result operator()(Args... args) const { return m_current(std::forward<Args>(args)...); }

    // Returns the function it replaces; nullptr puts the real one back.
    Function Replace(Function replacement) noexcept {
        return std::exchange(m_current, replacement ? replacement : m_real);
    }

private:
    Function m_real;
    Function m_current;
};

using OpenUrlHandler = void (*)(std::string_view url);
using MessageBoxHandler = int (*)(HWND owner, std::string_view text, std::string_view caption,
                                  UINT type);

// A button of a question whose answers Yes and No cannot say (AskChoice).
struct ChoiceButton {
    int id;
    std::wstring_view label;  // with '&' before its access key
};
enum class ChoiceIcon { Information, Warning };
using ChoiceHandler = int (*)(HWND owner, std::string_view caption, ChoiceIcon icon,
                              std::string_view instruction, std::string_view text,
                              std::span<const ChoiceButton> buttons, int defaultButton);

// Asks the shell to open url with the "open" verb; the outcome is not examined.
void OpenUrl(std::string_view url);
int ShowMessageBox(HWND owner, std::string_view text, std::string_view caption, UINT type);
// A question with buttons of its own, the instruction above the text: the id of the button
// pressed, or IDCANCEL when the question is closed with Escape or its close box.
int AskChoice(HWND owner, std::string_view caption, ChoiceIcon icon, std::string_view instruction,
              std::string_view text, std::span<const ChoiceButton> buttons, int defaultButton);

// Return the handler they replace; nullptr restores the real one.
OpenUrlHandler SetOpenUrlHandler(OpenUrlHandler handler) noexcept;
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) noexcept;
ChoiceHandler SetChoiceHandler(ChoiceHandler handler) noexcept;
