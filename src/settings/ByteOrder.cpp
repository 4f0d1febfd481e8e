/*
 * Reverses the bytes of one number in place when the flag is set. A reversal undoes itself, so
 * converting the same value twice restores it.
 */
#include "settings/ByteOrder.h"

#include "platform/toolbox/Endian.h"

void swapUInt16(UInt16& value, bool flag) {
    if (flag && isRunningOnIntelCPU())
        value = byteSwap16(value);
}

void swapUInt32(UInt32& value, bool flag) {
    if (flag && isRunningOnIntelCPU())
        value = byteSwap32(value);
}

void swapFloat32(float& value, bool flag) {
    if (flag && isRunningOnIntelCPU())
        reverseBytes(value);
}

void swapFromHost_UInt16(UInt16& value, bool flag) {
    if (flag)
        value = byteSwap16(value);
}

void swapFromHost_UInt32(UInt32& value, bool flag) {
    if (flag)
        value = byteSwap32(value);
}

// Asks only the flag, as the writing converters do, whereas swapUInt32 also asks the host.
void swapToHost_UInt32(UInt32& value, bool flag) {
    if (flag)
        value = byteSwap32(value);
}

void swapFromHost_Float32(float& value, bool flag) {
    if (flag)
        reverseBytes(value);
}

void swapFromHost_Double(double& value, bool flag) {
    if (flag)
        reverseBytes(value);
}
