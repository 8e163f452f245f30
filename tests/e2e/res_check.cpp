// res_check: reads the compiled quenvar.exe and checks what it carries: the
// dialog template control by control, the icon, the manifest, the version
// block, and the image's build properties (imports, hardening, size).
//
// Usage: res_check QUENVAR_EXE QUENVAR_ICO [FORBIDDEN_TEXT...]
// QUENVAR_ICO is the committed res/quenvar.ico; every FORBIDDEN_TEXT (a build
// path, say) must not occur anywhere in the file.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "resource.h"
#include "version_texts.h"
#include "win_harness.h"

namespace {

std::string exePath;
std::string icoPath;
std::vector<std::string> forbiddenTexts;

// The failure messages below give these language identifiers in decimal, so 0x0804 shows up there
// as 2052 and 0x0409 as 1033.
constexpr WORD kLangChinesePrc = 0x0804;     // 2052
constexpr WORD kLangEnglishUs = 0x0409;      // 1033
// Resource types are kept as plain WORDs because FindIn and LanguagesOf turn them into the pointer
// form with MAKEINTRESOURCEA themselves; the platform's RT_ macros are already pointers and would
// not fit those parameters.
constexpr WORD kTypeManifest = 24;
constexpr WORD kTypeGroupIcon = 14;
constexpr WORD kTypeIcon = 3;
constexpr WORD kTypeDialog = 5;
constexpr WORD kTypeVersion = 16;
// 48 * 1024 is 49152 bytes; a file of exactly that size still passes.
constexpr DWORD kMaxImageBytes = 48 * 1024;

// ---------------------------------------------------------------------------
// The window as the program's developer laid it out.

struct ExpectedControl {
  // Must be lower case and spelled as in kClassAtoms, because ClassName returns either an entry of
  // that table or a lower-cased name.
  const char* className;
  // -1 marks a control without an identifier of its own. The template stores identifiers as WORDs,
  // so it is compared as 65535.
  int id;
  const char* text;  // UTF-8; nullptr for the icon, whose text is resource 107
  short x, y, cx, cy;
  DWORD style;
};

// The order is the order of the items in the template: entry i is held against control i, so a
// moved line fails even if the window looks the same. Coordinates are in dialog units. The message
// about the control count repeats the number 18 and has to change along with the table.
const ExpectedControl kControls[] = {
    {"static", -1, "浮点数：", 39, 16, 32, 8, 0x50020080},
    {"static", -1, "单精度(float)：", 29, 57, 54, 8, 0x50020000},
    {"edit", IDC_REAL_TEXT, "", 74, 14, 102, 12, 0x50810081},
    {"static", -1, "双精度(double)：", 29, 79, 60, 8, 0x50020000},
    {"edit", IDC_SINGLE_HEX, "", 89, 55, 87, 12, 0x50810089},
    {"edit", IDC_DOUBLE_HEX, "", 89, 77, 87, 12, 0x50810089},
    {"button", IDC_TO_HEX, "转16进制", 178, 13, 45, 14, 0x50010001},
    {"button", -1, "十六进制", 15, 39, 218, 61, 0x50000007},
    {"button", IDC_TO_REAL, "转浮点数", 178, 54, 45, 14, 0x50010000},
    {"static", IDC_APP_ICON, nullptr, 8, 9, 20, 20, 0x50000103},
    {"button", -1, "进制互转", 15, 105, 218, 50, 0x50000007},
    {"edit", IDC_DEC_VALUE, "", 35, 131, 50, 12, 0x50812081},
    {"edit", IDC_HEX_VALUE, "", 170, 131, 50, 12, 0x50810089},
    {"static", -1, "十进制：", 25, 119, 33, 8, 0x50020000},
    {"static", -1, "十六进制：", 160, 119, 41, 8, 0x50020000},
    {"button", IDC_DEC_TO_HEX, "10→16", 86, 130, 35, 14, 0x50010000},
    {"button", IDC_HEX_TO_DEC, "10←16", 134, 130, 35, 14, 0x50010000},
    {"static", IDC_CONTACT, QUENVAR_CONTACT_ADDRESS, 0, 160, 246, 8, 0x50020101},
};

// The predefined classes a template may name by a one-word ordinal.
const struct {
  WORD atom;
  const char* name;
} kClassAtoms[] = {{0x80, "button"}, {0x81, "edit"}, {0x82, "static"},
                   {0x83, "listbox"}, {0x84, "scrollbar"}, {0x85, "combobox"}};

// ---------------------------------------------------------------------------
// Reading resources

HMODULE module;

// Points into the mapped module and owns nothing, so it stays valid as long as module stays
// loaded, which is until the process ends. A null data with size 0 means the resource was not
// found.
struct Resource {
  const BYTE* data;
  DWORD size;
};

Resource FindIn(WORD type, WORD id, WORD language) {
  HRSRC found = FindResourceExA(module, MAKEINTRESOURCEA(type), MAKEINTRESOURCEA(id), language);
  if (!found) return Resource{nullptr, 0};
  return Resource{static_cast<const BYTE*>(LockResource(LoadResource(module, found))), SizeofResource(module, found)};
}

// Called once per language; context is the address of the vector in LanguagesOf. Returning TRUE
// keeps the enumeration going, while FALSE would stop it after the first language and hide further
// copies.
BOOL CALLBACK CollectLanguage(HMODULE, LPCSTR, LPCSTR, WORD language, LONG_PTR context) {
  reinterpret_cast<std::vector<WORD>*>(context)->push_back(language);
  return TRUE;
}

// The result of the enumeration call is not looked at: if the resource does not exist the callback
// never runs, and the empty vector tells the caller so.
std::vector<WORD> LanguagesOf(WORD type, WORD id) {
  std::vector<WORD> languages;
  EnumResourceLanguagesA(module, MAKEINTRESOURCEA(type), MAKEINTRESOURCEA(id), CollectLanguage,
                         reinterpret_cast<LONG_PTR>(&languages));
  return languages;
}

// Looking a resource up in the wanted language would not reveal a second copy in another one, so
// the whole list is compared. With copies in 1033 and 2052 the size is 2 and the check fails,
// naming both; with no resource at all the list in the message is empty.
void ExpectOnlyLanguage(WORD type, WORD id, WORD language, const char* what) {
  const std::vector<WORD> languages = LanguagesOf(type, id);
  std::string list;
  for (WORD each : languages) list += std::to_string(each) + " ";
  Expect(languages.size() == 1 && languages[0] == language, "%s is in languages %s, want only %u", what, list.c_str(),
         language);
}

// A cursor over the words of a dialog template.
struct TemplateReader {
  const BYTE* at;
  const BYTE* end;
  // Kept because item alignment is counted from the beginning of the template, not from the
  // address it happens to be mapped at.
  const BYTE* start;
  // Set by the first read past the end and never cleared, so a caller can read a whole run of
  // fields and look at it once afterwards.
  bool overrun;

