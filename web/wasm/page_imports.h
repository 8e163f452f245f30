// What the module asks of the page: the calls into page.js that stand where
// the window calls its platform. Each is imported from the module "quenvar".
// Texts cross as NUL-terminated bytes in the module's memory, GBK-encoded as
// the window's 8-bit calls have them.
#pragma once

#define QUENVAR_PAGE_IMPORT(name) __attribute__((import_module("quenvar"), import_name(name)))

extern "C" {
// Copies at most size-1 bytes of field's text into buffer and terminates it.
QUENVAR_PAGE_IMPORT("field_read") void PageFieldRead(int field, char* buffer, int size);
// Replaces field's text with text (no filter, no limit).
QUENVAR_PAGE_IMPORT("field_write") void PageFieldWrite(int field, const char* text);
// Limits what the user may type or paste into field to limit characters.
QUENVAR_PAGE_IMPORT("field_limit") void PageFieldLimit(int field, int limit);
// Shows a modal message with an OK button.
QUENVAR_PAGE_IMPORT("show_message") void PageShowMessage(const char* text, const char* caption);
// Ends the window's part of the page with result.
QUENVAR_PAGE_IMPORT("close_window") void PageCloseWindow(int result);
// Rings the page's bell.
QUENVAR_PAGE_IMPORT("beep") void PageBeep();
}
