// A helper of the Windows tests, on the console of whoever starts it:
//   conmode get    prints the console's input mode, in hex
//   conmode queue  puts into the console's input, as if typed ahead, a key
//                  release (of Enter) and a lone Shift press and release,
//                  none of which is a keystroke
#include <windows.h>

#include <stdio.h>
#include <string.h>

namespace {

HANDLE console_input() {
  return CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                     OPEN_EXISTING, 0, nullptr);
}

INPUT_RECORD key(WORD virtual_key, WCHAR character, BOOL down) {
  INPUT_RECORD event = {};
  event.EventType = KEY_EVENT;
  event.Event.KeyEvent.bKeyDown = down;
  event.Event.KeyEvent.wRepeatCount = 1;
  event.Event.KeyEvent.wVirtualKeyCode = virtual_key;
  event.Event.KeyEvent.wVirtualScanCode = static_cast<WORD>(MapVirtualKeyW(virtual_key, MAPVK_VK_TO_VSC));
  event.Event.KeyEvent.uChar.UnicodeChar = character;
  event.Event.KeyEvent.dwControlKeyState = virtual_key == VK_SHIFT ? SHIFT_PRESSED : 0;
  return event;
}

} // namespace

int main(int argc, char **argv) {
  const HANDLE input = console_input();
  if (input == INVALID_HANDLE_VALUE)
    return 2;
  if (argc == 2 && strcmp(argv[1], "get") == 0) {
    DWORD mode;
    if (!GetConsoleMode(input, &mode))
      return 2;
    printf("%08lx\n", static_cast<unsigned long>(mode));
    return 0;
  }
  if (argc == 2 && strcmp(argv[1], "queue") == 0) {
    const INPUT_RECORD events[] = {key(VK_RETURN, L'\r', FALSE), key(VK_SHIFT, 0, TRUE), key(VK_SHIFT, 0, FALSE)};
    DWORD written;
    return WriteConsoleInputW(input, events, ARRAYSIZE(events), &written) && written == ARRAYSIZE(events) ? 0 : 2;
  }
  return 2;
}