  // Every bounds check on consumed data happens here, since Dword, Short and String are built on
  // it. Past the end it yields 0 and leaves the cursor where it is. The value is copied with
  // memcpy, so the cursor need not be suitably aligned for a WORD.
  WORD Word() {
    if (at + 2 > end) {
      overrun = true;
      return 0;
    }
    WORD value;
    std::memcpy(&value, at, 2);
    at += 2;
    return value;
  }
  // The low word comes first. The separate statement for low fixes the order of the two reads: the
  // words 0x0840 and 0x00CA give 0x00CA0840.
  DWORD Dword() {
    const DWORD low = Word();
    return low | (static_cast<DWORD>(Word()) << 16);
  }
  // Positions and sizes are signed 16-bit values in a template, so a word of 0xFFFF is -1 here.
  short Short() { return static_cast<short>(Word()); }
  // Consumes the terminating zero too, leaving the cursor on the next field. The overrun test ends
  // the loop when the template stops inside a string.
  std::wstring String() {
    std::wstring text;
    for (WORD c = Word(); c != 0 && !overrun; c = Word()) text += static_cast<wchar_t>(c);
    return text;
  }
  // A string, or 0xFFFF and an ordinal; ordinal answers -1 for a string.
  std::wstring StringOrOrdinal(int* ordinal) {
    *ordinal = -1;
    // Only peeks at the two bytes: if they are not 0xFFFF they are already the first character of
    // the string, which String must still see.
    if (at + 2 <= end && at[0] == 0xFF && at[1] == 0xFF) {
      // Steps over the 0xFFFF marker, so that the next read gives the ordinal.
      Word();
      *ordinal = Word();
      return std::wstring();
    }
    return String();
  }
  // Each control item of a template starts on a DWORD boundary, while the strings before it may
  // end on any word. A cursor 30 bytes from the start moves to 32; one at 32 stays.
  void AlignDword() {
    while ((at - start) % 4 != 0) ++at;
  }
};

// Brings both ways of naming a class to one spelling, so that a template holding the ordinal 0x80
// and one holding the string "Button" both compare equal to "button". Only the letters A to Z are
// folded; other bytes of the UTF-8 text are left alone.
std::string ClassName(int ordinal, const std::wstring& name) {
  if (ordinal < 0) {
    std::string lower = WideToUtf8(name);
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return lower;
  }
  for (const auto& entry : kClassAtoms) {
    if (entry.atom == ordinal) return entry.name;
  }
  // An unlisted ordinal becomes a text that matches no expected class, so the comparison fails and
  // shows the number.
  return "atom " + std::to_string(ordinal);
}

// ---------------------------------------------------------------------------
// The tests

void TestDialogTemplate() {
  // Reads the classic template strictly front to back. Each field has to be consumed even where
  // its value hardly matters, because the position of every later field depends on the lengths of
  // the menu, class, caption, font and text strings before it. Most mismatches are only reported
  // and reading goes on; it stops early where the rest could not be interpreted.
  ExpectOnlyLanguage(kTypeDialog, IDD_CONVERTER, kLangChinesePrc, "dialog 103");
  const Resource dialog = FindIn(kTypeDialog, IDD_CONVERTER, kLangChinesePrc);
  if (!Expect(dialog.data != nullptr, "no dialog 103 in language 2052")) return;
  TemplateReader reader = {dialog.data, dialog.data + dialog.size, dialog.data, false};
  const DWORD style = reader.Dword();
  // An extended template starts with version 1 and the signature 0xFFFF.
  if (!Expect(!(LOWORD(style) == 1 && HIWORD(style) == 0xFFFF), "dialog 103 is an extended (DIALOGEX) template")) {
    return;
  }
  Expect(style == 0x00CA0840, "window style 0x%08lX, want 0x00CA0840", style);
  const DWORD extendedStyle = reader.Dword();
  Expect(extendedStyle == 0, "extended window style 0x%08lX, want none", extendedStyle);
  const WORD count = reader.Word();
  // The initialisers of one declaration run from left to right, so the four reads follow the
  // template's order. As arguments of a single call their order would not be fixed.
  const short x = reader.Short(), y = reader.Short(), cx = reader.Short(), cy = reader.Short();
  Expect(x == 22 && y == 17, "position %d, %d, want 22, 17", x, y);
  Expect(cx == 248 && cy == 170, "size %d x %d, want 248 x 170", cx, cy);
  int menu = 0, windowClass = 0;
  // A template without a menu holds a single zero word here, which StringOrOrdinal returns as an
  // empty string with ordinal -1. The same goes for the window class below.
  const std::wstring menuName = reader.StringOrOrdinal(&menu);
  Expect(menu < 0 && menuName.empty(), "the window has a menu");
  const std::wstring className = reader.StringOrOrdinal(&windowClass);
  Expect(windowClass < 0 && className.empty(), "the window is not of the default dialog class");
  ExpectWide(reader.String(), Utf8ToWide(version_texts::Title(version_texts::kNumbers)), "caption");
  // In a classic template the point size and the face name follow the caption only if the window
  // style includes DS_SETFONT.
  const WORD points = reader.Word();
  Expect(points == 8, "font size %u, want 8", points);
  ExpectWide(reader.String(), L"Fixedsys", "font");
  // Must return on a mismatch: count bounds the loop below, and a larger value would index past
  // the end of kControls.
  if (!Expect(count == sizeof kControls / sizeof kControls[0], "%u controls, want 18", count)) return;

  for (unsigned i = 0; i < count && !reader.overrun; ++i) {
    const ExpectedControl& want = kControls[i];
    reader.AlignDword();
    const DWORD controlStyle = reader.Dword();
    const DWORD controlExtended = reader.Dword();
    // Here cx0 and cy0 are the control's position; its size is in width and height.
    const short cx0 = reader.Short(), cy0 = reader.Short(), width = reader.Short(), height = reader.Short();
    const WORD id = reader.Word();
    int classOrdinal = 0, textOrdinal = 0;
    const std::wstring classText = reader.StringOrOrdinal(&classOrdinal);
    const std::wstring text = reader.StringOrOrdinal(&textOrdinal);
    // The count of creation data bytes closes each item. Moving the cursor on by it comes before
    // the checks, so a nonzero count is reported without stopping the loop.
    const WORD extraBytes = reader.Word();
    reader.at += extraBytes;

    char what[64];
    std::snprintf(what, sizeof what, "control %u (id %d)", i + 1, want.id);
    ExpectText(ClassName(classOrdinal, classText), want.className, (std::string(what) + " class").c_str());
    // The cast turns an expected -1 into 65535, the form the template stores; without it the WORD,
    // promoted to int, would never equal -1.
    Expect(id == static_cast<WORD>(want.id), "%s: identifier %u, want %d", what, id, want.id);
    Expect(controlStyle == want.style, "%s: style 0x%08lX, want 0x%08lX", what, controlStyle, want.style);
    Expect(controlExtended == 0, "%s: extended style 0x%08lX, want none", what, controlExtended);
    Expect(cx0 == want.x && cy0 == want.y, "%s: at %d, %d, want %d, %d", what, cx0, cy0, want.x, want.y);
    Expect(width == want.cx && height == want.cy, "%s: size %d x %d, want %d x %d", what, width, height, want.cx,
           want.cy);
    // A null text stands for the icon control, whose text field holds the icon's resource number
    // as an ordinal instead of a string.
    if (want.text) {
      Expect(textOrdinal < 0, "%s: text is resource %d, want a string", what, textOrdinal);
      ExpectWide(text, Utf8ToWide(want.text), (std::string(what) + " text").c_str());
    } else {
      Expect(textOrdinal == IDI_APP, "%s: shows resource %d, want icon %d", what, textOrdinal, IDI_APP);
    }
    Expect(extraBytes == 0, "%s: %u bytes of creation data, want none", what, extraBytes);
  }
  // An overrun ends the loop early, and its zero values may already have failed checks of the last
  // control; this line tells the reason.
  Expect(!reader.overrun, "the template ends before its last control");
}

// Icon group 107: one 32x32 image with a 256-colour palette, stored as a
// DIB (not PNG), the very image of the committed quenvar.ico.
void TestIcon() {
  // No particular language is demanded for the icon, only that there is exactly one; that one is
  // then used for the lookup.
  const std::vector<WORD> languages = LanguagesOf(kTypeGroupIcon, IDI_APP);
  if (!Expect(languages.size() == 1, "icon group 107 is in %u languages, want one",
              static_cast<unsigned>(languages.size()))) {
    return;
  }
  const Resource group = FindIn(kTypeGroupIcon, IDI_APP, languages[0]);
  // A group resource is a 6-byte directory followed by 14-byte entries, so 20 bytes is the least
  // that holds one image.
  if (!Expect(group.data != nullptr && group.size >= 6 + 14, "no icon group 107")) return;
  WORD header[3];
  std::memcpy(header, group.data, sizeof header);
  Expect(header[0] == 0 && header[1] == 1, "icon group 107 is not an icon directory");
  // Together the two conditions admit one entry and nothing after it, so the reads from entry
  // below stay within the resource.
  if (!Expect(header[2] == 1 && group.size == 6 + 14, "icon group 107 has %u images, want one", header[2])) return;
  const BYTE* entry = group.data + 6;
  WORD planes, bits, imageId;
  DWORD bytes;
  // Offsets within the 14-byte entry: planes at 4, bits per pixel at 6, image size at 8, image
  // identifier at 12. They are copied one by one because the DWORD at 8 is 14 bytes into the
  // resource and so not on a DWORD boundary.
  std::memcpy(&planes, entry + 4, 2);
  std::memcpy(&bits, entry + 6, 2);
  std::memcpy(&bytes, entry + 8, 4);
  std::memcpy(&imageId, entry + 12, 2);
  Expect(entry[0] == 32 && entry[1] == 32, "icon is %u x %u, want 32 x 32", entry[0], entry[1]);
  // The colour count is a single byte, which cannot hold 256; 0 is how the format writes it.
  Expect(entry[2] == 0 && planes == 1 && bits == 8, "icon has %u colours, %u planes, %u bits, want 256 colours "
         "(0), 1 plane, 8 bits", entry[2], planes, bits);

  // The image is a separate resource whose number is known only from the group entry. An empty
  // language list is turned into a missing resource here, since indexing it would be invalid.
  const std::vector<WORD> imageLanguages = LanguagesOf(kTypeIcon, imageId);
  const Resource image = imageLanguages.empty() ? Resource{nullptr, 0} : FindIn(kTypeIcon, imageId, imageLanguages[0]);
  if (!Expect(image.data != nullptr && image.size == bytes, "icon image %u missing or not %lu bytes", imageId, bytes)) {
    return;
  }
  Expect(!(image.size >= 4 && std::memcmp(image.data, "\x89PNG", 4) == 0), "the icon image is PNG, want a DIB");
  BITMAPINFOHEADER info = {};
  if (!Expect(image.size >= sizeof info, "the icon image is %lu bytes", image.size)) return;
  std::memcpy(&info, image.data, sizeof info);
  // biHeight is 64 for a 32-row icon because the DIB of an icon counts the colour rows and the
  // mask rows together.
  Expect(info.biSize == sizeof info && info.biWidth == 32 && info.biHeight == 64 && info.biPlanes == 1 &&
             info.biBitCount == 8 && info.biCompression == BI_RGB,
         "icon header: size %lu, %ld x %ld, %u planes, %u bits, compression %lu", info.biSize, info.biWidth,
         info.biHeight, info.biPlanes, info.biBitCount, info.biCompression);
  // In an 8-bit DIB a biClrUsed of 0 means the full palette of 256 entries, so both spellings are
  // accepted.
  const DWORD colours = info.biClrUsed ? info.biClrUsed : 256;
  Expect(colours == 256, "icon palette has %lu colours, want 256", colours);
  // Header, palette, 32 rows of 32 bytes, 32 mask rows of 4 bytes.
  Expect(image.size == 40 + 256 * 4 + 32 * 32 + 32 * 4, "icon image is %lu bytes, want 2216", image.size);
  Expect(CreateIconFromResourceEx(const_cast<BYTE*>(image.data), image.size, TRUE, 0x00030000, 32, 32, 0) != nullptr,
         "the platform cannot make an icon of the image");

  // The same image as the committed file, whose picture make_icon.py draws.
  FILE* in = std::fopen(icoPath.c_str(), "rb");
  if (!Expect(in != nullptr, "cannot read %s", icoPath.c_str())) return;
  // Room for 8192 bytes is ample for the expected file: 22 bytes of directory and 2216 of image
  // make 2238. The resize cuts the buffer to what was really read, and the checks below rely on
  // that size.
  std::vector<BYTE> file(8192);
  file.resize(std::fread(file.data(), 1, file.size(), in));
  std::fclose(in);
  DWORD offset = 0, fileBytes = 0;
  // An .ico file has the same 6-byte header but a 16-byte entry, ending in a 4-byte file offset
  // where the resource has a 2-byte identifier; hence 22. In a shorter file both values stay 0 and
  // the comparison below fails.
  if (file.size() >= 22) {
    std::memcpy(&fileBytes, file.data() + 6 + 8, 4);
    std::memcpy(&offset, file.data() + 6 + 12, 4);
  }
  // The order matters: the size and the bounds are tested first, and memcmp runs only when both
  // ranges are known to hold image.size bytes.
  Expect(fileBytes == image.size && offset + fileBytes <= file.size() &&
             std::memcmp(file.data() + offset, image.data, image.size) == 0,
         "the icon image differs from %s", icoPath.c_str());
}

// The attribute name="value" of the first element that starts with element.
std::string AttributeOf(const std::string& xml, const std::string& element, const std::string& name, size_t from = 0) {
  // Finds by plain text search, not by parsing. A missing element or attribute comes back as a
  // text such as "<no version>", which equals no wanted value and so appears in the failure
  // message.
  const size_t start = xml.find("<" + element, from);
  if (start == std::string::npos) return "<no " + element + ">";
  const size_t close = xml.find('>', start);
  const std::string tag = xml.substr(start, close - start);
  // The leading space keeps "version" from matching inside "manifestVersion". It also means an
  // attribute is found only when a space stands right before it and its value is in double quotes.
  const size_t at = tag.find(" " + name + "=\"");
  if (at == std::string::npos) return "<no " + name + ">";
  // The 3 covers the space, the equals sign and the opening quote: for "version" the value starts
  // 7 + 3 = 10 characters after at.
  const size_t value = at + name.size() + 3;
  return tag.substr(value, tag.find('"', value) - value);
}

void TestManifest() {
  ExpectOnlyLanguage(kTypeManifest, 1, kLangEnglishUs, "manifest 1");
  const Resource manifest = FindIn(kTypeManifest, 1, kLangEnglishUs);
  if (!Expect(manifest.data != nullptr, "no manifest 1 in language 1033")) return;
  // Built with an explicit length, because resource data need not end in a zero.
  const std::string xml(reinterpret_cast<const char*>(manifest.data), manifest.size);
  // Must outlive wanted, whose first entry keeps a pointer to its characters.
  const std::string dotted = version_texts::Joined(version_texts::kNumbers, ".");
  const struct {
    const char* element;
    const char* attribute;
    const char* value;
    bool inDependency;
  } wanted[] = {
      {"assemblyIdentity", "version", dotted.c_str(), false},
      {"assemblyIdentity", "type", "win32", false},
      {"assemblyIdentity", "processorArchitecture", "*", false},
      {"assemblyIdentity", "name", "Microsoft.Windows.Common-Controls", true},
      {"assemblyIdentity", "version", "6.0.0.0", true},
      {"assemblyIdentity", "type", "win32", true},
      {"assemblyIdentity", "processorArchitecture", "*", true},
      {"assemblyIdentity", "publicKeyToken", "6595b64144ccf1df", true},
      {"assemblyIdentity", "language", "*", true},
      {"requestedExecutionLevel", "level", "asInvoker", false},
      {"requestedExecutionLevel", "uiAccess", "false", false},
  };
  // Splits the text in two: the first assemblyIdentity before this point is the program's own, and
  // the first one after it is that of the dependency.
  const size_t dependency = xml.find("<dependentAssembly");
  Expect(dependency != std::string::npos, "the manifest has no dependency");
  // If the program's own identity were absent, the search would hit the one inside the dependency,
  // which lies after dependency, and the check would fail.
  Expect(xml.find("<assemblyIdentity") < dependency, "the manifest names no assembly of its own");
  for (const auto& entry : wanted) {
    // Without a dependency the search starts at the end of the text and finds nothing, so those
    // entries fail instead of matching the program's own identity.
    const size_t from = entry.inDependency ? (dependency == std::string::npos ? xml.size() : dependency) : 0;
    const std::string what = std::string(entry.inDependency ? "dependency " : "") + entry.element + " " + entry.attribute;
    ExpectText(AttributeOf(xml, entry.element, entry.attribute, from), entry.value, what.c_str());
  }
}

void TestVersionBlock() {
  ExpectOnlyLanguage(kTypeVersion, 1, kLangChinesePrc, "version block 1");
  const Resource version = FindIn(kTypeVersion, 1, kLangChinesePrc);
  if (!Expect(version.data != nullptr, "no version block 1 in language 2052")) return;
  // VerQueryValue wants a block it may write into.
  std::vector<BYTE> block(version.data, version.data + version.size);
  block.resize(version.size * 2 + 64);
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  // The path of a single backslash asks for the fixed part. The pointers VerQueryValueW returns
  // lead into block, so block must not be resized from here on.
  if (Expect(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) && fixed,
             "the version block has no fixed part")) {
    Expect(fixed->dwSignature == 0xFEEF04BD, "fixed part signature 0x%08lX", fixed->dwSignature);
    // Each DWORD holds two of the numbers, the first in its high word.
    const unsigned* v = version_texts::kNumbers;
    // MAKELONG takes the low word first, hence the swapped indices. For the numbers 1, 2, 3, 4
    // wantMs is 0x00010002 and wantLs is 0x00030004.
    const DWORD wantMs = MAKELONG(v[1], v[0]), wantLs = MAKELONG(v[3], v[2]);
    const std::string want = version_texts::Joined(version_texts::kNumbers, ".");
    Expect(fixed->dwFileVersionMS == wantMs && fixed->dwFileVersionLS == wantLs,
           "file version %lu.%lu.%lu.%lu, want %s", HIWORD(fixed->dwFileVersionMS),
           LOWORD(fixed->dwFileVersionMS), HIWORD(fixed->dwFileVersionLS), LOWORD(fixed->dwFileVersionLS),
           want.c_str());
    Expect(fixed->dwProductVersionMS == wantMs && fixed->dwProductVersionLS == wantLs,
           "product version %lu.%lu.%lu.%lu, want %s", HIWORD(fixed->dwProductVersionMS),
           LOWORD(fixed->dwProductVersionMS), HIWORD(fixed->dwProductVersionLS), LOWORD(fixed->dwProductVersionLS),
           want.c_str());
    Expect(fixed->dwFileOS == 0x00040004, "operating system 0x%lX, want 0x40004", fixed->dwFileOS);
    Expect(fixed->dwFileType == VFT_APP, "file type %lu, want an application (%d)", fixed->dwFileType, VFT_APP);
  }
  WORD* translation = nullptr;
  if (Expect(VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation),
                            &length) && translation && length >= 4,
             "the version block has no translation")) {
    // A translation is a pair of WORDs, language and code page, so a length of exactly 4 bytes
    // means there is just one.
    Expect(length == 4 && translation[0] == 0x0804 && translation[1] == 0x04B0,
           "translation 0x%04X 0x%04X (%u bytes), want 0x0804 0x04B0", translation[0], translation[1], length);
  }
  // The string table is named by the same pair in hexadecimal, 0804 and 04B0 run together, so
  // these keys must change whenever the translation above does.
  const wchar_t* keys[] = {L"\\StringFileInfo\\080404B0\\FileVersion", L"\\StringFileInfo\\080404B0\\ProductVersion"};
  for (const wchar_t* key : keys) {
    wchar_t* value = nullptr;
    const std::string what = WideToUtf8(key);
    if (Expect(VerQueryValueW(block.data(), key, reinterpret_cast<void**>(&value), &length) && value,
               "no %s", what.c_str())) {
      // The strings separate the numbers with a comma and a space, as in "1, 2, 3, 4", unlike the
      // manifest, which uses dots.
      ExpectWide(value, Utf8ToWide(version_texts::Joined(version_texts::kNumbers, ", ")), what.c_str());
    }
  }
}

