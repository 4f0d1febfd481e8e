/*
 * Turns a length-prefixed Mac OS Roman string into UTF-8, with null giving an empty string.
 */
#include "platform/toolbox/PascalString.h"

std::string pascalToUtf8(ConstStringPtr s) {
    return macRomanToUtf8(pascalText(s));
}
