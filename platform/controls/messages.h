#pragma once
// Messages, window handles, virtual keys, shift states, mouse buttons and cursor numbers.
//
// A message is delivered to a handle (HWND). Every control owns one on demand; a component
// that is not a control can get one with AllocateHWnd (timers.h) to receive timer messages.
// Messages sent to a handle that no longer exists are dropped.
#include <cstdint>

namespace vek {

/// A message handle; 0 is no handle.
using HWND = uint32_t;

/// A message as the platform delivers it to TControl::WndProc.
struct TMessage {
  uint32_t Msg = 0;     ///< message number (WM_..., CM_... or the application's own)
  intptr_t WParam = 0;  ///< first parameter
  intptr_t LParam = 0;  ///< second parameter
  intptr_t Result = 0;  ///< answer of the handler
};

// Message numbers
constexpr uint32_t WM_NULL = 0x0000;
constexpr uint32_t WM_CLOSE = 0x0010;
constexpr uint32_t WM_TIMER = 0x0113;  ///< WParam: the timer's id
constexpr uint32_t WM_USER = 0x0400;   ///< first number free for applications
constexpr uint32_t CM_BASE = 0xB000;   ///< the platform's control messages
constexpr uint32_t CM_ENABLEDCHANGED = CM_BASE + 0x0C;
constexpr uint32_t CM_COLORCHANGED = CM_BASE + 0x0D;
constexpr uint32_t CM_FONTCHANGED = CM_BASE + 0x0E;
constexpr uint32_t CM_VISIBLECHANGED = CM_BASE + 0x0B;
constexpr uint32_t CM_PARENTFONTCHANGED = CM_BASE + 0x08;
constexpr uint32_t CM_PARENTCOLORCHANGED = CM_BASE + 0x09;
constexpr uint32_t CM_TEXTCHANGED = CM_BASE + 0x12;
constexpr uint32_t CM_MOUSEENTER = CM_BASE + 0x13;
constexpr uint32_t CM_MOUSELEAVE = CM_BASE + 0x14;
/// Sent by a grouped button to its siblings: WParam = group index, LParam = the sender
/// (a TControl* as intptr_t).
constexpr uint32_t CM_BUTTONPRESSED = CM_BASE + 0x18;
/// Posted by TForm::Release; the form frees itself when it arrives.
constexpr uint32_t CM_RELEASE = CM_BASE + 0x21;

/// Mouse buttons.
enum TMouseButton : uint8_t { mbLeft, mbRight, mbMiddle };

/// Keyboard and mouse state flags (a bit set, TShiftState).
enum TShiftStateFlag : uint16_t {
  ssShift = 1u << 0,
  ssAlt = 1u << 1,
  ssCtrl = 1u << 2,
  ssLeft = 1u << 3,    ///< left button held
  ssRight = 1u << 4,   ///< right button held
  ssMiddle = 1u << 5,  ///< middle button held
  ssDouble = 1u << 6,  ///< the press is the second of a double click
};
/// A bit set of TShiftStateFlag.
using TShiftState = uint16_t;

/// Cursor numbers of the screen's cursor table (TScreen). Negative numbers are the built-in
/// cursors; applications and packages register their own with positive numbers.
using TCursor = int32_t;
constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crUpArrow = -10;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crDrag = -12;
constexpr TCursor crNoDrop = -13;
constexpr TCursor crHSplit = -14;
constexpr TCursor crVSplit = -15;
constexpr TCursor crNo = -18;
constexpr TCursor crAppStart = -19;
constexpr TCursor crHandPoint = -21;
constexpr TCursor crSizeAll = -22;

// Virtual key codes
constexpr uint16_t VK_LBUTTON = 0x01;
constexpr uint16_t VK_RBUTTON = 0x02;
constexpr uint16_t VK_MBUTTON = 0x04;
constexpr uint16_t VK_BACK = 0x08;
constexpr uint16_t VK_TAB = 0x09;
constexpr uint16_t VK_RETURN = 0x0D;
constexpr uint16_t VK_SHIFT = 0x10;
constexpr uint16_t VK_CONTROL = 0x11;
constexpr uint16_t VK_MENU = 0x12;  ///< Alt
constexpr uint16_t VK_PAUSE = 0x13;
constexpr uint16_t VK_CAPITAL = 0x14;
constexpr uint16_t VK_ESCAPE = 0x1B;
constexpr uint16_t VK_SPACE = 0x20;
constexpr uint16_t VK_PRIOR = 0x21;  ///< Page Up
constexpr uint16_t VK_NEXT = 0x22;   ///< Page Down
constexpr uint16_t VK_END = 0x23;
constexpr uint16_t VK_HOME = 0x24;
constexpr uint16_t VK_LEFT = 0x25;
constexpr uint16_t VK_UP = 0x26;
constexpr uint16_t VK_RIGHT = 0x27;
constexpr uint16_t VK_DOWN = 0x28;
constexpr uint16_t VK_INSERT = 0x2D;
constexpr uint16_t VK_DELETE = 0x2E;
// '0'..'9' and 'A'..'Z' are their ASCII codes.
constexpr uint16_t VK_NUMPAD0 = 0x60;  ///< VK_NUMPAD0 + n is keypad digit n
constexpr uint16_t VK_MULTIPLY = 0x6A;
constexpr uint16_t VK_ADD = 0x6B;
constexpr uint16_t VK_SEPARATOR = 0x6C;
constexpr uint16_t VK_SUBTRACT = 0x6D;
constexpr uint16_t VK_DECIMAL = 0x6E;
constexpr uint16_t VK_DIVIDE = 0x6F;
constexpr uint16_t VK_F1 = 0x70;
constexpr uint16_t VK_F2 = 0x71;
constexpr uint16_t VK_F3 = 0x72;
constexpr uint16_t VK_F4 = 0x73;
constexpr uint16_t VK_F5 = 0x74;
constexpr uint16_t VK_F6 = 0x75;
constexpr uint16_t VK_F7 = 0x76;
constexpr uint16_t VK_F8 = 0x77;
constexpr uint16_t VK_F9 = 0x78;
constexpr uint16_t VK_F10 = 0x79;
constexpr uint16_t VK_F11 = 0x7A;
constexpr uint16_t VK_F12 = 0x7B;
constexpr uint16_t VK_OEM_1 = 0xBA;       ///< ';'
constexpr uint16_t VK_OEM_PLUS = 0xBB;    ///< '=' / '+' key (187)
constexpr uint16_t VK_OEM_COMMA = 0xBC;   ///< ',' (188)
constexpr uint16_t VK_OEM_MINUS = 0xBD;   ///< '-' (189)
constexpr uint16_t VK_OEM_PERIOD = 0xBE;  ///< '.' (190)
constexpr uint16_t VK_OEM_2 = 0xBF;       ///< '/'

/// The virtual key that types character c on a plain US layout (letters give their capital's
/// code, digits their own, punctuation the OEM keys); 0 when c has no key of its own.
/// *NeedsShift is set when the character needs Shift on that layout.
uint16_t VirtualKeyOfChar(char c, bool* NeedsShift = nullptr);

} // namespace vek
