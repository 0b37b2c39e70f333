#pragma once
// The line parameters of the serial link. One LineSettings lives for the
// whole run of the program (its owner keeps it and passes it to every
// transfer); it is never read back from a port, so what a cradle set-up
// leaves in it (DTR and RTS on, the negotiated speed) stays for later
// transfers, IrDA ones included.
#include <cstdint>

namespace zemlix {

struct LineSettings {
    uint32_t speed = 0;     // bps; 0 until a transfer sets one
    uint8_t dataBits = 0;   // 8 once a transfer has set the line up
    bool parity = false;    // never used: always no parity
    uint8_t stopBits = 0;   // 1 once a transfer has set the line up
    bool dtr = false;       // DTR mode: off until the first cradle set-up
    bool rts = false;       // RTS mode: off until the first cradle set-up
    bool ctsFlow = false;   // CTS output flow control
    bool xonXoff = false;   // XON/XOFF output flow control
};

// The five speeds of the preferences' speed list, by speedIndex 0..4.
inline constexpr int kSpeedCount = 5;
uint32_t SpeedOfIndex(int speedIndex);      // 0 for an index outside 0..4
uint8_t CradleSpeedCode(int speedIndex);    // '6' .. '2'; 0 outside 0..4
int SpeedIndexOf(uint32_t bps);             // -1 when bps is none of the five

// Sets the speed of speedIndex; an index outside 0..4 leaves it as it was.
void SetLineSpeed(LineSettings& line, int speedIndex);

}  // namespace zemlix
