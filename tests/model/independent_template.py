#!/usr/bin/env python3
"""Builds a new template file and its download image byte by byte from the
record layouts and defaults, independently of the C++ model, and checks that
`zemlix-cli new` and `zemlix-cli image` write exactly the same bytes.

Usage: independent_template.py PATH/TO/zemlix-cli WORKDIR
"""
import os
import subprocess
import sys

def txt(s):
    return s.encode('cp1250')

READER = bytes.fromhex('9B C9 00 3F 80 2D 54 80 00 19 3D 00 FF 01 FE 01 FF 01 FF 01 66 03 03')

def form(n):
    b = bytearray(1215)
    b[2] = n
    for off in (4, 5, 7, 8, 9, 13, 14, 15, 16):
        b[off] = 1
    b[10] = ord('/'); b[17] = ord(':')
    for r in range(8):
        b[205 + r] = 2
        b[221 + r] = 50
        b[533 + r] = 20
        b[597 + r] = 1
    return b

def lookup():
    b = bytearray(122)
    for k in range(8):
        b[3 + k] = 1
    b[20] = 1
    return b

TABLES = [
    (16, [" KESTRAVON  ", " Aplikační  ", " Generátor  ", "Verze  2.01"]),
    (16, ["1.Sběr dat  ", "2.Přenos dat", "3.Utility   ", "            "]),
    (21, ["1.Nastavení     ", "2.Prohlížení    ", "3.Smazat data   ", "4.Test čtení    ", "5.Datum a čas   ", "6.Nahrát šabl.  ", "7.Paměť a bat.  ", "8.Nahrát lookup "]),
    (16, ["Smazat data:", "1.Všechna   ", "2.Poslední  ", "3.Storno    "]),
    (16, ["Opravdu ?   ", "1.Ano       ", "2.Ne        ", "            "]),
    (16, ["RAM:        ", "Napětí bat. ", "Hlavní:     ", "Záložní:    "]),
    (16, ["Nahrát:     ", "1. lookup   ", "2. lookup   ", "3. lookup   ", "Všechny soub", "1:Pokračovat", "2:Storno    "]),
    (21, ["  [NASTAVENÍ]   ", "1.Port-posílání ", "2.Port-příjem   ", "3.Přenos.rychl. ", "4.Podsvícení LCD", "5.Mazání dat    ", "6.Vl. záznamu   ", "7.Zobr.nastavení"]),
    (21, ["Poslat data nebo", "lookup přes:    ", "1. Cradle-IR    ", "2. IrDA         ", "3. Modem        ", "                "]),
    (21, ["Nahrání šablony ", "nebo lookup     ", "souboru přes:   ", "1. Cradle-IR    ", "2. IrDA         ", "3. Modem        "]),
    (21, ["1.115200 bps    ", "2. 57600 bps    ", "3. 38400 bps    ", "4. 19200 bps    ", "5.  9600 bps    "]),
    (21, ["1.Vyp.podsvícení", "2.Zap.podsvícení", "Vyp. podsv. při ", "nečinosti _0 sec"]),
    (21, ["Smazat data po  ", "odeslání do PC: ", "1.ručně        ", "2.Automaticky   "]),
    (21, ["1.Nic           ", "2.Zobraz počet  ", "3.Zobraz data   ", "                ", "Zobr. prompt na ", "LCD: __00 ms    "]),
    (21, ["Posílání dat:   ", "Nahrát:         ", "Rychlost:       ", "Podsvícení:     ", "    Trvání:     ", "Rušení:         ", "Prompt:         ", "    Trvání:     "]),
    (16, ["Syst. chyba!", "Volejte     ", "servis!     "]),
    (16, ["Vše(po jednom)", "Vše (připojit)", "Další soubor: ", " 1:Pokračovat ", " 2:Storno   "]),
    (21, ["Posílat data přes:", "Modem           ", "                ", "Tel. číslo:     "]),
    (16, ["Aktualiz.!! ", "Vloženo!!   ", "Plná paměť! ", "Stiskni[ESC]", "Výstup OK!! "]),
    (16, ["Zrušit záz.?", "7>Ano   9>Ne", "Opravdu ?   ", "1>Ano   3>Ne", "Zrušeno!!   "]),
    (16, ["Přenos hotov", "Rušení...   ", "Všechny soub"]),
    (16, ["Heslo:      ", " Špatně !!  "]),
    (16, ["Připojuji...", "            ", "Stiskni Esc", "pro zrušení."]),
    (16, ["Inicializuji", "Připojuji...", "Připojeno !!"]),
    (21, ["Špatný typ dat!!", "Data krátká!!   ", "Data dlouhá!!   ", "Špatný uvoz. kód", "Data nenalezena!", "Stiskněte ...   "]),
    (16, ["Nahrávám... ", "Nahrávání OK", "Chyba nahr.!", "Čekejte     ", "Posílám...  ", "Přenos.:    ", "Hotovo      ", "Čas vypršel !!!"]),
    (21, ["F8:Uprav F9:Zruš", "[Enter]: Vybrat ", "[ ESC ]: Storno "]),
]

def prompts(image):
    out = bytearray()
    for w, texts in TABLES:
        for t in texts:
            b = txt(t)
            assert len(b) < w, t
            if image:
                out += b + b' ' * (w - 1 - len(b)) + b'\0'
            else:
                out += b + b'\0' * (w - len(b))
    assert len(out) == 2468, len(out)
    return out

def terminal(image):
    b = bytearray(268)
    b[0] = 1; b[2] = 44; b[30] = 2; b[32] = 1; b[33] = 6
    if image:
        b[1] = 1
        for off in (5, 27, 28, 29, 31, 32):
            b[off] += 1
        b[30] += 0x30
    return b

def menus(image):
    out = bytearray()
    for _ in range(10):
        m = bytearray(350)
        if image:
            for i in range(10):
                m[23 + 21 * i: 23 + 21 * i + 16] = b' ' * 16
        out += m
    return out

def body(image):
    b = bytearray(READER)
    b += menus(image)
    for n in range(1, 11):
        b += form(n)
    for _ in range(3):
        b += lookup()
    b += prompts(image)
    b += bytes(55)
    b += terminal(image)
    return b

template_file = b'T650-1.00\0' + bytes(2) + body(False) + bytes(100)
assert len(template_file) == 18942
image = body(True)
assert len(image) == 18830
image += bytes(20000 - len(image))


def compare(name, got, want):
    if got == want:
        return True
    diffs = [i for i in range(min(len(got), len(want))) if got[i] != want[i]]
    print(f"{name}: {len(got)} bytes written, {len(want)} expected; "
          f"first differing offsets: {diffs[:10]}")
    for i in diffs[:10]:
        print(f"  offset {i}: written 0x{got[i]:02X}, expected 0x{want[i]:02X}")
    return False


cli, work = sys.argv[1], sys.argv[2]
os.makedirs(work, exist_ok=True)
zmx = os.path.join(work, 'independent.ZMX')
binary = os.path.join(work, 'independent.BIN')
subprocess.run([cli, 'new', zmx], check=True)
subprocess.run([cli, 'image', zmx, binary], check=True)
ok = compare('template file', open(zmx, 'rb').read(), template_file)
ok = compare('download image', open(binary, 'rb').read(), image) and ok
sys.exit(0 if ok else 1)
