#!/usr/bin/python3
"""Cuts the game's DejaVu fonts down to the characters it can show, into art/fonts/.

Kept: every character written in the art's classes and in the game's own code (its texts, the
price symbols), and whole blocks for texts that come from outside (prices and names from the
stores, the terms' links): Latin with its accents, general punctuation, the currency signs and
the common letterlike symbols. Layout features (kerning, ligatures) and hinting are kept, so a
kept character draws exactly as from the full font.

    /usr/bin/python3 tools/fontsubset/subset_fonts.py     (needs python3-fonttools, fonts-dejavu-core)
"""
import os
import sys

from fontTools import subset

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SOURCE = "/usr/share/fonts/truetype/dejavu"
FONTS = ["DejaVuSans.ttf", "DejaVuSans-Bold.ttf"]
TEXT_FOLDERS = ["art/classes", "shell", "challenge", "data", "monetisation", "services", "presentation",
                "backends/render"]
BLOCKS = [
    (0x0020, 0x007E),  # Basic Latin
    (0x00A0, 0x024F),  # Latin-1 Supplement, Latin Extended-A and -B
    (0x2000, 0x206F),  # General Punctuation (narrow spaces, dashes, quotes, the ellipsis)
    (0x20A0, 0x20CF),  # Currency Symbols
    (0x2100, 0x214F),  # Letterlike Symbols (the trade mark sign)
    (0xFFFD, 0xFFFD),  # the replacement character, for text that is not valid UTF-8
]


def game_characters():
    found = set()
    for folder in TEXT_FOLDERS:
        for parent, _, files in os.walk(os.path.join(ROOT, folder)):
            for name in files:
                if name.endswith((".json", ".cpp", ".hpp")):
                    with open(os.path.join(parent, name), encoding="utf-8") as f:
                        found.update(ord(c) for c in f.read() if ord(c) >= 0x20)
    return found


def main():
    codepoints = game_characters()
    for first, last in BLOCKS:
        codepoints.update(range(first, last + 1))
    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.glyph_names = False
    for font_name in FONTS:
        font = subset.load_font(os.path.join(SOURCE, font_name), options)
        subsetter = subset.Subsetter(options)
        subsetter.populate(unicodes=sorted(codepoints))
        subsetter.subset(font)
        out = os.path.join(ROOT, "art", "fonts", font_name)
        subset.save_font(font, out, options)
        print(f"{font_name}: {len(font.getGlyphOrder())} glyphs, {os.path.getsize(out) / 1e3:.0f} kB")
    return 0


if __name__ == "__main__":
    sys.exit(main())
