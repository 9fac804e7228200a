# Characters by name in literals and in unicode_escape: formal names, every kind of name
# alias (control, abbreviation, correction, alternate, figment), in any letter case.
print(ascii(["\N{LF}", "\N{lf}", "\N{NUL}", "\N{NULL}", "\N{BOM}", "\N{ZWJ}", "\N{ZWNJ}", "\N{NBSP}", "\N{DEL}",
             "\N{LINE FEED}", "\N{END OF LINE}", "\N{CHARACTER TABULATION}", "\N{ESC}", "\N{SHY}", "\N{VS1}",
             "\N{BYTE ORDER MARK}", "\N{LATIN CAPITAL LETTER GHA}", "\N{PARTIAL LINE DOWN}",
             "\N{HIGH OCTET PRESET}", "\N{PADDING CHARACTER}", "\N{SINGLE GRAPHIC CHARACTER INTRODUCER}",
             "\N{KANNADA LETTER LLLA}", "\N{MICRO SIGN}", "\N{CJK UNIFIED IDEOGRAPH-4E00}",
             "\N{HANGUL SYLLABLE GAG}", f"\N{BEL}{1}"]))
for raw in [rb"\N{LF}", rb"\N{nbsp}x", rb"\N{BOM}\N{ZWJ}", rb"\N{Figure Space}", rb"\N{SGC}",
            rb"\N{<control-000A>}", rb"\N{LF }", rb"\N{ LF}", rb"\N{LINEFEED}",
            rb"\N{hangul syllable gag}", rb"\N{CJK UNIFIED IDEOGRAPH-4e00}", rb"\N{cjk compatibility ideograph-f900}",
            rb"\N{TANGUT IDEOGRAPH-17000}", rb"\N{TANGUT COMPONENT-001}", rb"\N{NUSHU CHARACTER-1B170}"]:
    try:
        print(raw, ascii(raw.decode("unicode_escape")))
    except UnicodeDecodeError as e:
        print(raw, e)
# namereplace writes the formal name, never an alias; characters without one are escaped.
print("\n\xa0\u4e00\uac01\U00017000\U00018800\ue000\U0010ffff".encode("ascii", "namereplace"))
