# string.Template: its template, get_identifiers and is_valid.
import string
def t(f):
    try: print(repr(f()))
    except Exception as e: print(type(e).__name__, e)
for s in ['$a ${b} $$ $a', '$', '${a', '${1}', '$1', 'x$', '$$$a', '${a}${b}', '$_x9 $é', 'no']:
    T = string.Template(s)
    t(lambda: (T.template, T.get_identifiers(), T.is_valid()))
t(lambda: string.Template('a').get_identifiers(1)); t(lambda: string.Template('a').is_valid(1))
