// x_watch: a native X client that reports what the user would see and hear
// but a Windows program cannot ask the platform for: the pointer's current
// picture and the bells rung on the display. The end-to-end driver runs under
// Wine and reads the two files this program keeps up to date:
//
//   DIR/cursor   "width height xhot yhot fingerprint" of the displayed pointer
//   DIR/bells    the number of bells rung since x_watch started
//   DIR/ready    written once both are being watched
//
// On request it also reads what the display holds for a window: when the
// driver writes DIR/request as "icons CAPTION", x_watch answers in DIR/icons
// with one "width height fingerprint" line per image of the _NET_WM_ICON of
// the top-level window named CAPTION (what a task switcher shows), and
// removes the request.
//
// Each file is replaced whole (written aside, then renamed), so a reader never
// sees half a line. Runs until it is killed.
//
// Build: g++ -O2 -o x_watch x_watch.cpp -lXfixes -lX11
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/extensions/Xfixes.h>

#include <sys/select.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string outputDir;

void ReplaceFile(const char* name, const std::string& line) {
  const std::string path = outputDir + "/" + name;
  const std::string temporary = path + ".new";
  FILE* out = std::fopen(temporary.c_str(), "w");
  if (!out) return;
  std::fputs(line.c_str(), out);
  std::fclose(out);
  std::rename(temporary.c_str(), path.c_str());
}

// FNV-1a over the bytes of ARGB pixels, low byte first: two images look the
// same exactly when their sizes and these agree. Xlib hands 32-bit values
// over in unsigned longs.
uint64_t Fingerprint(const unsigned long* pixels, long count) {
  uint64_t hash = 1469598103934665603u;
  for (long i = 0; i < count; ++i) {
    const uint32_t argb = static_cast<uint32_t>(pixels[i]);
    for (int shift = 0; shift < 32; shift += 8) {
      hash ^= (argb >> shift) & 0xFF;
      hash *= 1099511628211u;
    }
  }
  return hash;
}

// The pointer's picture as its size, hot spot and fingerprint.
void ReportCursor(Display* display) {
  XFixesCursorImage* image = XFixesGetCursorImage(display);
  if (!image) return;
  const uint64_t hash = Fingerprint(image->pixels, static_cast<long>(image->width) * image->height);
  char line[128];
  std::snprintf(line, sizeof line, "%u %u %u %u %016llx\n", image->width, image->height, image->xhot,
                image->yhot, static_cast<unsigned long long>(hash));
  XFree(image);
  ReplaceFile("cursor", line);
}

bool HasName(Display* display, Window window, const std::string& caption) {
  char* name = nullptr;
  if (!XFetchName(display, window, &name) || !name) return false;
  const bool same = caption == name;
  XFree(name);
  return same;
}

// Searches the window tree from parent, a few levels deep (the platform's
// frames may wrap the program's own window).
Window FindNamedWindow(Display* display, Window parent, const std::string& caption, int depth) {
  Window root = 0, parentOfParent = 0, found = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, parent, &root, &parentOfParent, &children, &count)) return 0;
  for (unsigned i = 0; i < count && !found; ++i) {
    if (HasName(display, children[i], caption)) found = children[i];
  }
  for (unsigned i = 0; i < count && !found && depth > 0; ++i) {
    found = FindNamedWindow(display, children[i], caption, depth - 1);
  }
  if (children) XFree(children);
  return found;
}

// _NET_WM_ICON holds images one after the other: width, height, then
// width * height ARGB pixels, rows from the top.
void ReportIcons(Display* display, const std::string& caption) {
  std::string answer;
  const Window window = FindNamedWindow(display, DefaultRootWindow(display), caption, 3);
  if (window) {
    const Atom property = XInternAtom(display, "_NET_WM_ICON", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, property, 0, 1 << 20, False, XA_CARDINAL, &type, &format, &count,
                           &after, &data) == Success && data && format == 32) {
      const unsigned long* values = reinterpret_cast<const unsigned long*>(data);
      unsigned long at = 0;
      while (at + 2 <= count) {
        const unsigned long width = values[at], height = values[at + 1];
        if (at + 2 + width * height > count) break;
        char line[128];
        std::snprintf(line, sizeof line, "%lu %lu %016llx\n", width, height,
                      static_cast<unsigned long long>(Fingerprint(values + at + 2, static_cast<long>(width * height))));
        answer += line;
        at += 2 + width * height;
      }
    }
    if (data) XFree(data);
  }
  ReplaceFile("icons", answer.empty() ? "none\n" : answer);
}

// Answers a request of the driver, if one is waiting.
void ServeRequest(Display* display) {
  const std::string path = outputDir + "/request";
  FILE* in = std::fopen(path.c_str(), "r");
  if (!in) return;
  char line[512] = {};
  if (!std::fgets(line, sizeof line, in)) line[0] = '\0';
  std::fclose(in);
  std::remove(path.c_str());
  std::string request = line;
  while (!request.empty() && (request.back() == '\n' || request.back() == '\r')) request.pop_back();
  const std::string verb = "icons ";
  if (request.compare(0, verb.size(), verb) == 0) ReportIcons(display, request.substr(verb.size()));
}

void ReportBells(unsigned long bells) { ReplaceFile("bells", std::to_string(bells) + "\n"); }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: x_watch DIR\n");
    return 2;
  }
  outputDir = argv[1];
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "x_watch: cannot open the display\n");
    return 1;
  }
  int fixesEvent = 0, fixesError = 0;
  if (!XFixesQueryExtension(display, &fixesEvent, &fixesError)) {
    std::fprintf(stderr, "x_watch: the display has no XFIXES\n");
    return 1;
  }
  int xkbOpcode = 0, xkbEvent = 0, xkbError = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
  if (!XkbQueryExtension(display, &xkbOpcode, &xkbEvent, &xkbError, &major, &minor)) {
    std::fprintf(stderr, "x_watch: the display has no XKEYBOARD\n");
    return 1;
  }
  XFixesSelectCursorInput(display, DefaultRootWindow(display), XFixesDisplayCursorNotifyMask);
  XkbSelectEvents(display, XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask);
  XSync(display, False);

  unsigned long bells = 0;
  ReportBells(bells);
  ReportCursor(display);
  ReplaceFile("ready", "1\n");
  const int connection = ConnectionNumber(display);
  for (;;) {
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == fixesEvent + XFixesCursorNotify) {
        ReportCursor(display);
      } else if (event.type == xkbEvent) {
        const XkbEvent& xkb = reinterpret_cast<const XkbEvent&>(event);
        if (xkb.any.xkb_type == XkbBellNotify) ReportBells(++bells);
      }
    }
    ServeRequest(display);
    // Wake for the display's events, or every 20 ms to look for a request.
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(connection, &readable);
    timeval wait = {0, 20000};
    select(connection + 1, &readable, nullptr, nullptr, &wait);
  }
}
