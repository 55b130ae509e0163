// A helper of the Windows tests, on the console of whoever starts it:
//   conmode get    prints the console's input mode, in hex
//   conmode queue KIND
//                  puts into the console's input, as if typed ahead, events
//                  none of which is a keystroke: a key release (of Enter),
//                  a lone Shift press and release, a focus change, a mouse
//                  move or a change of the window's size (KIND release,
//                  shift, focus, mouse or size), or all of them (all)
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

INPUT_RECORD focus(BOOL gained) {
  INPUT_RECORD event = {};
  event.EventType = FOCUS_EVENT;
  event.Event.FocusEvent.bSetFocus = gained;
  return event;
}

INPUT_RECORD mouse_move(SHORT column, SHORT row) {
  INPUT_RECORD event = {};
  event.EventType = MOUSE_EVENT;
  event.Event.MouseEvent.dwMousePosition = {column, row};
  event.Event.MouseEvent.dwEventFlags = MOUSE_MOVED;
  return event;
}

INPUT_RECORD window_size(SHORT columns, SHORT rows) {
  INPUT_RECORD event = {};
  event.EventType = WINDOW_BUFFER_SIZE_EVENT;
  event.Event.WindowBufferSizeEvent.dwSize = {columns, rows};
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
  if (argc == 3 && strcmp(argv[1], "queue") == 0) {
    // Each of the last three, read as a key event, would look like a press.
    const struct {
      const char *kind;
      INPUT_RECORD event;
    } events[] = {
        {"release", key(VK_RETURN, L'\r', FALSE)},
        {"shift", key(VK_SHIFT, 0, TRUE)},
        {"shift", key(VK_SHIFT, 0, FALSE)},
        {"focus", focus(TRUE)},
        {"mouse", mouse_move(10, 5)},
        {"size", window_size(80, 25)},
    };
    INPUT_RECORD queue[ARRAYSIZE(events)];
    DWORD n = 0;
    for (const auto &e : events)
      if (strcmp(argv[2], "all") == 0 || strcmp(argv[2], e.kind) == 0)
        queue[n++] = e.event;
    DWORD written;
    return n > 0 && WriteConsoleInputW(input, queue, n, &written) && written == n ? 0 : 2;
  }
  return 2;
}