// ---------------------------------------------------------------------------
// The image itself, read as a file

std::vector<BYTE> image;

// Copies a structure out of the file bytes, whatever its alignment. It returns false and leaves
// value as it was when the structure would run past the end.
template <typename T>
bool ReadAt(size_t offset, T* value) {
  if (offset + sizeof(T) > image.size()) return false;
  std::memcpy(value, image.data() + offset, sizeof(T));
  return true;
}

// Holds the 32-bit form of the optional header. ReadLayout fills it without looking at Magic;
// TestImageHeaders checks that it really is PE32.
struct PeLayout {
  IMAGE_FILE_HEADER file;
  IMAGE_OPTIONAL_HEADER32 optional;
  std::vector<IMAGE_SECTION_HEADER> sections;
};

bool ReadLayout(PeLayout* layout) {
  IMAGE_DOS_HEADER dos = {};
  DWORD signature = 0;
  if (!ReadAt(0, &dos) || dos.e_magic != IMAGE_DOS_SIGNATURE) return false;
  // The DOS header tells where the PE signature lies; the file header follows 4 bytes later, then
  // the optional header, then the section table.
  const size_t nt = static_cast<size_t>(dos.e_lfanew);
  if (!ReadAt(nt, &signature) || signature != IMAGE_NT_SIGNATURE) return false;
  if (!ReadAt(nt + 4, &layout->file)) return false;
  if (!ReadAt(nt + 4 + sizeof(IMAGE_FILE_HEADER), &layout->optional)) return false;
  // Uses the size recorded in the file header, not sizeof the structure, because that is what
  // places the section table.
  const size_t sections = nt + 4 + sizeof(IMAGE_FILE_HEADER) + layout->file.SizeOfOptionalHeader;
  for (WORD i = 0; i < layout->file.NumberOfSections; ++i) {
    IMAGE_SECTION_HEADER section = {};
    if (!ReadAt(sections + i * sizeof section, &section)) return false;
    layout->sections.push_back(section);
  }
  return true;
}

