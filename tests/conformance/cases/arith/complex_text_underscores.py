# complex(str): an underscore anywhere but between two digits names the text in its message;
# any other text that is no complex literal is "malformed".
texts = [
    "1__0j", "_1", "1_", "1_0+_2j", "1_0+2_j", "a_b", "1_.5", "(_1)", "1_0j_", "(1_0j)",
    " 1_0 ", "1e1_0j", "1_0e_1", "\u0661_\u0662j", "x\u0661__", "1_0x", "1x", "", "(1+2j",
]
for t in texts:
    try:
        print(repr(t), complex(t))
    except ValueError as e:
        print(repr(t), e)
