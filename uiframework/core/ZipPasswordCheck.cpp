/*
 * Checks a password against the 12-byte encryption header of a traditional PKWARE-encrypted zip
 * entry, using zlib's CRC-32 table for the key updates. ZipPasswordMatches feeds the password into
 * the keys, decrypts the header in order and compares its last byte with what ZipPasswordCheckByte
 * takes from the entry's directory fields.
 */
#include "ZipPasswordCheck.h"

#include <zlib.h>

namespace SkinUI {

namespace {

// The cipher's three keys, as the PKWARE application note defines them.
struct CipherKeys
{
    unsigned long key[3];
};

unsigned long Crc32Step(const z_crc_t* table, unsigned long crc, unsigned char byte)
{
    // One table-driven CRC-32 step, which folds a single byte into the running value.
    return table[(crc ^ byte) & 0xFF] ^ (crc >> 8);
}

void UpdateKeys(CipherKeys& keys, const z_crc_t* table, unsigned char plain)
{
    keys.key[0] = Crc32Step(table, keys.key[0], plain);
    keys.key[1] = (keys.key[1] + (keys.key[0] & 0xFF)) * 134775813UL + 1;
    keys.key[1] &= 0xFFFFFFFFUL;
    keys.key[2] = Crc32Step(table, keys.key[2], static_cast<unsigned char>(keys.key[1] >> 24));
}

unsigned char DecryptByte(CipherKeys& keys, const z_crc_t* table, unsigned char cipher)
{
    unsigned temp = (keys.key[2] & 0xFFFF) | 2;
    unsigned char plain = static_cast<unsigned char>(cipher ^ ((temp * (temp ^ 1)) >> 8));
    // The keys advance with the plain byte, so bytes must be decrypted strictly in order.
    UpdateKeys(keys, table, plain);
    return plain;
}

}  // namespace

bool ZipPasswordMatches(const char* password, const unsigned char header[12], unsigned char checkByte)
{
    if (password == nullptr)
        return false;
    const z_crc_t* table = get_crc_table();
    CipherKeys keys = {{0x12345678UL, 0x23456789UL, 0x34567890UL}};
    // An empty password leaves the starting keys as they are.
    for (const char* p = password; *p; ++p)
        UpdateKeys(keys, table, static_cast<unsigned char>(*p));
    unsigned char last = 0;
    // All 12 bytes are decrypted because each one moves the keys; only the last is compared.
    for (int i = 0; i < 12; ++i)
        last = DecryptByte(keys, table, header[i]);
    return last == checkByte;
}

unsigned char ZipPasswordCheckByte(unsigned long flags, unsigned long crc, unsigned long dosDateTime)
{
    const unsigned long kSizesAfterData = 0x08;
    // E.g. a dosDateTime of 0x12345678 gives 0x56; without the flag, a crc of 0xA1B2C3D4 gives
    // 0xA1.
    if (flags & kSizesAfterData)
        return static_cast<unsigned char>((dosDateTime >> 8) & 0xFF);
    return static_cast<unsigned char>((crc >> 24) & 0xFF);
}

}  // namespace SkinUI