// File offset of a relative virtual address, or 0.
size_t OffsetOf(const PeLayout& layout, DWORD rva) {
  for (const IMAGE_SECTION_HEADER& section : layout.sections) {
    // The two sizes can differ either way: raw data is padded to the file alignment, and the
    // virtual size can include memory the file does not store. The larger one is taken as the
    // section's extent.
    const DWORD size = section.Misc.VirtualSize > section.SizeOfRawData ? section.Misc.VirtualSize
                                                                          : section.SizeOfRawData;
    if (rva >= section.VirtualAddress && rva < section.VirtualAddress + size) {
      // For a section at address 0x2000 with its data at file offset 0x600, the address 0x2010
      // becomes 0x10 + 0x600 = 0x610.
      return rva - section.VirtualAddress + section.PointerToRawData;
    }
  }
  // 0 can stand for "none" because file offset 0 is the DOS header, which no looked-up address
  // should lead to. The callers test for it before reading.
  return 0;
}

std::string StringAt(const PeLayout& layout, DWORD rva) {
  const size_t offset = OffsetOf(layout, rva);
  std::string text;
  // Stops at the terminating zero or at the end of the file; an address outside all sections gives
  // an empty string.
  for (size_t i = offset; offset && i < image.size() && image[i]; ++i) text += static_cast<char>(image[i]);
  return text;
}

