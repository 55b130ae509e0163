// The console on Windows. The clear and the key go through the console
// itself (CONOUT$, CONIN$), so both still work when standard input or output
// is redirected; without a console there is nothing to clear and nobody to
// wait for. Texts go to standard output: as UTF-16 when it is the console,
// so the Cyrillic shows whatever the console's code page, and as the stored
// code page 866 bytes when it is a file or a pipe.
#include "console.hpp"

#include "../cp866.hpp"
#include "../run.hpp"

#include <windows.h>

namespace {

// Output was lost: say why on standard error and end with status 1.
[[noreturn]] void fail_to_write(DWORD error) {
  static char line[256] = "variant3: write error: ";
  DWORD n = lstrlenA(line);
  n += FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, line + n,
                      sizeof line - n - 2, nullptr);
  while (n > 0 && (line[n - 1] == '\r' || line[n - 1] == '\n' || line[n - 1] == ' ' || line[n - 1] == '.'))
    --n;
  line[n++] = '\r';
  line[n++] = '\n';
  DWORD written;
  WriteFile(GetStdHandle(STD_ERROR_HANDLE), line, n, &written, nullptr);
  ExitProcess(1);
}

// Writes all n units through write, whatever size of pieces it takes them
// in; write is WriteFile or WriteConsoleW bound to the handle.
template <typename unit, typename writer> void write_all(const unit *units, DWORD n, writer write) {
  while (n > 0) {
    DWORD done = 0;
    if (!write(units, n, &done))
      fail_to_write(GetLastError());
    if (done == 0)
      fail_to_write(ERROR_WRITE_FAULT);
    units += done;
    n -= done;
  }
}

// Room for the longest text as UTF-16, one unit a character.
wchar_t wide[128];

// Writes n bytes of a text to the console as the characters they stand for.
void write_console(HANDLE out, const unsigned char *text, DWORD n) {
  while (n > 0) {
    const DWORD part = n < ARRAYSIZE(wide) ? n : ARRAYSIZE(wide);
    for (DWORD i = 0; i < part; ++i)
      wide[i] = cp866_to_unicode(text[i]);
    write_all(wide, part, [out](const wchar_t *units, DWORD k, DWORD *done) {
      return WriteConsoleW(out, units, k, done, nullptr);
    });
    text += part;
    n -= part;
  }
}

// Opens one of the console's own devices, CONOUT$ or CONIN$.
HANDLE open_console(const wchar_t *name) {
  return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                     nullptr);
}

// A key press that the PC keyboard BIOS would not hand over as a keystroke:
// a shift or lock key on its own.
bool is_shift_or_lock(WORD key) {
  switch (key) {
  case VK_SHIFT:
  case VK_CONTROL:
  case VK_MENU:
  case VK_LWIN:
  case VK_RWIN:
  case VK_CAPITAL:
  case VK_NUMLOCK:
  case VK_SCROLL:
    return true;
  default:
    return false;
  }
}

HANDLE keyboard = INVALID_HANDLE_VALUE; // the console's input, during the wait
DWORD cooked;                           // its mode before the wait

// Ctrl+Break, or the console closing, during the wait: restore the input
// mode and let the default handling end the program.
BOOL WINAPI end_by_event(DWORD) {
  SetConsoleMode(keyboard, cooked);
  return FALSE;
}

// Key events one at a time, Ctrl+C among them; no line editing, no echo,
// and no terminal sequences for special keys (which a parent may have left
// on: an arrow would then come as several key events, and only the first
// be taken). The events already queued, keys typed ahead, stay queued.
bool enter_raw_mode() {
  if (!GetConsoleMode(keyboard, &cooked))
    return false;
  SetConsoleCtrlHandler(end_by_event, TRUE);
  const DWORD raw =
      cooked & ~(ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_VIRTUAL_TERMINAL_INPUT);
  if (SetConsoleMode(keyboard, raw))
    return true;
  SetConsoleCtrlHandler(end_by_event, FALSE);
  return false;
}

// Leaves raw mode; the pair to enter_raw_mode.
void leave_raw_mode() {
  SetConsoleMode(keyboard, cooked);
  SetConsoleCtrlHandler(end_by_event, FALSE);
}

// Takes input events until one is a key press that makes a keystroke.
void read_keystroke() {
  INPUT_RECORD event;
  DWORD n;
  while (ReadConsoleInputW(keyboard, &event, 1, &n) && n == 1) {
    const KEY_EVENT_RECORD &key = event.Event.KeyEvent;
    if (event.EventType == KEY_EVENT && key.bKeyDown && !is_shift_or_lock(key.wVirtualKeyCode))
      return;
  }
}

} // namespace

void set_screen_mode() {
  const HANDLE screen = open_console(L"CONOUT$");
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (screen == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(screen, &info))
    return;
  const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
  const COORD top_left = {0, 0};
  DWORD done;
  FillConsoleOutputCharacterW(screen, L' ', cells, top_left, &done);
  FillConsoleOutputAttribute(screen, info.wAttributes, cells, top_left, &done);
  SetConsoleCursorPosition(screen, top_left);
}

void write_stored_text(const unsigned char *text) {
  DWORD n = 0;
  while (text[n] != '$')
    ++n;
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode;
  if (out == nullptr || out == INVALID_HANDLE_VALUE)
    fail_to_write(ERROR_INVALID_HANDLE);
  if (GetConsoleMode(out, &mode))
    write_console(out, text, n);
  else
    write_all(text, n, [out](const unsigned char *bytes, DWORD k, DWORD *done) {
      return WriteFile(out, bytes, k, done, nullptr);
    });
}

void wait_for_key() {
  keyboard = open_console(L"CONIN$");
  if (keyboard == INVALID_HANDLE_VALUE || !enter_raw_mode())
    return;
  read_keystroke();
  leave_raw_mode();
}

void end_program() { ExitProcess(0); }

int main() { run(); }
