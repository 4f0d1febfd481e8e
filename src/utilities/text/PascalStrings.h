#pragma once
// Copying, joining, comparing and converting length-prefixed strings (one length byte, at
// most 255 Mac OS Roman characters). Destinations are 256-byte buffers unless said otherwise.

#include "platform/toolbox/MacTypes.h"

// Copies the length byte and the characters; a null argument does nothing.
void pstrcpy(StringPtr dest, ConstStr255Param src);
// The same as one move of length + 1 bytes, so the buffers may overlap; returns dest.
StringPtr pStrcpy(StringPtr dest, ConstStr255Param src);
// Appends src; what would pass 255 characters is cut.
void pstrcat(StringPtr dest, ConstStr255Param src);

// Equal lengths and characters, case-sensitive.
bool pstrcomp(ConstStr255Param a, ConstStr255Param b);
// Equal lengths and characters after upper-casing.
bool pstrcomp2(ConstStr255Param a, ConstStr255Param b);
// Three-way order ignoring case (1, 0, -1); a text that begins the other is the smaller.
// Sorts file lists by name.
short pstrcomp3(ConstStr255Param a, ConstStr255Param b);

// To a zero-terminated string of up to 256 bytes; a null argument does nothing.
void ptocStrcpy(char* cdest, ConstStr255Param src);
// From a C string, cut at 255 characters; a null argument does nothing.
void ctopStrcpy(StringPtr dest, const char* csrc);

// Upper-cases the ASCII letters in place.
void convertStringToUpper(StringPtr text);
// The Mac OS Roman upper case of one character: ASCII letters and the accented letters
// that have an upper-case form in the character set.
unsigned char upperMacRoman(unsigned char c);

// Not empty and every character "0" to "9".
bool IsCStrAllDigits(ConstStr255Param text);
// The number the text ends with, when it has at most `digits` digits of value (1 to 9);
// -1 when there is none or it is too large. A digit count out of range is reported.
SInt32 ConvertCStrToLong(ConstStr255Param text, short digits);