// DLL names are matched without regard to case, so "KERNEL32.dll" has to become "kernel32.dll"
// before it is looked up in the allowed set.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return text;
}

// Reads at most 1 MiB, far above kMaxImageBytes, so a longer file is cut short but still fails the
// size check. The bytes stay in image for the import test.
bool LoadImageFile() {
  FILE* in = std::fopen(exePath.c_str(), "rb");
  if (!in) return false;
  image.assign(1 << 20, 0);
  image.resize(std::fread(image.data(), 1, image.size(), in));
  std::fclose(in);
  return !image.empty();
}

void TestImageHeaders() {
  PeLayout layout;
  if (!Expect(LoadImageFile() && ReadLayout(&layout), "%s is not a PE image", exePath.c_str())) return;
  Expect(image.size() <= kMaxImageBytes, "the program is %u bytes, want at most %lu", static_cast<unsigned>(image.size()),
         kMaxImageBytes);
  Expect(layout.file.Machine == IMAGE_FILE_MACHINE_I386, "machine 0x%04X, want i386", layout.file.Machine);
  Expect(layout.optional.Magic == IMAGE_NT_OPTIONAL_HDR32_MAGIC, "optional header 0x%04X, want PE32",
         layout.optional.Magic);
  Expect(layout.optional.Subsystem == IMAGE_SUBSYSTEM_WINDOWS_GUI, "subsystem %u, want Windows GUI",
         layout.optional.Subsystem);
  Expect(layout.file.TimeDateStamp == 0, "time stamp 0x%08lX, want none", layout.file.TimeDateStamp);
  // All three bits are required; other bits may be set as well.
  const WORD wanted = IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE | IMAGE_DLLCHARACTERISTICS_NX_COMPAT |
                      IMAGE_DLLCHARACTERISTICS_NO_SEH;
  Expect((layout.optional.DllCharacteristics & wanted) == wanted,
         "DLL characteristics 0x%04X lack DYNAMIC_BASE, NX_COMPAT or NO_SEH", layout.optional.DllCharacteristics);
  // DYNAMIC_BASE is of use only if the image can be moved, which takes relocations: the flag must
  // be clear, and further down the section and its directory must be there.
  Expect((layout.file.Characteristics & IMAGE_FILE_RELOCS_STRIPPED) == 0, "the relocations are stripped");
  bool relocSection = false;
  for (const IMAGE_SECTION_HEADER& section : layout.sections) {
    // A section name fills up to 8 bytes without a terminating zero, so the ninth byte supplies
    // it.
    char name[9] = {};
    std::memcpy(name, section.Name, 8);
    if (std::strcmp(name, ".reloc") == 0) relocSection = true;
    const DWORD writeExecute = IMAGE_SCN_MEM_WRITE | IMAGE_SCN_MEM_EXECUTE;
    Expect((section.Characteristics & writeExecute) != writeExecute, "section %s is writable and executable", name);
  }
  const IMAGE_DATA_DIRECTORY& relocations = layout.optional.DataDirectory[IMAGE_DIRECTORY_ENTRY_BASERELOC];
  Expect(relocSection && relocations.Size > 0, "no .reloc section with base relocations");
  Expect(layout.optional.DataDirectory[IMAGE_DIRECTORY_ENTRY_DEBUG].Size == 0, "the image has a debug directory");
  for (const std::string& text : forbiddenTexts) {
    // An exact search over the raw bytes, in which case counts. An empty text would count as found
    // in every image.
    const bool found = std::search(image.begin(), image.end(), text.begin(), text.end()) != image.end();
    Expect(!found, "the image contains \"%s\"", text.c_str());
  }
}

