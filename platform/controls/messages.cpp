/*
 * Classifies a character in stages, from letters and digits through the shifted digit row to a
 * switch for blanks, control characters and punctuation, and reports the key code and the Shift
 * state together.
 */
#include "platform/controls/messages.h"

#include <cstring>

namespace vek {

uint16_t VirtualKeyOfChar(char c, bool* NeedsShift) {
  bool shift = false;
  uint16_t vk = 0;
  unsigned char u = static_cast<unsigned char>(c);
  if (u >= 'a' && u <= 'z') {
    vk = static_cast<uint16_t>(u - 'a' + 'A');
  } else if (u >= 'A' && u <= 'Z') {
    vk = u;
    shift = true;
  } else if (u >= '0' && u <= '9') {
    vk = u;
  } else {
    // US layout: the shifted digits and the OEM keys.
    static const char shiftedDigits[] = ")!@#$%^&*(";
    // The test of u matters because strchr also finds the terminating zero, which would give '\0'
    // a key. The position in the string is the digit: '%' stands at index 5, so it yields '5' with
    // Shift.
    if (const char* p = u ? std::strchr(shiftedDigits, c) : nullptr) {
      vk = static_cast<uint16_t>('0' + (p - shiftedDigits));
      shift = true;
    } else {
      switch (c) {
        case ' ': vk = VK_SPACE; break;
        case '\t': vk = VK_TAB; break;
        case '\r': case '\n': vk = VK_RETURN; break;
        case '\b': vk = VK_BACK; break;
        case 27: vk = VK_ESCAPE; break;
        case '=': vk = VK_OEM_PLUS; break;
        case '+': vk = VK_OEM_PLUS; shift = true; break;
        case ',': vk = VK_OEM_COMMA; break;
        case '<': vk = VK_OEM_COMMA; shift = true; break;
        case '-': vk = VK_OEM_MINUS; break;
        case '_': vk = VK_OEM_MINUS; shift = true; break;
        case '.': vk = VK_OEM_PERIOD; break;
        case '>': vk = VK_OEM_PERIOD; shift = true; break;
        case '/': vk = VK_OEM_2; break;
        case '?': vk = VK_OEM_2; shift = true; break;
        case ';': vk = VK_OEM_1; break;
        case ':': vk = VK_OEM_1; shift = true; break;
        default: vk = 0; break;
      }
    }
  }
  // Also written when no key was found (then false), so the caller need not initialise it.
  if (NeedsShift) *NeedsShift = shift;
  return vk;
}

} // namespace vek
