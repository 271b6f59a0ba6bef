#!/usr/bin/python3
"""An emulated memory card for the virtual reader.

Answers READ BINARY in the PC/SC storage-card form (FF B0) and the ISO form
(00 B0) from the bytes given on the command line, GET DATA (FF CA) with a
fixed serial number, and SELECT with success. Exiting removes the card.

    memorycard.py HEXBYTES [--iso-only] [--unreadable] [--port N]

--iso-only makes the card refuse the FF class, --unreadable refuses every read.
"""

import argparse
import sys

from virtualsmartcard.VirtualSmartcard import SmartcardOS, VirtualICC

# A PC/SC storage-card ATR; T=0 and T=1 offered.
ATR = bytes.fromhex("3B8F8001804F0CA000000306030001000000006A")
SERIAL = bytes.fromhex("04A1B2C3")

SW_OK = b"\x90\x00"
SW_WRONG_LENGTH = b"\x67\x00"
SW_SECURITY = b"\x69\x82"
SW_WRONG_P1P2 = b"\x6B\x00"
SW_INS_UNKNOWN = b"\x6D\x00"
SW_CLA_UNKNOWN = b"\x6E\x00"


class MemoryCardOS(SmartcardOS):
    def __init__(self, memory, iso_only, unreadable):
        self.memory = memory
        self.iso_only = iso_only
        self.unreadable = unreadable

    def getATR(self):
        return ATR

    def execute(self, msg):
        if len(msg) < 4:
            return SW_WRONG_LENGTH
        cla, ins, p1, p2 = msg[0], msg[1], msg[2], msg[3]
        if cla == 0xFF and self.iso_only:
            return SW_CLA_UNKNOWN
        if cla not in (0x00, 0xFF):
            return SW_CLA_UNKNOWN
        if ins == 0xB0:
            return self.read_binary(cla, p1, p2, msg[4:])
        if ins == 0xCA and cla == 0xFF:
            return SERIAL + SW_OK
        if ins == 0xA4:
            return SW_OK
        return SW_INS_UNKNOWN

    def read_binary(self, cla, p1, p2, body):
        if self.unreadable:
            return SW_SECURITY
        if len(body) != 1:
            return SW_WRONG_LENGTH
        if cla == 0x00 and p1 & 0x80:
            return SW_WRONG_P1P2  # short file identifiers are not supported
        address = (p1 << 8) | p2
        length = body[0] or 256
        if address + length > len(self.memory):
            return SW_WRONG_P1P2
        return self.memory[address:address + length] + SW_OK


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("memory", help="card memory as hexadecimal bytes")
    parser.add_argument("--iso-only", action="store_true")
    parser.add_argument("--unreadable", action="store_true")
    parser.add_argument("--port", type=int, default=35963)
    args = parser.parse_args()
    try:
        memory = bytes.fromhex(args.memory)
    except ValueError:
        print("memorycard.py: the memory must be hexadecimal bytes", file=sys.stderr)
        return 2
    card = VirtualICC(None, "iso7816", "localhost", args.port)
    card.os = MemoryCardOS(memory, args.iso_only, args.unreadable)
    card.run()
    return 0


if __name__ == "__main__":
    sys.exit(main())
