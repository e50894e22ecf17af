#!/usr/bin/python3
"""Station access codes computed apart from the program, from the derivation rules.

  access_codes_reference.py SEED YYYY-MM-DD ...   prints "daily weekly fixed" for each pair
  access_codes_reference.py --digits HEX ...      prints the four digits of each digest
"""
import datetime
import hashlib
import hmac
import sys


def crc16_ccitt_false(data):
    crc = 0xFFFF
    for byte in data:
        crc ^= byte << 8
        for _ in range(8):
            crc = ((crc << 1) ^ 0x1021) if crc & 0x8000 else (crc << 1)
            crc &= 0xFFFF
    return crc


def digits(digest):
    return "%04d" % (crc16_ccitt_false(digest) % 9999)


def code(key, message):
    return digits(hmac.new(key, message, hashlib.sha256).digest())


def codes(seed, day):
    if seed.startswith("pincode_"):
        return "- - " + seed.replace("pincode_", "")
    key = seed.encode("latin-1")
    year, week, _ = day.isocalendar()
    daily = code(key, day.strftime("%d%m%Y").encode())
    weekly = code(key, ("%02d%04d" % (week, year)).encode())
    return " ".join((daily, weekly, code(key, key)))


def main():
    args = sys.argv[1:]
    if args and args[0] == "--digits":
        for digest in args[1:]:
            print(digits(bytes.fromhex(digest)))
        return
    for seed, day in zip(args[0::2], args[1::2]):
        print(codes(seed, datetime.date.fromisoformat(day)))


main()