// Windows' own DLLs only, and from USER32 exactly the dialog services the
// window uses, from COMCTL32 only the initialisation by ordinal 17.
void TestImports() {
  PeLayout layout;
  // Uses the bytes TestImageHeaders loaded and does not read the file itself, so with image still
  // empty it fails here.
  if (!Expect(!image.empty() && ReadLayout(&layout), "%s is not a PE image", exePath.c_str())) return;
  const std::set<std::string> allowed = {"kernel32.dll", "user32.dll", "comctl32.dll", "msvcrt.dll"};
  const std::set<std::string> user32Wanted = {
      "CallWindowProcA", "DialogBoxParamA",     "EndDialog",    "GetDlgItem",      "GetDlgItemInt",
      "GetDlgItemTextA", "LoadCursorA",         "LoadIconA",    "MessageBeep",     "MessageBoxA",
      "SendDlgItemMessageA", "SendMessageA",    "SetCursor",    "SetDlgItemTextA", "SetWindowLongA"};
  std::set<std::string> dlls, user32;
  std::vector<std::string> comctl32;
  const IMAGE_DATA_DIRECTORY& imports = layout.optional.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  size_t descriptorAt = OffsetOf(layout, imports.VirtualAddress);
  // The table ends with a descriptor whose Name is 0. A missing import directory or a table
  // running past the end of the file ends the loop too.
  for (IMAGE_IMPORT_DESCRIPTOR descriptor = {}; descriptorAt && ReadAt(descriptorAt, &descriptor) && descriptor.Name;
       descriptorAt += sizeof descriptor) {
    const std::string dll = Lower(StringAt(layout, descriptor.Name));
    dlls.insert(dll);
    // OriginalFirstThunk leads to the list of names; when a linker leaves it 0, the list in
    // FirstThunk serves, which in the file holds the same entries.
    const DWORD thunks = descriptor.OriginalFirstThunk ? descriptor.OriginalFirstThunk : descriptor.FirstThunk;
    size_t thunkAt = OffsetOf(layout, thunks);
    for (DWORD thunk = 0; thunkAt && ReadAt(thunkAt, &thunk) && thunk; thunkAt += sizeof thunk) {
      std::string name;
      // The top bit marks an import by ordinal, held in the low 16 bits: 0x80000011 becomes "#17".
      // Otherwise the value is the address of a 2-byte hint followed by the name.
      if (thunk & IMAGE_ORDINAL_FLAG32) {
        name = "#" + std::to_string(thunk & 0xFFFF);
      } else {
        name = StringAt(layout, thunk + 2);  // past the hint
      }
      if (dll == "user32.dll") user32.insert(name);
      if (dll == "comctl32.dll") comctl32.push_back(name);
    }
  }
  for (const std::string& dll : dlls) Expect(allowed.count(dll) == 1, "the program needs %s", dll.c_str());
  Expect(dlls.count("user32.dll") && dlls.count("comctl32.dll"), "USER32 or COMCTL32 is not imported");
  // Checked in both directions, so an added import and a dropped one both fail; the lists are to
  // change together with the program's use of USER32.
  for (const std::string& name : user32) {
    Expect(user32Wanted.count(name) == 1, "USER32 import %s is not one of the dialog services", name.c_str());
  }
  for (const std::string& name : user32Wanted) {
    Expect(user32.count(name) == 1, "USER32 import %s is missing", name.c_str());
  }
  // comctl32 is a vector, not a set, so that a repeated entry would raise the count.
  Expect(comctl32.size() == 1 && comctl32[0] == "#17", "COMCTL32 imports %u entries (first %s), want ordinal 17 only",
         static_cast<unsigned>(comctl32.size()), comctl32.empty() ? "none" : comctl32[0].c_str());
}

// image_headers has to stay ahead of imports, which depends on the bytes it loads.
const TestCase kTests[] = {
    {"dialog_template", TestDialogTemplate},
    {"icon", TestIcon},
    {"manifest", TestManifest},
    {"version_block", TestVersionBlock},
    {"image_headers", TestImageHeaders},
    {"imports", TestImports},
};

}  // namespace

// Exits with 2 on wrong usage and 1 if the program cannot be opened; otherwise the result of
// RunTests is the exit code.
int main(int argc, char** argv) {
  if (!HasArguments(argc, 2, "res_check QUENVAR_EXE QUENVAR_ICO [FORBIDDEN_TEXT...]")) return 2;
  exePath = argv[1];
  icoPath = argv[2];
  for (int i = 3; i < argc; ++i) forbiddenTexts.push_back(argv[i]);
  // As a data file the program is mapped without running its code or loading the DLLs it imports.
  // The handle serves the resource functions only; the header and import tests read the file on
  // their own.
  module = LoadLibraryExA(exePath.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!module) {
    std::printf("FAIL - load\n    cannot open %s as a data file (error %lu)\n", exePath.c_str(), GetLastError());
    return 1;
  }
  return RunTests(kTests, sizeof kTests / sizeof kTests[0], "");
}
