// The PC printer ports on Linux: LPTn is the parallel printer device /dev/lp(n-1), and its
// status, read with the LPGETSTATUS ioctl, is given in the bits of the printer BIOS.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace tevor::platform {

// Printer BIOS status bits.
inline constexpr uint8_t kPrinterTimeOut = 0x01;
inline constexpr uint8_t kPrinterIoError = 0x08;
inline constexpr uint8_t kPrinterSelected = 0x10;
inline constexpr uint8_t kPrinterOutOfPaper = 0x20;
inline constexpr uint8_t kPrinterAcknowledge = 0x40;
inline constexpr uint8_t kPrinterNotBusy = 0x80;

// "/dev/lp0" for port 0 (LPT1).
std::string printerDevicePath(int port);

// The port's status in BIOS bits. A device that is missing or cannot be asked reports a
// time-out and an I/O error, so it is never ready.
uint8_t printerStatus(int port);

// Ready: none of time-out, I/O error and out of paper, and both not busy and selected.
bool printerReady(uint8_t status);

// The BIOS bits of a raw parallel-port status register (error and acknowledge are active low
// on the wire; the BIOS reports them the other way round).
uint8_t biosStatusFromRegister(int registerBits);

// Tests replace the status source; an empty function restores the device query.
void setPrinterStatusSource(std::function<uint8_t(int port)> source);

}  // namespace tevor::platform
