#pragma once

namespace SkinUI {

// Traditional PKWARE encryption puts a 12-byte header before an entry's data; its last
// byte, once decrypted with the password, must equal a check byte the archive writer
// chose (the CRC's high byte, or the DOS time's high byte when the sizes follow the
// data). minizip decrypts without looking at it, so a wrong password would hand out
// garbage for stored entries: this check turns that into a clear failure.
bool ZipPasswordMatches(const char* password, const unsigned char header[12], unsigned char checkByte);

// The check byte an archive writer stored for an entry with these directory fields.
unsigned char ZipPasswordCheckByte(unsigned long flags, unsigned long crc, unsigned long dosDateTime);

}  // namespace SkinUI
