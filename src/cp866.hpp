// Code page 866, the DOS Cyrillic code page, as Unicode.
#pragma once

// The Unicode code point of a code page 866 byte; ASCII stands for itself.
char16_t cp866_to_unicode(unsigned char byte);
